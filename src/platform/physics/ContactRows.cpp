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

#include "platform/physics/CpuFeatures.h"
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

// Whether every row of the manifold is one this code builds (points beyond the processing
// distance make no rows, but a manifold with such a point goes to Bullet's code all the same:
// its rows are the same either way).
bool Plain(const btPersistentManifold& m) {
    constexpr int anisotropic = btCollisionObject::CF_ANISOTROPIC_FRICTION |
                                btCollisionObject::CF_ANISOTROPIC_ROLLING_FRICTION;
    if (m.getBody0()->hasAnisotropicFriction(anisotropic) ||
        m.getBody1()->hasAnisotropicFriction(anisotropic)) {
        return false;
    }
    for (int j = 0; j < m.getNumContacts(); ++j) {
        const btManifoldPoint& cp = m.getContactPoint(j);
        if ((cp.m_contactPointFlags & kOtherPointFlags) || cp.m_combinedRollingFriction > 0) {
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

// What the rows of one manifold share.
struct ManifoldJob {
    btPersistentManifold& manifold;
    const ContactRowSettings& settings;
    btSolverConstraint* contacts;   // room for a row a point, from the pool's index firstContact
    btSolverConstraint* frictions;  // the same, from firstFriction
    int firstContact;
    int firstFriction;
    btSolverBody& bodyA;
    btSolverBody& bodyB;
    const ContactRowBody& a;
    const ContactRowBody& b;
    int idA;
    int idB;
    V originA;
    V originB;
    btScalar threshold;
};

// The rows of one manifold's points, for bodies that move (kA, kB) or the fixed body: the
// normal row as Bullet's setupContactConstraint, its friction row as setupFrictionConstraint
// with no target speed, no softness and no anchor. The two rows' sums of products go four at
// a time and their diagonals take one division. Returns the number of points that made rows.
template <bool kA, bool kB>
[[gnu::always_inline]] inline int PointRows(const ManifoldJob& job) {
    // A copy: the rows' stores could otherwise change them, as far as the compiler knows.
    const ContactRowSettings s = job.settings;
    int rows = 0;
    for (int j = 0; j < job.manifold.getNumContacts(); ++j) {
        btManifoldPoint& cp = job.manifold.getContactPoint(j);
        if (!(cp.getDistance() <= job.threshold)) {
            continue;
        }
        btSolverConstraint& c = job.contacts[rows];
        btSolverConstraint& f = job.frictions[rows];
        c.m_solverBodyIdA = job.idA;
        c.m_solverBodyIdB = job.idB;
        c.m_originalContactPoint = &cp;
        c.m_frictionIndex = job.firstFriction + rows;
        f.m_frictionIndex = job.firstContact + rows;
        f.m_solverBodyIdA = job.idA;
        f.m_solverBodyIdB = job.idB;
        f.m_originalContactPoint = nullptr;
        ++rows;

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

        // Both rows' vectors; a side that does not move has none.
        const V torque0 = Cross(r1, n);
        const V torque1 = Cross(r2, n);
        const V normal1 = kA ? n : Zero();
        const V cross1 = kA ? torque0 : Zero();
        const V normal2 = kB ? Neg(n) : Zero();
        const V cross2 = kB ? Neg(torque1) : Zero();
        const V frictionNormal1 = kA ? lateral : Zero();
        const V frictionNormal2 = kB ? Neg(lateral) : Zero();
        V angularA = Zero(), angularB = Zero(), turnA = Zero(), turnB = Zero();
        V frictionCross1 = Zero(), frictionAngular1 = Zero(), frictionTurn1 = Zero();
        V frictionCross2 = Zero(), frictionAngular2 = Zero(), frictionTurn2 = Zero();
        if constexpr (kA) {
            angularA = Mul(Inertia(job.a, torque0), Load(job.a.angularFactor));
            turnA = Cross(angularA, r1);
            frictionCross1 = Cross(r1, lateral);
            frictionAngular1 = Mul(Inertia(job.a, frictionCross1), Load(job.a.angularFactor));
            frictionTurn1 = Cross(frictionAngular1, r1);
        }
        if constexpr (kB) {
            angularB = Mul(Inertia(job.b, Neg(torque1)), Load(job.b.angularFactor));
            turnB = Cross(Neg(angularB), r2);
            frictionCross2 = Cross(r2, frictionNormal2);
            frictionAngular2 = Mul(Inertia(job.b, frictionCross2), Load(job.b.angularFactor));
            frictionTurn2 = Cross(Neg(frictionAngular2), r2);
        }
        // The diagonals, each side an inverse mass plus the turn along the row (zero for a side
        // that does not move), and the velocities along the rows (a fixed body's are zero here,
        // as Bullet's stand-ins are): the normal row's with the external torque impulse and the
        // softness, the friction row's without. Each row on its own, so that the normal row
        // need not wait for the friction direction.
        const V masses = Set(job.a.invMass, job.b.invMass, 0, 0);
        const V normalDenoms = Keep<kA, kB, false, false>(Add(masses, Dots2(n, turnA, n, turnB)));
        const btScalar jac = s.relaxation / (Lane<0>(normalDenoms) + Lane<1>(normalDenoms) + s.cfm);
        const V normalAlongs = PairSums(
            Dots(normal1, Load(job.a.linearWithForce), cross1, Load(job.a.angularWithTorque),
                 normal2, Load(job.b.linearWithForce), cross2, Load(job.b.angularWithTorque)),
            Zero());
        const btScalar relVel = Lane<0>(normalAlongs) + Lane<1>(normalAlongs);
        const V frictionDenoms = Keep<kA, kB, false, false>(
            Add(masses, Dots2(lateral, frictionTurn1, lateral, frictionTurn2)));
        const btScalar frictionJac =
            s.relaxation / (Lane<0>(frictionDenoms) + Lane<1>(frictionDenoms));
        const V frictionAlongs =
            PairSums(Dots(frictionNormal1, Load(job.a.linearWithForce), frictionCross1,
                          Load(job.a.angularVelocity), frictionNormal2, Load(job.b.linearWithForce),
                          frictionCross2, Load(job.b.angularVelocity)),
                     Zero());
        const btScalar frictionVel = Lane<0>(frictionAlongs) + Lane<1>(frictionAlongs);

        // The normal row.
        c.m_jacDiagABInv = jac;
        Store(c.m_angularComponentA, angularA);
        Store(c.m_angularComponentB, angularB);
        Store(c.m_contactNormal1, normal1);
        Store(c.m_relpos1CrossNormal, cross1);
        Store(c.m_contactNormal2, normal2);
        Store(c.m_relpos2CrossNormal, cross2);

        const btScalar penetration = cp.getDistance() + s.linearSlop;
        c.m_friction = cp.m_combinedFriction;
        btScalar restitution = btFabs(approach) < s.restitutionThreshold
                                   ? btScalar(0)
                                   : cp.m_combinedRestitution * -approach;
        if (restitution <= btScalar(0)) {
            restitution = 0;
        }

        if (s.warmStart) {
            const btScalar impulse = cp.m_appliedImpulse * s.warmstartingFactor;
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

        btScalar positionalError = 0;
        btScalar velocityError = restitution - relVel;
        if (penetration > 0) {
            velocityError -= penetration * s.invTimeStep;
        } else {
            positionalError = -penetration * s.erp * s.invTimeStep;
        }
        const btScalar penetrationImpulse = positionalError * jac;
        const btScalar velocityImpulse = velocityError * jac;
        if (!s.splitImpulse || penetration > s.splitThreshold) {
            c.m_rhs = penetrationImpulse + velocityImpulse;
            c.m_rhsPenetration = 0;
        } else {
            c.m_rhs = velocityImpulse;
            c.m_rhsPenetration = penetrationImpulse;
        }
        c.m_cfm = s.cfm * jac;
        c.m_lowerLimit = 0;
        c.m_upperLimit = 1e10f;

        // Its friction row.
        Store(f.m_contactNormal1, frictionNormal1);
        Store(f.m_relpos1CrossNormal, frictionCross1);
        Store(f.m_angularComponentA, frictionAngular1);
        Store(f.m_contactNormal2, frictionNormal2);
        Store(f.m_relpos2CrossNormal, frictionCross2);
        Store(f.m_angularComponentB, frictionAngular2);
        f.m_friction = cp.m_combinedFriction;
        f.m_jacDiagABInv = frictionJac;
        const btScalar frictionError = btScalar(0) - frictionVel;
        f.m_rhs = btScalar(0) + frictionError * frictionJac;
        f.m_appliedImpulse = 0;
        f.m_appliedPushImpulse = 0;
        f.m_rhsPenetration = 0;
        f.m_cfm = 0;
        f.m_lowerLimit = -cp.m_combinedFriction;
        f.m_upperLimit = cp.m_combinedFriction;
    }
    return rows;
}

template <bool kA, bool kB>
int PointRowsSse(const ManifoldJob& job) {
    return PointRows<kA, kB>(job);
}

#if PUSHER_ROWS_AVX
// The same operations in the machine's three-operand encoding (no copies before each
// operation), for processors that have it: the same results to the bit (no fused products).
template <bool kA, bool kB>
[[gnu::target("avx")]] int PointRowsAvx(const ManifoldJob& job) {
    return PointRows<kA, kB>(job);
}

#endif

template <bool kA, bool kB>
int ConvertPoints(const ManifoldJob& job, bool wide) {
#if PUSHER_ROWS_AVX
    if (wide) {
        return PointRowsAvx<kA, kB>(job);
    }
#endif
    (void)wide;
    return PointRowsSse<kA, kB>(job);
}

}  // namespace

bool FastRowSolver::s_WideRows = true;

namespace {

// Bullet's initSolverBody for a rigid body: the same copies and the same products (the force
// impulse (force x inverse mass) x step, the torque impulse (torque x world inverse inertia,
// row by row) x step).
void InitSolverBody(btSolverBody& s, btRigidBody& rb, btScalar timeStep) {
    s.m_worldTransform = rb.getWorldTransform();
    Store(s.m_deltaLinearVelocity, Zero());
    Store(s.m_deltaAngularVelocity, Zero());
    Store(s.m_pushVelocity, Zero());
    Store(s.m_turnVelocity, Zero());
    const btScalar invMass = rb.getInvMass();
    Store(s.m_invMass, Mul(Splat(invMass), Load(rb.getLinearFactor())));
    s.m_originalBody = &rb;
    s.m_angularFactor = rb.getAngularFactor();
    s.m_linearFactor = rb.getLinearFactor();
    s.m_linearVelocity = rb.getLinearVelocity();
    s.m_angularVelocity = rb.getAngularVelocity();
    Store(s.m_externalForceImpulse, Scale(Scale(Load(rb.getTotalForce()), invMass), timeStep));
    const btMatrix3x3& inertia = rb.getInvInertiaTensorWorld();
    const btVector3& torque = rb.getTotalTorque();
    const V turned =
        Add(Add(Scale(Load(inertia[0]), torque.x()), Scale(Load(inertia[1]), torque.y())),
            Scale(Load(inertia[2]), torque.z()));
    Store(s.m_externalTorqueImpulse, Scale(turned, timeStep));
}

}  // namespace

void FastRowSolver::convertBodies(btCollisionObject** bodies, int numBodies,
                                  const btContactSolverInfo& info) {
    for (int i = 0; i < numBodies; ++i) {
        bodies[i]->setCompanionId(-1);
    }
    // Bullet's threadsafe builds find kinematic bodies through this table (unused otherwise).
    m_kinematicBodyUniqueIdToSolverBodyTable.resize(0);
    m_tmpSolverBodyPool.reserve(numBodies + 1);
    m_tmpSolverBodyPool.resizeNoInitialize(0);
    for (int i = 0; i < numBodies; ++i) {
        btRigidBody* body = btRigidBody::upcast(bodies[i]);
        // A moving body gets its own solver body, as getOrInitSolverBody gives it in every
        // build of Bullet; the rest (kinematic, fixed, met before) go through that.
        if (body && body->getCompanionId() < 0 && !body->isStaticOrKinematicObject() &&
            body->getInvMass() != 0) {
            const int id = m_tmpSolverBodyPool.size();
            InitSolverBody(m_tmpSolverBodyPool.expandNonInitializing(), *body, info.m_timeStep);
            body->setCompanionId(id);
        } else {
            getOrInitSolverBody(*bodies[i], info.m_timeStep);
        }
        // The gyroscopic terms, as Bullet's convertBodies adds them.
        if (body && body->getInvMass()) {
            btSolverBody& solverBody = m_tmpSolverBodyPool[body->getCompanionId()];
            btVector3 gyroForce(0, 0, 0);
            if (body->getFlags() & BT_ENABLE_GYROSCOPIC_FORCE_EXPLICIT) {
                gyroForce = body->computeGyroscopicForceExplicit(info.m_maxGyroscopicForce);
                solverBody.m_externalTorqueImpulse -=
                    gyroForce * body->getInvInertiaTensorWorld() * info.m_timeStep;
            }
            if (body->getFlags() & BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_WORLD) {
                gyroForce = body->computeGyroscopicImpulseImplicit_World(info.m_timeStep);
                solverBody.m_externalTorqueImpulse += gyroForce;
            }
            if (body->getFlags() & BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY) {
                gyroForce = body->computeGyroscopicImpulseImplicit_Body(info.m_timeStep);
                solverBody.m_externalTorqueImpulse += gyroForce;
            }
        }
    }
}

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
    ContactRowSettings settings;
    settings.relaxation = info.m_sor;
    settings.invTimeStep = btScalar(1) / info.m_timeStep;
    settings.cfm = info.m_globalCfm;
    settings.cfm *= settings.invTimeStep;
    settings.erp = info.m_erp2;
    settings.linearSlop = info.m_linearSlop;
    settings.restitutionThreshold = info.m_restitutionVelocityThreshold;
    settings.warmstartingFactor = info.m_warmstartingFactor;
    settings.splitThreshold = info.m_splitImpulsePenetrationThreshold;
    settings.warmStart = info.m_solverMode & SOLVER_USE_WARMSTARTING;
    settings.splitImpulse = info.m_splitImpulse;
    for (int i = 0; i < numManifolds; ++i) {
        if (Plain(*manifolds[i])) {
            ConvertManifold(*manifolds[i], info, settings);
        } else {
            convertContact(manifolds[i], info);
        }
    }
}

void FastRowSolver::ConvertManifold(btPersistentManifold& manifold, const btContactSolverInfo& info,
                                    const ContactRowSettings& settings) {
    btCollisionObject* obj0 = const_cast<btCollisionObject*>(manifold.getBody0());
    btCollisionObject* obj1 = const_cast<btCollisionObject*>(manifold.getBody1());
    // A body that has its solver body already carries its index (every build of Bullet gives
    // that answer first).
    const int idA = obj0->getCompanionId() >= 0 ? obj0->getCompanionId()
                                                : getOrInitSolverBody(*obj0, info.m_timeStep);
    const int idB = obj1->getCompanionId() >= 0 ? obj1->getCompanionId()
                                                : getOrInitSolverBody(*obj1, info.m_timeStep);
    AddRowBodies();
    btSolverBody& bodyA = m_tmpSolverBodyPool[idA];
    btSolverBody& bodyB = m_tmpSolverBodyPool[idB];
    // Two bodies that take no impulse make no rows.
    if (bodyA.m_invMass.fuzzyZero() && bodyB.m_invMass.fuzzyZero()) {
        return;
    }
    const ContactRowBody& a = m_RowBodies[idA];
    const ContactRowBody& b = m_RowBodies[idB];
    const V originA = Load(obj0->getWorldTransform().getOrigin());
    const V originB = Load(obj1->getWorldTransform().getOrigin());
    const btScalar threshold = manifold.getContactProcessingThreshold();

    const int points = manifold.getNumContacts();
    if (points == 0) {
        return;
    }
    // Room for a row of each kind for every point, written in place; the pools grow by
    // doubling, as Bullet's do.
    const int firstContact = m_tmpSolverContactConstraintPool.size();
    const int firstFriction = m_tmpSolverContactFrictionConstraintPool.size();
    if (m_tmpSolverContactConstraintPool.capacity() < firstContact + points) {
        m_tmpSolverContactConstraintPool.reserve(btMax(firstContact * 2, firstContact + points));
    }
    if (m_tmpSolverContactFrictionConstraintPool.capacity() < firstFriction + points) {
        m_tmpSolverContactFrictionConstraintPool.reserve(
            btMax(firstFriction * 2, firstFriction + points));
    }
    m_tmpSolverContactConstraintPool.resizeNoInitialize(firstContact + points);
    m_tmpSolverContactFrictionConstraintPool.resizeNoInitialize(firstFriction + points);
    const ManifoldJob job{manifold,
                          settings,
                          &m_tmpSolverContactConstraintPool[firstContact],
                          &m_tmpSolverContactFrictionConstraintPool[firstFriction],
                          firstContact,
                          firstFriction,
                          bodyA,
                          bodyB,
                          a,
                          b,
                          idA,
                          idB,
                          originA,
                          originB,
                          threshold};
    const bool wide = s_WideRows && CpuHasAvx();
    int rows = 0;
    if (a.moves && b.moves) {
        rows = ConvertPoints<true, true>(job, wide);
    } else if (a.moves) {
        rows = ConvertPoints<true, false>(job, wide);
    } else if (b.moves) {
        rows = ConvertPoints<false, true>(job, wide);
    }
    m_tmpSolverContactConstraintPool.resizeNoInitialize(firstContact + rows);
    m_tmpSolverContactFrictionConstraintPool.resizeNoInitialize(firstFriction + rows);
}

}  // namespace engine::physics_detail
