/*
 * Solves Bullet's constraint rows with four-lane arithmetic and puts contacts against static or
 * kinematic bodies last. solveGroup sorts the manifolds and hands over to Bullet, which calls back
 * into the setup, the iterations and the finish. The setup installs the row functions and, where
 * only contacts and friction are solved, builds the batches that solveSingleIteration then runs in
 * place of Bullet's loop. While the batches are active they hold the current impulses, so they
 * must give them back before Bullet's finish reads the rows.
 */
#include "platform/physics/SolverRows.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::physics_detail {

#if defined(__SSE2__)
namespace {

// btVector3 keeps a fourth float that Bullet's scalar build never reads and need not clear;
// every sum and update here drops that lane.
inline __m128 Xyz(__m128 v) {
    return _mm_and_ps(v, _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1)));
}

// Unaligned: Bullet's fixed body need not sit on 16 bytes.
inline __m128 Load(const btVector3& v) {
    return _mm_loadu_ps(v.m_floats);
}

// Adds the upper two lanes to the lower two, then those two sums: (x + z) + (y + w). The caller
// clears w first.
inline float HorizontalSum(__m128 v) {
    const __m128 pairs = _mm_add_ps(v, _mm_movehl_ps(v, v));
    return _mm_cvtss_f32(_mm_add_ss(pairs, _mm_shuffle_ps(pairs, pairs, 1)));
}

// The row's velocity error along its normal, from both bodies' velocity changes so far.
inline float RowVelocity(const btSolverBody& a, const btSolverBody& b,
                         const btSolverConstraint& c) {
    // The four dot products are added up lane by lane, so that one horizontal sum at the end
    // serves them all.
    __m128 sum = _mm_mul_ps(Load(c.m_contactNormal1), Load(a.m_deltaLinearVelocity));
    sum = _mm_add_ps(sum, _mm_mul_ps(Load(c.m_relpos1CrossNormal), Load(a.m_deltaAngularVelocity)));
    sum = _mm_add_ps(sum, _mm_mul_ps(Load(c.m_contactNormal2), Load(b.m_deltaLinearVelocity)));
    sum = _mm_add_ps(sum, _mm_mul_ps(Load(c.m_relpos2CrossNormal), Load(b.m_deltaAngularVelocity)));
    return HorizontalSum(Xyz(sum));
}

// Adds an impulse along the row to the body's velocity changes. The angular component already
// contains the inverse inertia, so the inverse mass enters the linear part only.
inline void ApplyImpulse(btSolverBody& body, const btVector3& normal,
                         const btVector3& angularComponent, float impulse) {
    if (!body.m_originalBody) {
        return;  // the fixed body
    }
    const __m128 j = _mm_set1_ps(impulse);
    const __m128 lin = _mm_mul_ps(_mm_mul_ps(Load(normal), Load(body.m_invMass)),
                                  _mm_mul_ps(j, Load(body.m_linearFactor)));
    const __m128 ang =
        _mm_mul_ps(Load(angularComponent), _mm_mul_ps(j, Load(body.m_angularFactor)));
    _mm_storeu_ps(body.m_deltaLinearVelocity.m_floats,
                  _mm_add_ps(Load(body.m_deltaLinearVelocity), Xyz(lin)));
    _mm_storeu_ps(body.m_deltaAngularVelocity.m_floats,
                  _mm_add_ps(Load(body.m_deltaAngularVelocity), Xyz(ang)));
}

// One row: contact normals are clamped below only and over-relaxed, friction rows are
// clamped on both sides. The clamps are selects, not branches: whether a row hits its limit
// changes from pass to pass.
template <bool kUpperLimit>
inline btScalar Row(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
    const btScalar applied = c.m_appliedImpulse;
    const btScalar relaxation = kUpperLimit ? btScalar(1) : kContactOverRelaxation;
    // m_rhs is already scaled by the inverse diagonal, so only the velocity is multiplied by it
    // here. With m_rhs 2, no cfm, a row velocity of 1 and an inverse diagonal of 1, a friction row
    // asks for 1 and a contact row for 1.5.
    const btScalar delta =
        relaxation * (c.m_rhs - applied * c.m_cfm - RowVelocity(a, b, c) * c.m_jacDiagABInv);
    const __m128 d = _mm_set_ss(delta);
    const __m128 sum = _mm_add_ss(_mm_set_ss(applied), d);
    const __m128 lower = _mm_set_ss(c.m_lowerLimit);
    __m128 below = _mm_cmplt_ss(sum, lower);
    __m128 clamped = lower;
    if constexpr (kUpperLimit) {
        const __m128 upper = _mm_set_ss(c.m_upperLimit);
        // A lane already below the lower limit is left out, so the two masks never overlap and can
        // be joined with a plain or. The lower limit wins, as in an if and else-if chain.
        const __m128 above = _mm_andnot_ps(below, _mm_cmpgt_ss(sum, upper));
        clamped = _mm_or_ps(_mm_and_ps(below, lower), _mm_and_ps(above, upper));
        below = _mm_or_ps(below, above);
    }
    // Clamped: the impulse becomes the limit; otherwise it grows by delta.
    const float impulse =
        _mm_cvtss_f32(_mm_or_ps(_mm_and_ps(below, clamped), _mm_andnot_ps(below, sum)));
    // The bodies must receive only what the clamp let through. With 0.2 applied, a delta of -0.5
    // and a lower limit of 0, the sum is -0.3, the impulse becomes 0 and the change is -0.2.
    const float change = _mm_cvtss_f32(_mm_or_ps(
        _mm_and_ps(below, _mm_sub_ss(clamped, _mm_set_ss(applied))), _mm_andnot_ps(below, d)));
    // The field is mutable in Bullet's row, so it can be written through the const reference; the
    // next pass starts from this total.
    c.m_appliedImpulse = impulse;
    ApplyImpulse(a, c.m_contactNormal1, c.m_angularComponentA, change);
    ApplyImpulse(b, c.m_contactNormal2, c.m_angularComponentB, change);
    return change * (btScalar(1) / c.m_jacDiagABInv);
}

}  // namespace

