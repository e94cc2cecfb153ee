// Bullet's split-impulse passes push penetrating contacts apart through separate push and turn
// velocities, every contact row in every pass; only the rows with a penetration target change
// anything, and at rest they are a few of all. These passes visit only those, in Bullet's
// order, with Bullet's arithmetic, and keep Bullet's residual (the early stop) to the bit.
#include <cmath>

#include <LinearMath/btMinMax.h>

#include "platform/physics/RowMath.h"
#include "platform/physics/SolverRows.h"

namespace engine::physics_detail {
namespace {

using namespace row_math;

inline void ApplyPush(btSolverBody& body, const btVector3& normal,
                      const btVector3& angularComponent, btScalar impulse) {
    if (!body.m_originalBody) {
        return;
    }
    const V linear = Mul(Load(normal), Load(body.m_invMass));
    Store(body.m_pushVelocity,
          Add(Load(body.m_pushVelocity), Mul(Scale(linear, impulse), Load(body.m_linearFactor))));
    Store(body.m_turnVelocity,
          Add(Load(body.m_turnVelocity),
              Mul(Load(angularComponent), Scale(Load(body.m_angularFactor), impulse))));
}

// Bullet's push row: the row's change over its diagonal, as Bullet returns it.
inline btScalar PushRow(btSolverBody& a, btSolverBody& b, btSolverConstraint& c) {
    btScalar delta = 0;
    if (c.m_rhsPenetration) {
        delta = c.m_rhsPenetration - btScalar(c.m_appliedPushImpulse) * c.m_cfm;
        const btScalar along1 = Dot(Load(c.m_contactNormal1), Load(a.m_pushVelocity)) +
                                Dot(Load(c.m_relpos1CrossNormal), Load(a.m_turnVelocity));
        const btScalar along2 = Dot(Load(c.m_contactNormal2), Load(b.m_pushVelocity)) +
                                Dot(Load(c.m_relpos2CrossNormal), Load(b.m_turnVelocity));
        delta -= along1 * c.m_jacDiagABInv;
        delta -= along2 * c.m_jacDiagABInv;
        const btScalar sum = btScalar(c.m_appliedPushImpulse) + delta;
        if (sum < c.m_lowerLimit) {
            delta = c.m_lowerLimit - c.m_appliedPushImpulse;
            c.m_appliedPushImpulse = c.m_lowerLimit;
        } else {
            c.m_appliedPushImpulse = sum;
        }
        ApplyPush(a, c.m_contactNormal1, c.m_angularComponentA, delta);
        ApplyPush(b, c.m_contactNormal2, c.m_angularComponentB, delta);
    }
    return static_cast<btScalar>(delta * (1. / c.m_jacDiagABInv));
}

}  // namespace

void FastRowSolver::solveGroupCacheFriendlySplitImpulseIterations(
    btCollisionObject** /*bodies*/, int /*numBodies*/, btPersistentManifold** /*manifolds*/,
    int /*numManifolds*/, btTypedConstraint** /*constraints*/, int /*numConstraints*/,
    const btContactSolverInfo& info, btIDebugDraw* /*debugDrawer*/) {
    if (!info.m_splitImpulse) {
        return;
    }
    // A row without a target has a residual of exactly zero in Bullet's passes, unless its
    // diagonal is zero or not a number: those rows stay in.
    m_SplitRows.resizeNoInitialize(0);
    for (int j = 0; j < m_tmpSolverContactConstraintPool.size(); ++j) {
        const int row = m_orderTmpConstraintPool[j];
        const btSolverConstraint& c = m_tmpSolverContactConstraintPool[row];
        const btScalar jac = c.m_jacDiagABInv;
        if (c.m_rhsPenetration != 0 || !std::isfinite(jac) || jac == 0) {
            m_SplitRows.push_back(SplitRow{row, false});
        } else if (m_SplitRows.size() > 0) {
            m_SplitRows[m_SplitRows.size() - 1].zeroAfter = true;
        }
    }
    for (int iteration = 0; iteration < info.m_numIterations; ++iteration) {
        btScalar residual = 0;
        for (int k = 0; k < m_SplitRows.size(); ++k) {
            const SplitRow& s = m_SplitRows[k];
            btSolverConstraint& c = m_tmpSolverContactConstraintPool[s.row];
            const btScalar r = PushRow(m_tmpSolverBodyPool[c.m_solverBodyIdA],
                                       m_tmpSolverBodyPool[c.m_solverBodyIdB], c);
            residual = btMax(residual, r * r);
            if (s.zeroAfter) {
                residual = btMax(residual, btScalar(0));
            }
        }
        if (residual <= info.m_leastSquaresResidualThreshold ||
            iteration >= info.m_numIterations - 1) {
            break;
        }
    }
}

}  // namespace engine::physics_detail
