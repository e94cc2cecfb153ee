// The solver's four-lane constraint rows give what Bullet's own scalar rows give (contact rows
// over-relaxed), whatever Bullet left in the unused fourth float of its vectors.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "platform/physics/SolverRows.h"

#if defined(__SSE2__)

using namespace engine::physics_detail;

namespace {

struct Rows : public btSequentialImpulseConstraintSolver {
    btSingleConstraintRowSolver generic = getScalarConstraintRowSolverGeneric();
    btSingleConstraintRowSolver lowerLimit = getScalarConstraintRowSolverLowerLimit();
};

btVector3 Random(std::mt19937& rng, float w) {
    std::uniform_real_distribution<float> u(-2.0f, 2.0f);
    btVector3 v(u(rng), u(rng), u(rng));
    v.m_floats[3] = w;
    return v;
}

void Fill(btSolverBody& b, std::mt19937& rng, btRigidBody* original, float w) {
    b.m_deltaLinearVelocity = Random(rng, w);
    b.m_deltaAngularVelocity = Random(rng, w);
    b.m_angularFactor = Random(rng, w);
    b.m_linearFactor = Random(rng, w);
    b.m_invMass = Random(rng, w);
    b.m_originalBody = original;
    // Not read by a row; set so the copies below copy nothing undefined.
    b.m_worldTransform.setIdentity();
    for (btVector3* v :
         {&b.m_pushVelocity, &b.m_turnVelocity, &b.m_linearVelocity, &b.m_angularVelocity,
          &b.m_externalForceImpulse, &b.m_externalTorqueImpulse}) {
        v->setZero();
    }
}

void Fill(btSolverConstraint& c, std::mt19937& rng, float w) {
    std::uniform_real_distribution<float> u(-2.0f, 2.0f);
    c.m_relpos1CrossNormal = Random(rng, w);
    c.m_contactNormal1 = Random(rng, w);
    c.m_relpos2CrossNormal = Random(rng, w);
    c.m_contactNormal2 = Random(rng, w);
    c.m_angularComponentA = Random(rng, w);
    c.m_angularComponentB = Random(rng, w);
    c.m_appliedImpulse = u(rng);
    c.m_jacDiagABInv = 0.1f + std::abs(u(rng));
    c.m_rhs = u(rng);
    c.m_cfm = 0.1f * std::abs(u(rng));
    c.m_lowerLimit = -std::abs(u(rng));
    c.m_upperLimit = std::abs(u(rng));
}

void ExpectNear(const btVector3& expected, const btVector3& actual) {
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(expected[k], actual[k], 1e-4f * (1.0f + std::abs(expected[k])));
    }
}

}  // namespace

TEST(SolverRows, MatchBulletsScalarRows) {
    Rows bullet;
    btRigidBody body(btRigidBody::btRigidBodyConstructionInfo(1.0f, nullptr, nullptr));
    std::mt19937 rng(7);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int i = 0; i < 2000; ++i) {
        const bool lower = i % 2 == 0;
        // Some rows against the fixed body (no original body: it must not move), and some with
        // garbage in the fourth lanes.
        const float w = i % 3 == 0 ? nan : 0.0f;
        btSolverBody a0, b0;
        btSolverConstraint c0{};
        Fill(a0, rng, &body, w);
        Fill(b0, rng, i % 5 == 0 ? nullptr : &body, w);
        Fill(c0, rng, w);
        btSolverBody a1 = a0, b1 = b0;
        btSolverConstraint c1 = c0;
        // Over-relaxed, a contact row is Bullet's row with its target, softness and diagonal
        // scaled (and its change over the unscaled diagonal).
        const btScalar relax = lower ? kContactOverRelaxation : btScalar(1);
        c0.m_rhs *= relax;
        c0.m_cfm *= relax;
        c0.m_jacDiagABInv *= relax;
        const btScalar r0 = relax * (lower ? bullet.lowerLimit : bullet.generic)(a0, b0, c0);
        const btScalar r1 = (lower ? SolveRowLowerLimit : SolveRowGeneric)(a1, b1, c1);
        EXPECT_NEAR(r0, r1, 1e-3f * (1.0f + std::abs(r0)));
        EXPECT_NEAR(c0.m_appliedImpulse, c1.m_appliedImpulse,
                    1e-4f * (1.0f + std::abs(c0.m_appliedImpulse)));
        ExpectNear(a0.m_deltaLinearVelocity, a1.m_deltaLinearVelocity);
        ExpectNear(a0.m_deltaAngularVelocity, a1.m_deltaAngularVelocity);
        ExpectNear(b0.m_deltaLinearVelocity, b1.m_deltaLinearVelocity);
        ExpectNear(b0.m_deltaAngularVelocity, b1.m_deltaAngularVelocity);
    }
}

#endif
