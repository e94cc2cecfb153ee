// The solver's rows four at a time: every row lands in exactly one batch, a batch never holds
// two rows that move the same body, every body meets its rows in the solver's order, and so a
// pass gives what the solver's pass over the rows one by one gives, to the bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "platform/physics/RowBatches.h"
#include "platform/physics/SolverRows.h"

#if defined(__SSE2__)

using namespace engine::physics_detail;

namespace {

// Compares the batched solver passes with a plain loop over the same rows. Scene builds random
// bodies, contact rows and friction rows from a seed, and SolveInOrder is the reference that
// solves them one at a time. The first test inspects only the layout that Build produces. The
// second runs both solvers on two scenes of equal seed, pass by pass, and demands identical
// residuals, velocities and impulses.
btVector3 Random(std::mt19937& rng, float w = 0.0f) {
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    btVector3 v(u(rng), u(rng), u(rng));
    // The fourth float takes no part in the vector's value; callers put NaN there so that a
    // calculation which picks it up by mistake shows.
    v.m_floats[3] = w;
    return v;
}

// The same seed gives the same scene, which the comparison test depends on. The solver bodies
// point at the two rigid bodies held here, so a copied Scene would still point into the old one.
struct Scene {
    // Also the index of the first still body: 30 is the fixed one, 31 the kinematic one.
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
            // Bodies 0, 7, 14 and so on cannot move along y. Their inverse mass below is then zero
            // on that axis, so the three axes must be handled separately.
            b.m_linearFactor = btVector3(1, i % 7 ? 1.0f : 0.0f, 1);
            const float invMass = Still(i) ? 0.0f : 0.5f + std::abs(Random(rng).x());
            b.m_invMass = btVector3(invMass, invMass, invMass) * b.m_linearFactor;
            // The three kinds a solver body can be here: a moving one, a fixed one without an
            // original, and a kinematic one whose original has zero mass.
            b.m_originalBody = i < kMoving ? &moving : i == kMoving ? nullptr : &kinematic;
            for (btVector3* v :
                 {&b.m_pushVelocity, &b.m_turnVelocity, &b.m_linearVelocity, &b.m_angularVelocity,
                  &b.m_externalForceImpulse, &b.m_externalTorqueImpulse}) {
                v->setZero();
            }
        }
        // Manifolds of up to four points between random pairs, a third against a still body.
        std::uniform_int_distribution<int> pick(0, kMoving - 1), points(1, 4), still(0, 2);
        std::uniform_real_distribution<float> u(-1.0f, 1.0f);
        for (int m = 0; m < 150; ++m) {
            int a = pick(rng), b = pick(rng);
            if (still(rng) == 0) {
                // The second draw of 0, 1 or 2 gives body 30, 31 or 30, so the fixed body turns up
                // twice as often as the kinematic one.
                b = kMoving + still(rng) % 2;
            } else if (a == b) {
                // A body cannot touch itself, so this manifold is dropped and the scene may have
                // fewer than 150.
                continue;
            }
            // Swapping every other pair puts still bodies on side A as well as side B.
            if (m % 2) {
                std::swap(a, b);
            }
            for (int p = points(rng); p > 0; --p) {
                // Each point adds one contact and then one friction row, so the pools stay the
                // same length and friction row i belongs to contact i.
                for (btConstraintArray* pool : {&contacts, &frictions}) {
                    btSolverConstraint& c = pool->expandNonInitializing();
                    // The new element's memory is not initialized, so the row is reset before its
                    // fields are filled in.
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
                    // How strongly a unit impulse along the row changes its relative velocity,
                    // summed over both bodies' linear and angular parts. At least one body of a
                    // pair moves, so the sum does not vanish through two still bodies.
                    const btScalar diagonal = n1.dot(n1 * bodies[a].m_invMass) +
                                              n2.dot(n2 * bodies[b].m_invMass) +
                                              c.m_relpos1CrossNormal.dot(c.m_angularComponentA) +
                                              c.m_relpos2CrossNormal.dot(c.m_angularComponentB);
                    c.m_jacDiagABInv = 1.0f / diagonal;
                    c.m_rhs = u(rng);
                    c.m_cfm = 0.05f * std::abs(u(rng));
                    c.m_appliedImpulse = std::abs(u(rng));
                    // A contact can push but not pull, so its impulse starts at 0 and is
                    // practically unbounded above. The friction limits are placeholders that
                    // SolveInOrder replaces with ones taken from the contact's impulse.
                    c.m_lowerLimit = pool == &contacts ? 0.0f : -1.0f;
                    c.m_upperLimit = pool == &contacts ? 1e10f : 1.0f;
                    c.m_friction = 0.5f;
                    // The contact was added just before its friction row, so the last index is
                    // right for both.
                    c.m_frictionIndex = contacts.size() - 1;
                }
            }
        }
        // One contact that is pulling apart: its friction must rest.
        contacts[3].m_appliedImpulse = 0.0f;
        // So negative a target holds the impulse at its lower limit of 0. Friction row 3 is then
        // skipped and keeps its starting impulse, which the comparison test checks at the end.
        contacts[3].m_rhs = -100.0f;
        // The solver's order need not be the pools'.
        std::vector<int> order(contacts.size());
        // The two lists are shuffled separately, so the friction order does not follow the contact
        // order.
        for (btAlignedObjectArray<int>* list : {&contactOrder, &frictionOrder}) {
            std::iota(order.begin(), order.end(), 0);
            std::shuffle(order.begin(), order.end(), rng);
            for (int i : order) {
                list->push_back(i);
            }
        }
    }
};

