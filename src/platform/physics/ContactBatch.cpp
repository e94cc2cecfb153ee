// The rows of four contact points at once, one point a lane (SSE2 builds). Each lane does the
// float operations Bullet's convertContact, setupContactConstraint and setupFrictionConstraint
// do for its point, in the same order, so the rows are Bullet's to the bit (ContactRows.cpp
// has the one-point-at-a-time form, for builds without the lanes). Bullet's branches on a
// point's values become selects; a lane whose body is the fixed one gets Bullet's zeros.
#include "platform/physics/ContactRows.h"

#if defined(__SSE2__)

#include <xmmintrin.h>

#include <BulletCollision/NarrowPhaseCollision/btManifoldPoint.h>

#include "platform/physics/RowMath.h"

namespace engine::physics_detail {
namespace {

// A vector of each of the four lanes: x, y and z of all four.
struct S3 {
    // Each member holds one coordinate for all four points, so one instruction does the same step
    // for every lane.
    __m128 x, y, z;
};

inline S3 Add(S3 a, S3 b) {
    return {_mm_add_ps(a.x, b.x), _mm_add_ps(a.y, b.y), _mm_add_ps(a.z, b.z)};
}
inline S3 Sub(S3 a, S3 b) {
    return {_mm_sub_ps(a.x, b.x), _mm_sub_ps(a.y, b.y), _mm_sub_ps(a.z, b.z)};
}
inline S3 Mul(S3 a, S3 b) {
    return {_mm_mul_ps(a.x, b.x), _mm_mul_ps(a.y, b.y), _mm_mul_ps(a.z, b.z)};
}
inline S3 Scale(S3 a, __m128 s) {
    return {_mm_mul_ps(a.x, s), _mm_mul_ps(a.y, s), _mm_mul_ps(a.z, s)};
}
// Flips only the sign bit, so +0 becomes -0 as with a scalar minus. Subtracting from zero would
// give +0 there and the rows would no longer match to the bit.
inline __m128 Negate(__m128 v) {
    return _mm_xor_ps(v, _mm_set1_ps(-0.0f));
}
inline S3 Neg(S3 a) {
    return {Negate(a.x), Negate(a.y), Negate(a.z)};
}
// Keeps the lanes of the mask, +0 elsewhere (Bullet's zero vectors for the fixed body).
inline S3 Keep(__m128 mask, S3 a) {
    // A cleared lane comes out as +0 whatever it held, infinities and NaN included, which a
    // multiplication by zero would not give.
    return {_mm_and_ps(mask, a.x), _mm_and_ps(mask, a.y), _mm_and_ps(mask, a.z)};
}
// Both sides are computed in full before the choice. The mask has to be all ones or all zeros per
// lane, as the compare instructions produce, because the selection is made bit by bit.
inline __m128 Select(__m128 mask, __m128 a, __m128 b) {
    return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
}
inline __m128 Dot(S3 a, S3 b) {
    // The sum is (x + y) + z. Float addition is not associative, so another grouping could change
    // the last bits of a row.
    return _mm_add_ps(_mm_add_ps(_mm_mul_ps(a.x, b.x), _mm_mul_ps(a.y, b.y)), _mm_mul_ps(a.z, b.z));
}
inline S3 Cross(S3 a, S3 b) {
    return {_mm_sub_ps(_mm_mul_ps(a.y, b.z), _mm_mul_ps(a.z, b.y)),
            _mm_sub_ps(_mm_mul_ps(a.z, b.x), _mm_mul_ps(a.x, b.z)),
            _mm_sub_ps(_mm_mul_ps(a.x, b.y), _mm_mul_ps(a.y, b.x))};
}

// Four vectors, one a lane.
inline S3 Gather(const btVector3& v0, const btVector3& v1, const btVector3& v2,
                 const btVector3& v3) {
    // Reads all four floats of each vector. After the transpose a holds the four x values, b the y
    // and c the z; d holds the fourth floats and is dropped.
    __m128 a = _mm_loadu_ps(v0.m_floats), b = _mm_loadu_ps(v1.m_floats);
    __m128 c = _mm_loadu_ps(v2.m_floats), d = _mm_loadu_ps(v3.m_floats);
    _MM_TRANSPOSE4_PS(a, b, c, d);
    return {a, b, c};
}
// Each lane's vector back, the fourth float zero as Bullet's constructors leave it.
inline void Scatter(S3 s, btVector3* const out[4]) {
    __m128 x = s.x, y = s.y, z = s.z, w = _mm_setzero_ps();
    _MM_TRANSPOSE4_PS(x, y, z, w);
    _mm_storeu_ps(out[0]->m_floats, x);
    _mm_storeu_ps(out[1]->m_floats, y);
    _mm_storeu_ps(out[2]->m_floats, z);
    _mm_storeu_ps(out[3]->m_floats, w);
}

// A body's world inverse inertia times v, per lane (row i's dot product with v, in order).
struct Inertia3 {
    S3 column[3];
    S3 operator*(S3 v) const {
        // Works by columns, yet row i still sums m[i][0] * v.x, then m[i][1] * v.y, then m[i][2] *
        // v.z, the same order as a row by row dot product.
        return Add(Add(Scale(column[0], v.x), Scale(column[1], v.y)), Scale(column[2], v.z));
    }
};

// One side's bodies, one a lane.
struct Side {
    Inertia3 inertia;
    S3 angularFactor, linearVelocity, angularVelocity, linearWithForce, angularWithTorque;
    __m128 invMass;
    __m128 moves;  // all ones where the lane's body is not the fixed one
};

// Copies the bodies' values into lanes, so one body may fill several lanes, as when one coin has
// four points on the floor. Nothing is written back to the bodies through a Side.
Side GatherSide(const ContactRowBody* const b[4]) {
    Side s;
    for (int k = 0; k < 3; ++k) {
        s.inertia.column[k] = Gather(b[0]->inertiaColumn[k], b[1]->inertiaColumn[k],
                                     b[2]->inertiaColumn[k], b[3]->inertiaColumn[k]);
    }
    s.angularFactor =
        Gather(b[0]->angularFactor, b[1]->angularFactor, b[2]->angularFactor, b[3]->angularFactor);
    s.linearVelocity = Gather(b[0]->linearVelocity, b[1]->linearVelocity, b[2]->linearVelocity,
                              b[3]->linearVelocity);
    s.angularVelocity = Gather(b[0]->angularVelocity, b[1]->angularVelocity, b[2]->angularVelocity,
                               b[3]->angularVelocity);
    s.linearWithForce = Gather(b[0]->linearWithForce, b[1]->linearWithForce, b[2]->linearWithForce,
                               b[3]->linearWithForce);
    s.angularWithTorque = Gather(b[0]->angularWithTorque, b[1]->angularWithTorque,
                                 b[2]->angularWithTorque, b[3]->angularWithTorque);
    s.invMass = _mm_setr_ps(b[0]->invMass, b[1]->invMass, b[2]->invMass, b[3]->invMass);
    // A flag of 1 turns into -1, whose 32 bits are all ones, and 0 stays all zeros, which is the
    // form Keep and the bitwise ands expect.
    s.moves = _mm_castsi128_ps(
        _mm_setr_epi32(-int(b[0]->moves), -int(b[1]->moves), -int(b[2]->moves), -int(b[3]->moves)));
    return s;
}

// A row's vectors, one a lane, as Bullet stores them.
struct RowVectors {
    S3 normal1, cross1, angular1, normal2, cross2, angular2;
};

// Entries of rows may point to the same constraint: the unused lanes share a spare one, where the
// last store simply wins.
void ScatterRows(const RowVectors& v, btSolverConstraint* const rows[4]) {
    btVector3* out[4];
    auto put = [&](S3 s, btVector3 btSolverConstraint::*field) {
        for (int k = 0; k < 4; ++k) {
            out[k] = &(rows[k]->*field);
        }
        Scatter(s, out);
    };
    put(v.normal1, &btSolverConstraint::m_contactNormal1);
    put(v.cross1, &btSolverConstraint::m_relpos1CrossNormal);
    put(v.angular1, &btSolverConstraint::m_angularComponentA);
    put(v.normal2, &btSolverConstraint::m_contactNormal2);
    put(v.cross2, &btSolverConstraint::m_relpos2CrossNormal);
    put(v.angular2, &btSolverConstraint::m_angularComponentB);
}

// Adds a warm-started impulse's change of velocity to a body, as
// btSolverBody::internalApplyImpulse.
inline void Apply(btSolverBody& body, row_math::V linear, row_math::V angular, btScalar impulse) {
    using namespace row_math;
    // The impulse multiplies the linear part first but the angular factor first in the line below.
    // The grouping decides the rounding, so keep it when changing either expression.
    Store(body.m_deltaLinearVelocity, Add(Load(body.m_deltaLinearVelocity),
                                          Mul(Scale(linear, impulse), Load(body.m_linearFactor))));
    Store(body.m_deltaAngularVelocity,
          Add(Load(body.m_deltaAngularVelocity),
              Mul(angular, Scale(Load(body.m_angularFactor), impulse))));
}

}  // namespace

// Appends one contact row and one friction row per point to the pools, then warm-starts the
// bodies. The count must be 1 to 4: with 0 the padding below would read points[-1], and the masks
// and arrays hold four lanes.
void BuildBatchRows(const PendingPoint* points, int count, const ContactBatchPools& pools,
                    const btContactSolverInfo& info) {
    // Lanes past the last point repeat it; their results are dropped.
    const PendingPoint* p[4];
    // With two points the lanes hold points 0, 1, 1, 1. Repeating a real point gives the unused
    // lanes valid pointers to read from.
    for (int k = 0; k < 4; ++k) {
        p[k] = &points[k < count ? k : count - 1];
    }
    btManifoldPoint* cp[4];
    const ContactRowBody* bodyA[4];
    const ContactRowBody* bodyB[4];
    for (int k = 0; k < 4; ++k) {
        cp[k] = p[k]->point;
        bodyA[k] = &pools.rows[p[k]->idA];
        bodyB[k] = &pools.rows[p[k]->idB];
    }
    const Side a = GatherSide(bodyA);
    const Side b = GatherSide(bodyB);
    const S3 n = Gather(cp[0]->m_normalWorldOnB, cp[1]->m_normalWorldOnB, cp[2]->m_normalWorldOnB,
                        cp[3]->m_normalWorldOnB);
    btVector3 arm[2][4];
    for (int k = 0; k < 4; ++k) {
        // Lever arms from each body's origin to its own surface point, A's to the point on A and
        // B's to the point on B. Every cross product below uses them.
        arm[0][k] = cp[k]->getPositionWorldOnA() - *p[k]->originA;
        arm[1][k] = cp[k]->getPositionWorldOnB() - *p[k]->originB;
    }
    const S3 r1 = Gather(arm[0][0], arm[0][1], arm[0][2], arm[0][3]);
    const S3 r2 = Gather(arm[1][0], arm[1][1], arm[1][2], arm[1][3]);
    auto lanes = [&](btScalar btManifoldPoint::*field) {
        return _mm_setr_ps(cp[0]->*field, cp[1]->*field, cp[2]->*field, cp[3]->*field);
    };
    const __m128 distance = lanes(&btManifoldPoint::m_distance1);
    const __m128 friction = lanes(&btManifoldPoint::m_combinedFriction);
    const __m128 bounce = lanes(&btManifoldPoint::m_combinedRestitution);
    const __m128 cached = lanes(&btManifoldPoint::m_appliedImpulse);

    const __m128 relaxation = _mm_set1_ps(info.m_sor);
    const btScalar invTimeStepScalar = btScalar(1) / info.m_timeStep;
    const __m128 invTimeStep = _mm_set1_ps(invTimeStepScalar);
    // Multiplied in a second step, not folded into one expression. At a step of 1/60 s the global
    // value grows 60 times.
    btScalar cfmScalar = info.m_globalCfm;
    cfmScalar *= invTimeStepScalar;
    const __m128 cfm = _mm_set1_ps(cfmScalar);
    const __m128 zero = _mm_setzero_ps();

    // Restitution's speed along the normal (the bodies' own velocities at the point).
    const S3 vel1 = Keep(a.moves, Add(a.linearVelocity, Cross(a.angularVelocity, r1)));
    const S3 vel2 = Keep(b.moves, Add(b.linearVelocity, Cross(b.angularVelocity, r2)));
    // Negative while the bodies close in, since the normal points from B toward A: A falling at 2
    // onto a resting B with the normal up gives -2.
    const __m128 approach = Dot(n, Sub(vel1, vel2));

    // The friction direction, with the step's external impulses.
    const S3 push1 = Keep(a.moves, Add(a.linearWithForce, Cross(a.angularWithTorque, r1)));
    const S3 push2 = Keep(b.moves, Add(b.linearWithForce, Cross(b.angularWithTorque, r2)));
    const S3 relative = Sub(push1, push2);
    // Takes the normal part out of the relative velocity. With relative (3, -2, 0) and normal (0,
    // 1, 0) the dot product is -2 and (3, 0, 0) is left.
    S3 lateral = Sub(relative, Scale(n, Dot(n, relative)));
    const __m128 lateralSquared = Dot(lateral, lateral);
    const __m128 sliding = _mm_cmpgt_ps(lateralSquared, _mm_set1_ps(SIMD_EPSILON));
    // A lane with no sliding velocity divides by zero here and holds garbage; the sliding mask was
    // taken beforehand so that such lanes can be replaced below.
    lateral = Scale(lateral, _mm_div_ps(_mm_set1_ps(1.f), _mm_sqrt_ps(lateralSquared)));
    {
        btVector3* dir[4];
        for (int k = 0; k < 4; ++k) {
            dir[k] = &cp[k]->m_lateralFrictionDir1;
        }
        btVector3 scratch[4];
        // Unused lanes store into scratch, so the manifold points are written only by their own
        // lane.
        for (int k = count; k < 4; ++k) {
            dir[k] = &scratch[k];
        }
        Scatter(lateral, dir);
        const int slides = _mm_movemask_ps(sliding);
        // Bit k stands for lane k. With three points used is 7; if lane 1 does not slide, slides
        // is 5 and the scalar fallback runs for that lane alone.
        const int used = (1 << count) - 1;
        if ((slides & used) != used) {
            // No sliding velocity: any direction across the normal, as Bullet picks it.
            for (int k = 0; k < count; ++k) {
                if (!(slides & (1 << k))) {
                    cp[k]->m_lateralFrictionDir1.setValue(0, 0, 0);
                    btPlaneSpace1(cp[k]->m_normalWorldOnB, cp[k]->m_lateralFrictionDir1,
                                  cp[k]->m_lateralFrictionDir2);
                }
            }
            // Reads the directions back so that the friction row uses the replaced ones, the same
            // values the manifold points now store.
            lateral = Gather(*dir[0], *dir[1], *dir[2], *dir[3]);
        }
    }

    // Rows for the points, in their order; the friction rows follow their contact rows.
    const int firstContact = pools.contacts.size();
    const int firstFriction = pools.frictions.size();
    for (int k = 0; k < count; ++k) {
        // Growing may move the pool's storage, so pointers to the rows are taken only after this
        // loop. The new slots are not initialized, which is why zeros are also assigned explicitly
        // below.
        pools.contacts.expandNonInitializing();
        pools.frictions.expandNonInitializing();
    }
    btSolverConstraint spare[2];
    btSolverConstraint* contact[4];
    btSolverConstraint* frictionRow[4];
    for (int k = 0; k < 4; ++k) {
        contact[k] = k < count ? &pools.contacts[firstContact + k] : &spare[0];
        frictionRow[k] = k < count ? &pools.frictions[firstFriction + k] : &spare[1];
    }

    // The normal row.
    alignas(16) float jac[4], rhs[4], rhsPenetration[4], rowCfm[4], impulse[4];
    {
        const S3 torque0 = Cross(r1, n);
        const S3 torque1 = Cross(r2, n);
        RowVectors v;
        v.angular1 = Keep(a.moves, Mul(a.inertia * torque0, a.angularFactor));
        // B's side is built for the opposite direction, so its torque is negated here, and the
        // denominator below negates the result again to get a positive term.
        v.angular2 = Keep(b.moves, Mul(b.inertia * Neg(torque1), b.angularFactor));
        // The body's inverse mass as felt at the contact point along the normal: its inverse mass
        // plus what rotation adds. A fixed body contributes 0, as if infinitely heavy.
        const __m128 denom0 =
            _mm_and_ps(a.moves, _mm_add_ps(a.invMass, Dot(n, Cross(v.angular1, r1))));
        const __m128 denom1 =
            _mm_and_ps(b.moves, _mm_add_ps(b.invMass, Dot(n, Cross(Neg(v.angular2), r2))));
        // Turns a velocity error into an impulse. Two bodies of inverse mass 1, with no rotation,
        // cfm 0 and relaxation 1, give 1 / (1 + 1) = 0.5.
        const __m128 j = _mm_div_ps(relaxation, _mm_add_ps(_mm_add_ps(denom0, denom1), cfm));
        v.normal1 = Keep(a.moves, n);
        v.cross1 = Keep(a.moves, torque0);
        v.normal2 = Keep(b.moves, Neg(n));
        v.cross2 = Keep(b.moves, Neg(torque1));
        ScatterRows(v, contact);

        const __m128 penetration = _mm_add_ps(distance, _mm_set1_ps(info.m_linearSlop));
        // Clearing the sign bit gives the absolute speed. Contacts slower than the threshold get
        // no bounce, so resting bodies do not jitter.
        const __m128 slow = _mm_cmplt_ps(_mm_andnot_ps(_mm_set1_ps(-0.0f), approach),
                                         _mm_set1_ps(info.m_restitutionVelocityThreshold));
        __m128 restitution = _mm_andnot_ps(slow, _mm_mul_ps(Negate(approach), bounce));
        // Drops the negative bounce of bodies already moving apart. With bounce 0.5, an approach
        // of -2 gives 1, while +2 gives -1 and then 0.
        restitution = _mm_andnot_ps(_mm_cmple_ps(restitution, zero), restitution);

        const __m128 applied = info.m_solverMode & SOLVER_USE_WARMSTARTING
                                   ? _mm_mul_ps(cached, _mm_set1_ps(info.m_warmstartingFactor))
                                   : zero;
        _mm_store_ps(impulse, applied);

        // Speed along the row with the step's external impulses included. B's normal is already
        // reversed, so adding both sides gives the relative speed.
        const __m128 along1 =
            _mm_add_ps(Dot(v.normal1, a.linearWithForce), Dot(v.cross1, a.angularWithTorque));
        const __m128 along2 =
            _mm_add_ps(Dot(v.normal2, b.linearWithForce), Dot(v.cross2, b.angularWithTorque));
        __m128 velocityError = _mm_sub_ps(restitution, _mm_add_ps(along1, along2));
        const __m128 deep = _mm_cmpgt_ps(penetration, zero);
        // The mask is set where a gap remains. The gap may close within the step: 0.01 at 1/60 s
        // allows a speed of 0.6, so bodies closing at 0.5 without bounce get an error of 0.5 - 0.6
        // = -0.1 and no push.
        velocityError = Select(
            deep, _mm_sub_ps(velocityError, _mm_mul_ps(penetration, invTimeStep)), velocityError);
        // Overlapping lanes get a correcting speed instead, and lanes with a gap get 0. An overlap
        // of 0.02 with erp 0.2 at 1/60 s gives 0.02 * 0.2 * 60 = 0.24.
        const __m128 positionalError = _mm_andnot_ps(
            deep,
            _mm_mul_ps(_mm_mul_ps(Negate(penetration), _mm_set1_ps(info.m_erp2)), invTimeStep));
        const __m128 penetrationImpulse = _mm_mul_ps(positionalError, j);
        const __m128 velocityImpulse = _mm_mul_ps(velocityError, j);
        // Where the mask is set, position and velocity are corrected by one impulse. With split
        // impulse on and a threshold of -0.04, a penetration of -0.02 is handled together, while
        // -0.05 moves its position part to m_rhsPenetration, which keeps it out of the real
        // velocity.
        const __m128 together =
            info.m_splitImpulse
                ? _mm_cmpgt_ps(penetration, _mm_set1_ps(info.m_splitImpulsePenetrationThreshold))
                : _mm_castsi128_ps(_mm_set1_epi32(-1));
        _mm_store_ps(rhs, Select(together, _mm_add_ps(penetrationImpulse, velocityImpulse),
                                 velocityImpulse));
        _mm_store_ps(rhsPenetration, _mm_andnot_ps(together, penetrationImpulse));
        _mm_store_ps(rowCfm, _mm_mul_ps(cfm, j));
        _mm_store_ps(jac, j);
    }
    for (int k = 0; k < count; ++k) {
        btSolverConstraint& c = *contact[k];
        c.m_solverBodyIdA = p[k]->idA;
        c.m_solverBodyIdB = p[k]->idB;
        c.m_originalContactPoint = cp[k];
        c.m_jacDiagABInv = jac[k];
        c.m_friction = cp[k]->m_combinedFriction;
        c.m_appliedImpulse = impulse[k];
        c.m_appliedPushImpulse = 0;
        c.m_rhs = rhs[k];
        c.m_rhsPenetration = rhsPenetration[k];
        c.m_cfm = rowCfm[k];
        // The accumulated impulse can push the bodies apart but never pull them together.
        c.m_lowerLimit = 0;
        c.m_upperLimit = 1e10f;
        // The two rows of a point refer to each other by pool index, not by pointer, so later
        // growth of the pools does not break the link.
        c.m_frictionIndex = firstFriction + k;
    }

    // The friction row.
    {
        RowVectors v;
        v.normal1 = Keep(a.moves, lateral);
        v.cross1 = Keep(a.moves, Cross(r1, lateral));
        v.angular1 = Keep(a.moves, Mul(a.inertia * v.cross1, a.angularFactor));
        v.normal2 = Keep(b.moves, Neg(lateral));
        // Reads v.normal2, already reversed and masked, so it must come after the line above. No
        // further negation is needed for B, unlike in the normal row.
        v.cross2 = Keep(b.moves, Cross(r2, v.normal2));
        v.angular2 = Keep(b.moves, Mul(b.inertia * v.cross2, b.angularFactor));
        const __m128 denom0 =
            _mm_and_ps(a.moves, _mm_add_ps(a.invMass, Dot(lateral, Cross(v.angular1, r1))));
        const __m128 denom1 =
            _mm_and_ps(b.moves, _mm_add_ps(b.invMass, Dot(lateral, Cross(Neg(v.angular2), r2))));
        // No cfm term here, which matches the zero m_cfm stored in the friction rows.
        const __m128 j = _mm_div_ps(relaxation, _mm_add_ps(denom0, denom1));
        ScatterRows(v, frictionRow);
        // The linear velocity includes the external impulse but the angular one does not, as in
        // Bullet's setupFrictionConstraint. The normal row uses both with impulses, so the two
        // expressions must not be merged.
        const __m128 vel1f =
            _mm_add_ps(Dot(v.normal1, a.linearWithForce), Dot(v.cross1, a.angularVelocity));
        const __m128 vel2f =
            _mm_add_ps(Dot(v.normal2, b.linearWithForce), Dot(v.cross2, b.angularVelocity));
        const __m128 velocityError = _mm_sub_ps(zero, _mm_add_ps(vel1f, vel2f));
        // Adding zero is not idle: it turns a -0 product into +0, as Bullet's sum with a zero
        // penetration impulse does.
        _mm_store_ps(rhs, _mm_add_ps(zero, _mm_mul_ps(velocityError, j)));
        _mm_store_ps(jac, j);
    }
    alignas(16) float frictions[4];
    _mm_store_ps(frictions, friction);
    for (int k = 0; k < count; ++k) {
        btSolverConstraint& f = *frictionRow[k];
        f.m_frictionIndex = firstContact + k;
        f.m_solverBodyIdA = p[k]->idA;
        f.m_solverBodyIdB = p[k]->idB;
        f.m_friction = frictions[k];
        f.m_originalContactPoint = nullptr;
        f.m_appliedImpulse = 0;
        f.m_appliedPushImpulse = 0;
        f.m_jacDiagABInv = jac[k];
        f.m_rhs = rhs[k];
        f.m_rhsPenetration = 0;
        f.m_cfm = 0;
        f.m_lowerLimit = -frictions[k];
        f.m_upperLimit = frictions[k];
    }

    // Warm starting: the cached impulses' velocity changes, point by point in Bullet's order.
    if (info.m_solverMode & SOLVER_USE_WARMSTARTING) {
        using namespace row_math;
        // Done one point at a time because several points can share a body, and each Apply adds to
        // what the one before it stored. The rows were built from the gathered copies, so these
        // changes do not reach them.
        for (int k = 0; k < count; ++k) {
            const btSolverConstraint& c = *contact[k];
            if (bodyA[k]->moves) {
                btSolverBody& body = pools.bodies[p[k]->idA];
                Apply(body, Mul(Load(c.m_contactNormal1), Load(body.m_invMass)),
                      Load(c.m_angularComponentA), impulse[k]);
            }
            if (bodyB[k]->moves) {
                btSolverBody& body = pools.bodies[p[k]->idB];
                // The stored B vectors already point the other way, so negating both them and the
                // impulse leaves a push along -n. With impulse 3, inverse mass 1 and the normal
                // up, A gains 3 upward and B 3 downward.
                Apply(body, Mul(Neg(Load(c.m_contactNormal2)), Load(body.m_invMass)),
                      Neg(Load(c.m_angularComponentB)), -impulse[k]);
            }
        }
    }
}

}  // namespace engine::physics_detail

#endif
