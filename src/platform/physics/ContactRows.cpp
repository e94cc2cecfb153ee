// The contact rows of one solve: Bullet's convertContact, setupContactConstraint and
// setupFrictionConstraint for the cases the game makes (one velocity-dependent friction
// direction, no rolling or anisotropic friction, no per-point softness or friction anchors),
// with the same float operations in the same order, so the rows are Bullet's to the bit.
// What Bullet does once per point and row again (the solver bodies' inertia, summed
// velocities, the points' lever arms) is done once here, four lanes at a time where the
// machine has them. Any other manifold goes to Bullet's own convertContact, in place, so the
// rows keep their order.
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "platform/physics/RowMath.h"
#include "platform/physics/SolverRows.h"

namespace engine::physics_detail {
namespace {

using namespace row_math;

#if defined(__SSE2__)
// The body's world inverse inertia times v: row i's dot product with v, lane i.
inline V Inertia(const ContactRowBody& b, V v) {
    const __m128 x = _mm_shuffle_ps(v.m, v.m, _MM_SHUFFLE(0, 0, 0, 0));
    const __m128 y = _mm_shuffle_ps(v.m, v.m, _MM_SHUFFLE(1, 1, 1, 1));
    const __m128 z = _mm_shuffle_ps(v.m, v.m, _MM_SHUFFLE(2, 2, 2, 2));
    const __m128 xy = _mm_add_ps(_mm_mul_ps(_mm_loadu_ps(b.inertiaColumn[0].m_floats), x),
                                 _mm_mul_ps(_mm_loadu_ps(b.inertiaColumn[1].m_floats), y));
    return {_mm_add_ps(xy, _mm_mul_ps(_mm_loadu_ps(b.inertiaColumn[2].m_floats), z))};
}
#else
inline V Inertia(const ContactRowBody& b, V v) {
    return {b.inertiaColumn[0] * v.m.x() + b.inertiaColumn[1] * v.m.y() +
            b.inertiaColumn[2] * v.m.z()};
}
#endif

// A body's velocity at offset r from its centre; a body that does not move has none.
template <bool kMoves>
inline V VelocityAt(const btVector3& linear, const btVector3& angular, V r) {
    if constexpr (kMoves) {
        return Add(Load(linear), Cross(Load(angular), r));
    }
    return Zero();
}

// Solver modes whose friction rows this code does not build.
constexpr int kOtherFrictionModes = SOLVER_USE_2_FRICTION_DIRECTIONS |
                                    SOLVER_ENABLE_FRICTION_DIRECTION_CACHING |
                                    SOLVER_DISABLE_VELOCITY_DEPENDENT_FRICTION_DIRECTION;
// Point flags that change Bullet's rows (per-point softness, friction anchors).
constexpr int kOtherPointFlags = BT_CONTACT_FLAG_HAS_CONTACT_CFM | BT_CONTACT_FLAG_HAS_CONTACT_ERP |
                                 BT_CONTACT_FLAG_CONTACT_STIFFNESS_DAMPING |
                                 BT_CONTACT_FLAG_FRICTION_ANCHOR;

// Whether every row of the manifold is one this code builds.
bool Plain(const btPersistentManifold& m) {
    constexpr int anisotropic = btCollisionObject::CF_ANISOTROPIC_FRICTION |
                                btCollisionObject::CF_ANISOTROPIC_ROLLING_FRICTION;
    if (m.getBody0()->hasAnisotropicFriction(anisotropic) ||
        m.getBody1()->hasAnisotropicFriction(anisotropic)) {
        return false;
    }
    for (int j = 0; j < m.getNumContacts(); ++j) {
        const btManifoldPoint& cp = m.getContactPoint(j);
        if (cp.getDistance() <= m.getContactProcessingThreshold() &&
            ((cp.m_contactPointFlags & kOtherPointFlags) || cp.m_combinedRollingFriction > 0)) {
            return false;
        }
    }
    return true;
}

// Adds the change of velocity of a warm-started impulse to a body, as
// btSolverBody::internalApplyImpulse.
inline void Apply(btSolverBody& body, V linear, V angular, btScalar impulse) {
    Store(body.m_deltaLinearVelocity, Add(Load(body.m_deltaLinearVelocity),
                                          Mul(Scale(linear, impulse), Load(body.m_linearFactor))));
    Store(body.m_deltaAngularVelocity,
          Add(Load(body.m_deltaAngularVelocity),
              Mul(angular, Scale(Load(body.m_angularFactor), impulse))));
}

// One friction row, as Bullet's setupFrictionConstraint with no target speed, no softness and
// no anchor.
template <bool kA, bool kB>
void FrictionRow(btSolverConstraint& f, V axis, const ContactRowBody& a, const ContactRowBody& b,
                 V r1, V r2, btScalar relaxation) {
    V normal1 = Zero(), cross1 = Zero(), angular1 = Zero();
    V normal2 = Zero(), cross2 = Zero(), angular2 = Zero();
    btScalar denom0 = 0, denom1 = 0;
    if constexpr (kA) {
        normal1 = axis;
        cross1 = Cross(r1, normal1);
        angular1 = Mul(Inertia(a, cross1), Load(a.angularFactor));
        denom0 = a.invMass + Dot(axis, Cross(angular1, r1));
    }
    if constexpr (kB) {
        normal2 = Neg(axis);
        cross2 = Cross(r2, normal2);
        angular2 = Mul(Inertia(b, cross2), Load(b.angularFactor));
        denom1 = b.invMass + Dot(axis, Cross(Neg(angular2), r2));
    }
    Store(f.m_contactNormal1, normal1);
    Store(f.m_relpos1CrossNormal, cross1);
    Store(f.m_angularComponentA, angular1);
    Store(f.m_contactNormal2, normal2);
    Store(f.m_relpos2CrossNormal, cross2);
    Store(f.m_angularComponentB, angular2);
    const btScalar jac = relaxation / (denom0 + denom1);
    f.m_jacDiagABInv = jac;
    // A fixed body's velocities are zero here, as Bullet's stand-ins are.
    const btScalar vel1 =
        Dot(normal1, Load(a.linearWithForce)) + Dot(cross1, Load(a.angularVelocity));
    const btScalar vel2 =
        Dot(normal2, Load(b.linearWithForce)) + Dot(cross2, Load(b.angularVelocity));
    const btScalar velocityError = btScalar(0) - (vel1 + vel2);
    f.m_rhs = btScalar(0) + velocityError * jac;
    f.m_rhsPenetration = 0;
    f.m_cfm = 0;
    f.m_lowerLimit = -f.m_friction;
    f.m_upperLimit = f.m_friction;
}

// What the rows of one manifold share.
struct ManifoldJob {
    btPersistentManifold& manifold;
    const btContactSolverInfo& info;
    btConstraintArray& contacts;
    btConstraintArray& frictions;
    btSolverBody& bodyA;
    btSolverBody& bodyB;
    const ContactRowBody& a;
    const ContactRowBody& b;
    int idA;
    int idB;
    btScalar relaxation;
    btScalar invTimeStep;
    btScalar cfm;
    btScalar erp;
    bool warmStart;
    V originA;
    V originB;
    btScalar threshold;
};

// The rows of one manifold's points, for bodies that move (kA, kB) or the fixed body.
template <bool kA, bool kB>
void PointRows(const ManifoldJob& job) {
    for (int j = 0; j < job.manifold.getNumContacts(); ++j) {
        btManifoldPoint& cp = job.manifold.getContactPoint(j);
        if (!(cp.getDistance() <= job.threshold)) {
            continue;
        }
        const int frictionIndex = job.contacts.size();
        btSolverConstraint& c = job.contacts.expandNonInitializing();
        c.m_solverBodyIdA = job.idA;
        c.m_solverBodyIdB = job.idB;
        c.m_originalContactPoint = &cp;

        const V n = Load(cp.m_normalWorldOnB);
        const V r1 = Sub(Load(cp.getPositionWorldOnA()), job.originA);
        const V r2 = Sub(Load(cp.getPositionWorldOnB()), job.originB);
        // Restitution's speed along the normal (the bodies' own velocities at the point).
        const btScalar approach =
            Dot(n, Sub(VelocityAt<kA>(job.a.linearVelocity, job.a.angularVelocity, r1),
                       VelocityAt<kB>(job.b.linearVelocity, job.b.angularVelocity, r2)));
        // The friction direction: along the sliding velocity with the step's external impulses,
        // or any direction across the normal when there is none.
        V lateral;
        {
            const V relative =
                Sub(VelocityAt<kA>(job.a.linearWithForce, job.a.angularWithTorque, r1),
                    VelocityAt<kB>(job.b.linearWithForce, job.b.angularWithTorque, r2));
            lateral = Sub(relative, Scale(n, Dot(n, relative)));
            const btScalar lateralSquared = Dot(lateral, lateral);
            if (lateralSquared > SIMD_EPSILON) {
                lateral = Scale(lateral, 1.f / Sqrt(lateralSquared));
                Store(cp.m_lateralFrictionDir1, lateral);
            } else {
                btPlaneSpace1(cp.m_normalWorldOnB, cp.m_lateralFrictionDir1,
                              cp.m_lateralFrictionDir2);
                lateral = Load(cp.m_lateralFrictionDir1);
            }
        }

        // The normal row.
        const V torque0 = Cross(r1, n);
        const V torque1 = Cross(r2, n);
        V angularA = Zero(), angularB = Zero();
        btScalar denom0 = 0, denom1 = 0;
        if constexpr (kA) {
            angularA = Mul(Inertia(job.a, torque0), Load(job.a.angularFactor));
        }
        if constexpr (kB) {
            angularB = Mul(Inertia(job.b, Neg(torque1)), Load(job.b.angularFactor));
        }
        if constexpr (kA) {
            denom0 = job.a.invMass + Dot(n, Cross(angularA, r1));
        }
        if constexpr (kB) {
            denom1 = job.b.invMass + Dot(n, Cross(Neg(angularB), r2));
        }
        const btScalar jac = job.relaxation / (denom0 + denom1 + job.cfm);
        c.m_jacDiagABInv = jac;
        const V normal1 = kA ? n : Zero();
        const V cross1 = kA ? torque0 : Zero();
        const V normal2 = kB ? Neg(n) : Zero();
        const V cross2 = kB ? Neg(torque1) : Zero();
        Store(c.m_angularComponentA, angularA);
        Store(c.m_angularComponentB, angularB);
        Store(c.m_contactNormal1, normal1);
        Store(c.m_relpos1CrossNormal, cross1);
        Store(c.m_contactNormal2, normal2);
        Store(c.m_relpos2CrossNormal, cross2);

        const btScalar penetration = cp.getDistance() + job.info.m_linearSlop;
        c.m_friction = cp.m_combinedFriction;
        btScalar restitution = btFabs(approach) < job.info.m_restitutionVelocityThreshold
                                   ? btScalar(0)
                                   : cp.m_combinedRestitution * -approach;
        if (restitution <= btScalar(0)) {
            restitution = 0;
        }

        if (job.warmStart) {
            const btScalar impulse = cp.m_appliedImpulse * job.info.m_warmstartingFactor;
            c.m_appliedImpulse = impulse;
            if constexpr (kA) {
                Apply(job.bodyA, Mul(normal1, Load(job.bodyA.m_invMass)), angularA, impulse);
            }
            if constexpr (kB) {
                Apply(job.bodyB, Mul(Neg(normal2), Load(job.bodyB.m_invMass)), Neg(angularB),
                      -impulse);
            }
        } else {
            c.m_appliedImpulse = 0;
        }
        c.m_appliedPushImpulse = 0;

        const btScalar along1 =
            Dot(normal1, Load(job.a.linearWithForce)) + Dot(cross1, Load(job.a.angularWithTorque));
        const btScalar along2 =
            Dot(normal2, Load(job.b.linearWithForce)) + Dot(cross2, Load(job.b.angularWithTorque));
        const btScalar relVel = along1 + along2;
        btScalar positionalError = 0;
        btScalar velocityError = restitution - relVel;
        if (penetration > 0) {
            velocityError -= penetration * job.invTimeStep;
        } else {
            positionalError = -penetration * job.erp * job.invTimeStep;
        }
        const btScalar penetrationImpulse = positionalError * jac;
        const btScalar velocityImpulse = velocityError * jac;
        if (!job.info.m_splitImpulse || penetration > job.info.m_splitImpulsePenetrationThreshold) {
            c.m_rhs = penetrationImpulse + velocityImpulse;
            c.m_rhsPenetration = 0;
        } else {
            c.m_rhs = velocityImpulse;
            c.m_rhsPenetration = penetrationImpulse;
        }
        c.m_cfm = job.cfm * jac;
        c.m_lowerLimit = 0;
        c.m_upperLimit = 1e10f;

        // Its friction row.
        c.m_frictionIndex = job.frictions.size();
        btSolverConstraint& f = job.frictions.expandNonInitializing();
        f.m_frictionIndex = frictionIndex;
        f.m_solverBodyIdA = job.idA;
        f.m_solverBodyIdB = job.idB;
        f.m_friction = cp.m_combinedFriction;
        f.m_originalContactPoint = nullptr;
        f.m_appliedImpulse = 0;
        f.m_appliedPushImpulse = 0;
        FrictionRow<kA, kB>(f, lateral, job.a, job.b, r1, r2, job.relaxation);
    }
}

}  // namespace

void FastRowSolver::AddRowBodies() {
    for (int i = m_RowBodies.size(); i < m_tmpSolverBodyPool.size(); ++i) {
        const btSolverBody& s = m_tmpSolverBodyPool[i];
        ContactRowBody& r = m_RowBodies.expandNonInitializing();
        const btRigidBody* body = s.m_originalBody;
        r.moves = body != nullptr;
        if (body) {
            const btMatrix3x3& inertia = body->getInvInertiaTensorWorld();
            for (int k = 0; k < 3; ++k) {
                r.inertiaColumn[k] = inertia.getColumn(k);
            }
            r.angularFactor = body->getAngularFactor();
            r.invMass = body->getInvMass();
        } else {
            for (btVector3& c : r.inertiaColumn) {
                c.setZero();
            }
            r.angularFactor.setZero();
            r.invMass = 0;
        }
        r.linearVelocity = s.m_linearVelocity;
        r.angularVelocity = s.m_angularVelocity;
        r.linearWithForce = s.m_linearVelocity + s.m_externalForceImpulse;
        r.angularWithTorque = s.m_angularVelocity + s.m_externalTorqueImpulse;
    }
}

void FastRowSolver::convertContacts(btPersistentManifold** manifolds, int numManifolds,
                                    const btContactSolverInfo& info) {
    if (info.m_solverMode & kOtherFrictionModes) {
        btSequentialImpulseConstraintSolver::convertContacts(manifolds, numManifolds, info);
        return;
    }
    m_RowBodies.resizeNoInitialize(0);
    for (int i = 0; i < numManifolds; ++i) {
        if (Plain(*manifolds[i])) {
            ConvertManifold(*manifolds[i], info);
        } else {
            convertContact(manifolds[i], info);
        }
    }
}

void FastRowSolver::ConvertManifold(btPersistentManifold& manifold,
                                    const btContactSolverInfo& info) {
    btCollisionObject* obj0 = const_cast<btCollisionObject*>(manifold.getBody0());
    btCollisionObject* obj1 = const_cast<btCollisionObject*>(manifold.getBody1());
    const int idA = getOrInitSolverBody(*obj0, info.m_timeStep);
    const int idB = getOrInitSolverBody(*obj1, info.m_timeStep);
    AddRowBodies();
    btSolverBody& bodyA = m_tmpSolverBodyPool[idA];
    btSolverBody& bodyB = m_tmpSolverBodyPool[idB];
    // Two bodies that take no impulse make no rows.
    if (bodyA.m_invMass.fuzzyZero() && bodyB.m_invMass.fuzzyZero()) {
        return;
    }
    const ContactRowBody& a = m_RowBodies[idA];
    const ContactRowBody& b = m_RowBodies[idB];
    const btScalar relaxation = info.m_sor;
    const btScalar invTimeStep = btScalar(1) / info.m_timeStep;
    btScalar cfm = info.m_globalCfm;
    cfm *= invTimeStep;
    const btScalar erp = info.m_erp2;
    const bool warmStart = info.m_solverMode & SOLVER_USE_WARMSTARTING;
    const V originA = Load(obj0->getWorldTransform().getOrigin());
    const V originB = Load(obj1->getWorldTransform().getOrigin());
    const btScalar threshold = manifold.getContactProcessingThreshold();

    const ManifoldJob job{manifold,
                          info,
                          m_tmpSolverContactConstraintPool,
                          m_tmpSolverContactFrictionConstraintPool,
                          bodyA,
                          bodyB,
                          a,
                          b,
                          idA,
                          idB,
                          relaxation,
                          invTimeStep,
                          cfm,
                          erp,
                          warmStart,
                          originA,
                          originB,
                          threshold};
    if (a.moves && b.moves) {
        PointRows<true, true>(job);
    } else if (a.moves) {
        PointRows<true, false>(job);
    } else if (b.moves) {
        PointRows<false, true>(job);
    }
}

}  // namespace engine::physics_detail
