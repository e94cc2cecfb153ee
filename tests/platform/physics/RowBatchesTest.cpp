// The solver's rows four at a time: every row lands in exactly one batch, a batch never holds
// two rows that move the same body, rows against still bodies come after the others, and a
// pass gives what solving the same rows one by one in the batches' order gives.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <vector>

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "platform/physics/RowBatches.h"
#include "platform/physics/SolverRows.h"

#if defined(__SSE2__)

using namespace engine::physics_detail;

namespace {

btVector3 Random(std::mt19937& rng, float w = 0.0f) {
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    btVector3 v(u(rng), u(rng), u(rng));
    v.m_floats[3] = w;
    return v;
}

struct Scene {
    static constexpr int kMoving = 30;
    btRigidBody moving{btRigidBody::btRigidBodyConstructionInfo(1.0f, nullptr, nullptr)};
    btRigidBody kinematic{btRigidBody::btRigidBodyConstructionInfo(0.0f, nullptr, nullptr)};
    btAlignedObjectArray<btSolverBody> bodies;
    btConstraintArray contacts, frictions;
    btAlignedObjectArray<int> contactOrder, frictionOrder;

    // Bodies 0..kMoving-1 move, then a fixed body (no original body) and a kinematic one.
    bool Still(int body) const { return body >= kMoving; }

    explicit Scene(unsigned seed) {
        std::mt19937 rng(seed);
        const float nan = std::numeric_limits<float>::quiet_NaN();
        bodies.resize(kMoving + 2);
        for (int i = 0; i < bodies.size(); ++i) {
            btSolverBody& b = bodies[i];
            b.m_worldTransform.setIdentity();
            // Bullet leaves the fourth floats alone; they must not leak into a row.
            b.m_deltaLinearVelocity = Still(i) ? btVector3(0, 0, 0) : Random(rng, i % 3 ? 0 : nan);
            b.m_deltaAngularVelocity = Still(i) ? btVector3(0, 0, 0) : Random(rng, nan);
            b.m_angularFactor = btVector3(1, 1, 1);
            b.m_linearFactor = btVector3(1, i % 7 ? 1.0f : 0.0f, 1);
            const float invMass = Still(i) ? 0.0f : 0.5f + std::abs(Random(rng).x());
            b.m_invMass = btVector3(invMass, invMass, invMass) * b.m_linearFactor;
            b.m_originalBody = i < kMoving ? &moving : i == kMoving ? nullptr : &kinematic;
            for (btVector3* v :
                 {&b.m_pushVelocity, &b.m_turnVelocity, &b.m_linearVelocity, &b.m_angularVelocity,
                  &b.m_externalForceImpulse, &b.m_externalTorqueImpulse}) {
                v->setZero();
            }
        }
        // Manifolds of up to four points between random pairs, a third against a still body,
        // in no particular order (the batches must sort them).
        std::uniform_int_distribution<int> pick(0, kMoving - 1), points(1, 4), still(0, 2);
        std::uniform_real_distribution<float> u(-1.0f, 1.0f);
        for (int m = 0; m < 150; ++m) {
            int a = pick(rng), b = pick(rng);
            if (still(rng) == 0) {
                b = kMoving + still(rng) % 2;
            } else if (a == b) {
                continue;
            }
            if (m % 2) {
                std::swap(a, b);
            }
            for (int p = points(rng); p > 0; --p) {
                for (btConstraintArray* pool : {&contacts, &frictions}) {
                    btSolverConstraint& c = pool->expandNonInitializing();
                    c = btSolverConstraint{};
                    c.m_solverBodyIdA = a;
                    c.m_solverBodyIdB = b;
                    c.m_contactNormal1 = Random(rng, nan);
                    c.m_contactNormal2 = -c.m_contactNormal1;
                    c.m_relpos1CrossNormal = Random(rng);
                    c.m_relpos2CrossNormal = Random(rng);
                    // Rows as Bullet makes them (a still body has no inertia to turn with),
                    // so that passes converge instead of amplifying rounding.
                    c.m_angularComponentA = c.m_relpos1CrossNormal * (Still(a) ? 0.0f : 0.7f);
                    c.m_angularComponentB = c.m_relpos2CrossNormal * (Still(b) ? 0.0f : 0.7f);
                    const btVector3 n1 = c.m_contactNormal1, n2 = c.m_contactNormal2;
                    const btScalar diagonal = n1.dot(n1 * bodies[a].m_invMass) +
                                              n2.dot(n2 * bodies[b].m_invMass) +
                                              c.m_relpos1CrossNormal.dot(c.m_angularComponentA) +
                                              c.m_relpos2CrossNormal.dot(c.m_angularComponentB);
                    c.m_jacDiagABInv = 1.0f / diagonal;
                    c.m_rhs = u(rng);
                    c.m_cfm = 0.05f * std::abs(u(rng));
                    c.m_appliedImpulse = std::abs(u(rng));
                    c.m_lowerLimit = pool == &contacts ? 0.0f : -1.0f;
                    c.m_upperLimit = pool == &contacts ? 1e10f : 1.0f;
                    c.m_friction = 0.5f;
                    c.m_frictionIndex = contacts.size() - 1;
                }
            }
        }
        // One contact that is pulling apart: its friction must rest.
        contacts[3].m_appliedImpulse = 0.0f;
        contacts[3].m_rhs = -100.0f;
        for (int i = 0; i < contacts.size(); ++i) {
            contactOrder.push_back(i);
            frictionOrder.push_back(i);
        }
    }
};

// Solves the rows one by one, in the given order, as a pass of the solver does.
btScalar SolveInOrder(Scene& s, const std::vector<int>& contacts,
                      const std::vector<int>& frictions) {
    btScalar residual = 0;
    for (int i : contacts) {
        if (i >= 0) {
            btSolverConstraint& c = s.contacts[i];
            const btScalar r =
                SolveRowLowerLimit(s.bodies[c.m_solverBodyIdA], s.bodies[c.m_solverBodyIdB], c);
            residual = btMax(residual, r * r);
        }
    }
    for (int i : frictions) {
        if (i < 0) {
            continue;
        }
        btSolverConstraint& c = s.frictions[i];
        const btScalar normal = s.contacts[c.m_frictionIndex].m_appliedImpulse;
        if (normal > 0) {
            c.m_lowerLimit = -c.m_friction * normal;
            c.m_upperLimit = c.m_friction * normal;
            const btScalar r =
                SolveRowGeneric(s.bodies[c.m_solverBodyIdA], s.bodies[c.m_solverBodyIdB], c);
            residual = btMax(residual, r * r);
        }
    }
    return residual;
}

void ExpectNear(const btVector3& expected, const btVector3& actual) {
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(expected[k], actual[k], 1e-4f * (1.0f + std::abs(expected[k])));
    }
}

}  // namespace