// Solves the rows one by one, in the given order, as a pass of the solver does.
btScalar SolveInOrder(Scene& s, const std::vector<int>& contacts,
                      const std::vector<int>& frictions) {
    btScalar residual = 0;
    for (int i : contacts) {
        // A negative index stands for an empty lane and is passed over.
        if (i >= 0) {
            btSolverConstraint& c = s.contacts[i];
            const btScalar r =
                SolveRowLowerLimit(s.bodies[c.m_solverBodyIdA], s.bodies[c.m_solverBodyIdB], c);
            // The residual of a pass is its largest squared row result, not a sum.
            residual = btMax(residual, r * r);
        }
    }
    for (int i : frictions) {
        if (i < 0) {
            continue;
        }
        btSolverConstraint& c = s.frictions[i];
        // The contacts have already been solved in this pass, so this is their newest impulse.
        const btScalar normal = s.contacts[c.m_frictionIndex].m_appliedImpulse;
        if (normal > 0) {
            // With friction 0.5, a normal impulse of 2 allows friction from -1 to 1. At zero
            // normal impulse the row is left untouched, its limits and impulse included.
            c.m_lowerLimit = -c.m_friction * normal;
            c.m_upperLimit = c.m_friction * normal;
            const btScalar r =
                SolveRowGeneric(s.bodies[c.m_solverBodyIdA], s.bodies[c.m_solverBodyIdB], c);
            residual = btMax(residual, r * r);
        }
    }
    return residual;
}

}  // namespace

TEST(RowBatches, EveryRowOnceNoSharedBodyEachBodyInOrder) {
    for (unsigned seed : {1u, 2u, 3u}) {
        Scene s(seed);
        RowBatches batches;
        batches.Build(s.bodies, s.contacts, s.contactOrder, s.frictions, s.frictionOrder);
        ASSERT_TRUE(batches.Active());
        int lanes = 0, rows = 0;
        for (const auto& [order, pool, solverOrder] :
             {std::tuple{batches.ContactOrder(), &s.contacts, &s.contactOrder},
              std::tuple{batches.FrictionOrder(), &s.frictions, &s.frictionOrder}}) {
            // The order is a flat list with four lanes to a batch; negative entries fill the
            // unused ones.
            ASSERT_EQ(order.size() % 4, 0u);
            std::vector<int> place(pool->size());
            for (int k = 0; k < solverOrder->size(); ++k) {
                // Inverts the solver's order: for 2, 0, 1 row 2 gets place 0, row 0 place 1 and
                // row 1 place 2.
                place[(*solverOrder)[k]] = k;
            }
            // A multiset keeps repeats, so a row placed twice is noticed.
            std::multiset<int> seen;
            std::vector<int> last(s.bodies.size(), -1);  // a body's latest row so far
            for (std::size_t k = 0; k < order.size(); k += 4) {
                std::set<int> moved;
                int inBatch = 0;
                for (int l = 0; l < 4; ++l) {
                    const int i = order[k + l];
                    ++lanes;
                    if (i < 0) {
                        continue;
                    }
                    ++inBatch;
                    seen.insert(i);
                    const btSolverConstraint& c = (*pool)[i];
                    for (int body : {c.m_solverBodyIdA, c.m_solverBodyIdB}) {
                        // Still bodies may be shared within a batch and met in any order, because
                        // solving a row does not change their velocity.
                        if (!s.Still(body)) {
                            EXPECT_TRUE(moved.insert(body).second) << "body " << body << " twice";
                            // Places must rise strictly along the batches for each moving body.
                            // Rows without a common moving body may change order freely, since
                            // neither affects the other.
                            EXPECT_LT(last[body], place[i]) << "body " << body << " out of order";
                            last[body] = place[i];
                        }
                    }
                }
                EXPECT_GT(inBatch, 0);
                rows += inBatch;
            }
            ASSERT_EQ(static_cast<int>(seen.size()), pool->size());
            for (int i = 0; i < pool->size(); ++i) {
                EXPECT_EQ(seen.count(i), 1u) << i;
            }
        }
        // Batches mostly full, or nothing was gained.
        EXPECT_GT(rows, lanes * 3 / 4);
        // Finish ends the use of the batches, and Active must say so.
        batches.Finish();
        EXPECT_FALSE(batches.Active());
    }
}