btScalar SolveRowGeneric(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
    return Row<true>(a, b, c);
}

btScalar SolveRowLowerLimit(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
    return Row<false>(a, b, c);
}

#endif

// Passes over contacts and their friction only (no joints, no rolling friction, Bullet's
// order); the rest stays Bullet's.
bool FastRowSolver::ContactsOnly(int numConstraints, const btContactSolverInfo& info) const {
    // The batches are laid out once per solve, all contacts before all friction, so they cannot
    // follow an order that is shuffled between passes or that interleaves the two.
    return numConstraints == 0 && m_tmpSolverNonContactConstraintPool.size() == 0 &&
           m_tmpSolverContactRollingFrictionConstraintPool.size() == 0 &&
           !(info.m_solverMode &
             (SOLVER_RANDMIZE_ORDER | SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS));
}

btScalar FastRowSolver::solveSingleIteration(int iteration, btCollisionObject** bodies,
                                             int numBodies, btPersistentManifold** manifolds,
                                             int numManifolds, btTypedConstraint** constraints,
                                             int numConstraints, const btContactSolverInfo& info,
                                             btIDebugDraw* debugDrawer) {
#if defined(__SSE2__)
    if (m_Batches.Active()) {
        // Joints can ask Bullet for more iterations than m_numIterations, but contact rows take
        // part only in the first m_numIterations. A later call therefore changes nothing and
        // reports no residual.
        if (iteration >= info.m_numIterations) {
            return 0;
        }
        return m_Batches.Solve(kContactOverRelaxation);
    }
#endif
    return btSequentialImpulseConstraintSolver::solveSingleIteration(
        iteration, bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info,
        debugDrawer);
}

btScalar FastRowSolver::solveGroupCacheFriendlyFinish(btCollisionObject** bodies, int numBodies,
                                                      const btContactSolverInfo& info) {
#if defined(__SSE2__)
    // Bullet's finish copies the impulses from its rows to the contact points, where the next
    // step's warm start finds them, so the rows must be up to date by then.
    if (m_Batches.Active()) {
        m_Batches.Finish();
    }
#endif
    return btSequentialImpulseConstraintSolver::solveGroupCacheFriendlyFinish(bodies, numBodies,
                                                                              info);
}

btScalar FastRowSolver::solveGroup(btCollisionObject** bodies, int numBodies,
                                   btPersistentManifold** manifolds, int numManifolds,
                                   btTypedConstraint** constraints, int numConstraints,
                                   const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                                   btDispatcher* dispatcher) {
    // Rows follow the manifolds' order, so ordering the manifolds orders the rows and keeps
    // them in memory in the order they are solved.
    m_Manifolds.resize(numManifolds);
    // Two sweeps make a stable partition: the first takes the manifolds between moving bodies, the
    // second the rest. With A and C touching a fixed body, the order A, B, C, D becomes B, D, A,
    // C.
    int k = 0;
    for (int last = 0; last < 2; ++last) {
        for (int i = 0; i < numManifolds; ++i) {
            btPersistentManifold* m = manifolds[i];
            const bool fixed = m->getBody0()->isStaticOrKinematicObject() ||
                               m->getBody1()->isStaticOrKinematicObject();
            if (fixed == (last == 1)) {
                m_Manifolds[k++] = m;
            }
        }
    }
    // With no manifolds there is no first element to point to, so the caller's own pointer is
    // passed on.
    return btSequentialImpulseConstraintSolver::solveGroup(
        bodies, numBodies, numManifolds > 0 ? &m_Manifolds[0] : manifolds, numManifolds,
        constraints, numConstraints, info, debugDrawer, dispatcher);
}

btScalar FastRowSolver::solveGroupCacheFriendlySetup(
    btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
    btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info,
    btIDebugDraw* debugDrawer) {
    // Bullet's setup has to run first: it resets the row function pointers, which would undo the
    // assignments below, and it fills the pools and index lists that Build reads.
    const btScalar result = btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
        bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
#if defined(__SSE2__)
    m_resolveSingleConstraintRowGeneric = &SolveRowGeneric;
    m_resolveSingleConstraintRowLowerLimit = &SolveRowLowerLimit;
    // In other cases Build is not called and the iterations go through Bullet's loop, which still
    // uses the two row functions just installed.
    if (ContactsOnly(numConstraints, info) && m_tmpSolverContactConstraintPool.size() > 0) {
        m_Batches.Build(m_tmpSolverBodyPool, m_tmpSolverContactConstraintPool,
                        m_orderTmpConstraintPool, m_tmpSolverContactFrictionConstraintPool,
                        m_orderFrictionConstraintPool);
    }
#endif
    return result;
}

}  // namespace engine::physics_detail