TEST(RowBatches, EveryRowOnceNoSharedBodyStillBodiesLast) {
    for (unsigned seed : {1u, 2u, 3u}) {
        Scene s(seed);
        RowBatches batches;
        batches.Build(s.bodies, s.contacts, s.contactOrder, s.frictions, s.frictionOrder);
        ASSERT_TRUE(batches.Active());
        for (const auto& [order, pool] : {std::pair{batches.ContactOrder(), &s.contacts},
                                          std::pair{batches.FrictionOrder(), &s.frictions}}) {
            ASSERT_EQ(order.size() % 4, 0u);
            std::multiset<int> seen;
            bool stillSeen = false;
            for (std::size_t k = 0; k < order.size(); k += 4) {
                std::set<int> moved;
                int rows = 0;
                for (int l = 0; l < 4; ++l) {
                    const int i = order[k + l];
                    if (i < 0) {
                        continue;
                    }
                    ++rows;
                    seen.insert(i);
                    const btSolverConstraint& c = (*pool)[i];
                    const bool still = s.Still(c.m_solverBodyIdA) || s.Still(c.m_solverBodyIdB);
                    EXPECT_TRUE(still || !stillSeen) << "a row between moving bodies came late";
                    stillSeen = stillSeen || still;
                    for (int body : {c.m_solverBodyIdA, c.m_solverBodyIdB}) {
                        if (!s.Still(body)) {
                            EXPECT_TRUE(moved.insert(body).second) << "body " << body << " twice";
                        }
                    }
                }
                EXPECT_GT(rows, 0);
            }
            ASSERT_EQ(static_cast<int>(seen.size()), pool->size());
            for (int i = 0; i < pool->size(); ++i) {
                EXPECT_EQ(seen.count(i), 1u) << i;
            }
        }
        batches.Finish();
        EXPECT_FALSE(batches.Active());
    }
}

TEST(RowBatches, PassesMatchTheRowsOneByOne) {
    Scene batched(5);
    Scene single(5);
    RowBatches batches;
    batches.Build(batched.bodies, batched.contacts, batched.contactOrder, batched.frictions,
                  batched.frictionOrder);
    const std::vector<int> contacts = batches.ContactOrder();
    const std::vector<int> frictions = batches.FrictionOrder();
    for (int pass = 0; pass < 3; ++pass) {
        const btScalar r0 = SolveInOrder(single, contacts, frictions);
        const btScalar r1 = batches.Solve(kContactOverRelaxation);
        EXPECT_NEAR(r0, r1, 1e-3f * (1.0f + r0));
    }
    batches.Finish();
    for (int i = 0; i < single.bodies.size(); ++i) {
        ExpectNear(single.bodies[i].m_deltaLinearVelocity, batched.bodies[i].m_deltaLinearVelocity);
        ExpectNear(single.bodies[i].m_deltaAngularVelocity,
                   batched.bodies[i].m_deltaAngularVelocity);
        if (single.Still(i)) {
            EXPECT_TRUE(batched.bodies[i].m_deltaLinearVelocity.fuzzyZero());
            EXPECT_TRUE(batched.bodies[i].m_deltaAngularVelocity.fuzzyZero());
        }
    }
    for (const auto& [a, b] : {std::pair{&single.contacts, &batched.contacts},
                               {&single.frictions, &batched.frictions}}) {
        for (int i = 0; i < a->size(); ++i) {
            EXPECT_NEAR((*a)[i].m_appliedImpulse, (*b)[i].m_appliedImpulse,
                        1e-4f * (1.0f + std::abs((*a)[i].m_appliedImpulse)))
                << i;
        }
    }
    EXPECT_EQ(batched.frictions[3].m_appliedImpulse, Scene(5).frictions[3].m_appliedImpulse);
}

#endif