// Both the four-float passes and the AVX ones (where the machine has AVX).
class RowBatchesPasses : public ::testing::TestWithParam<bool> {};

// Exact equality is asked for, not closeness: rows that share no moving body can be solved side by
// side without changing a single rounding.
TEST_P(RowBatchesPasses, MatchTheRowsOneByOneToTheBit) {
    if (GetParam() && !RowBatches::AvxAvailable()) {
        GTEST_SKIP() << "no AVX here";
    }
    Scene batched(5);
    Scene single(5);
    RowBatches batches;
    // The choice of path is made before Build.
    batches.UseAvx(GetParam());
    ASSERT_EQ(batches.UsesAvx(), GetParam());
    batches.Build(batched.bodies, batched.contacts, batched.contactOrder, batched.frictions,
                  batched.frictionOrder);
    // Bullet's pass: the contacts, then the friction rows, each in the solver's order.
    std::vector<int> contacts, frictions;
    for (int i = 0; i < single.contacts.size(); ++i) {
        contacts.push_back(single.contactOrder[i]);
        frictions.push_back(single.frictionOrder[i]);
    }
    // Later passes start from the impulses and velocities of earlier ones, so a small difference
    // would carry on and grow visible.
    for (int pass = 0; pass < 3; ++pass) {
        EXPECT_EQ(SolveInOrder(single, contacts, frictions), batches.Solve(kContactOverRelaxation));
    }
    // The batched bodies are read only after Finish.
    batches.Finish();
    for (int i = 0; i < single.bodies.size(); ++i) {
        // Three floats only: the fourth may be NaN, which does not equal even itself.
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(single.bodies[i].m_deltaLinearVelocity[k],
                      batched.bodies[i].m_deltaLinearVelocity[k]);
            EXPECT_EQ(single.bodies[i].m_deltaAngularVelocity[k],
                      batched.bodies[i].m_deltaAngularVelocity[k]);
        }
        if (single.Still(i)) {
            EXPECT_TRUE(batched.bodies[i].m_deltaLinearVelocity.isZero());
            EXPECT_TRUE(batched.bodies[i].m_deltaAngularVelocity.isZero());
        }
    }
    for (const auto& [a, b] : {std::pair{&single.contacts, &batched.contacts},
                               {&single.frictions, &batched.frictions}}) {
        for (int i = 0; i < a->size(); ++i) {
            EXPECT_EQ((*a)[i].m_appliedImpulse, (*b)[i].m_appliedImpulse) << i;
        }
    }
    // A fresh scene of the same seed supplies the starting impulse of the friction row whose
    // contact pulls apart.
    EXPECT_EQ(batched.frictions[3].m_appliedImpulse, Scene(5).frictions[3].m_appliedImpulse);
}

INSTANTIATE_TEST_SUITE_P(RowBatches, RowBatchesPasses, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // Readable suffixes, so a failure tells which of the two paths it
                             // came from.
                             return info.param ? std::string("Avx") : std::string("Sse2");
                         });

#endif
