// The solver's batched passes (RowBatches.h) on a pile the size of the heavy field's island:
// 140 coins, 310 manifolds of 1.7 points (a third against still bodies), 8 passes a solve.
// Group: grouping the rows and giving the impulses back; Solve: that and the passes. Each runs
// with the four-float passes (0) and, where the machine has AVX, the AVX ones (1).
#include <benchmark/benchmark.h>

#include <random>

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "platform/physics/RowBatches.h"
#include "platform/physics/SolverRows.h"

#if defined(__SSE2__)

using namespace engine::physics_detail;

namespace {

constexpr int kMoving = 140;
constexpr int kManifolds = 310;
constexpr int kPasses = 8;

btVector3 Random(std::mt19937& rng) {
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    return btVector3(u(rng), u(rng), u(rng));
}

// The solver bodies keep a pointer to `moving`, so a Pile has to stay where it was built: a copy
// would still point into the old one. One rigid body serves all the moving solver bodies, since
// their masses and factors are set on the solver bodies themselves.
struct Pile {
    btRigidBody moving{btRigidBody::btRigidBodyConstructionInfo(1.0f, nullptr, nullptr)};
    btAlignedObjectArray<btSolverBody> bodies;
    btConstraintArray contacts, frictions;
    btAlignedObjectArray<int> contactOrder, frictionOrder;

    Pile() {
        // The seed is fixed, so each benchmark and each argument measures the same rows.
        std::mt19937 rng(7);
        bodies.resize(kMoving + 1);  // the last is the fixed body
        for (int i = 0; i < bodies.size(); ++i) {
            btSolverBody& b = bodies[i];
            b.m_worldTransform.setIdentity();
            b.m_deltaLinearVelocity.setZero();
            b.m_deltaAngularVelocity.setZero();
            b.m_angularFactor = btVector3(1, 1, 1);
            b.m_linearFactor = btVector3(1, 1, 1);
            const float invMass = i < kMoving ? 1.0f : 0.0f;
            b.m_invMass = btVector3(invMass, invMass, invMass);
            b.m_originalBody = i < kMoving ? &moving : nullptr;
        }
        std::uniform_int_distribution<int> pick(0, kMoving - 1), still(0, 2);
        std::uniform_real_distribution<float> u(-1.0f, 1.0f);
        // Contacts between coins first, those against the fixed body last, as the solver has them.
        for (int fixed = 0; fixed < 2; ++fixed) {
            for (int m = 0; m < kManifolds; ++m) {
                // Both rounds draw afresh with a one in three chance of zero. The first keeps the
                // non-zero draws and the second the zeros, so the total is near kManifolds, not
                // exactly it.
                if ((still(rng) == 0) != (fixed == 1)) {
                    continue;
                }
                const int a = pick(rng);
                // The offset from `a` runs from 1 to kMoving - 1, so a coin is never paired with
                // itself: a = 139 and a pick of 138 give (139 + 1 + 138) % 140 = 138.
                const int b = fixed ? kMoving : (a + 1 + pick(rng) % (kMoving - 1)) % kMoving;
                // Seven manifolds in ten get two points and three get one: (7 * 2 + 3) / 10 = 1.7.
                for (int p = m % 10 < 7 ? 2 : 1; p > 0; --p) {
                    for (btConstraintArray* pool : {&contacts, &frictions}) {
                        // The new element's memory is not initialized, so the assignment below
                        // must clear the fields that are not set here.
                        btSolverConstraint& c = pool->expandNonInitializing();
                        c = btSolverConstraint{};
                        c.m_solverBodyIdA = a;
                        c.m_solverBodyIdB = b;
                        c.m_contactNormal1 = Random(rng).normalized();
                        c.m_contactNormal2 = -c.m_contactNormal1;
                        c.m_relpos1CrossNormal = Random(rng) * 0.45f;
                        c.m_relpos2CrossNormal = Random(rng) * 0.45f;
                        c.m_angularComponentA = c.m_relpos1CrossNormal * 0.7f;
                        c.m_angularComponentB = c.m_relpos2CrossNormal * (fixed ? 0.0f : 0.7f);
                        // The inverse masses along the unit normal (1 + 1, or 1 + 0 against the
                        // fixed body) plus the angular terms. Those are squares times 0.7 or zero,
                        // so the divisor is never below 1.
                        const btScalar diagonal =
                            (fixed ? 1.0f : 2.0f) +
                            c.m_relpos1CrossNormal.dot(c.m_angularComponentA) +
                            c.m_relpos2CrossNormal.dot(c.m_angularComponentB);
                        c.m_jacDiagABInv = 1.0f / diagonal;
                        c.m_rhs = u(rng);
                        c.m_cfm = 0.01f;
                        c.m_appliedImpulse = 0.0f;
                        c.m_lowerLimit = 0.0f;
                        c.m_friction = 0.5f;
                        // `contacts` is filled before `frictions`, so for both rows of a point
                        // this is the index of its contact row.
                        c.m_frictionIndex = contacts.size() - 1;
                    }
                }
            }
        }
        // Each point added one row to each pool, so one count serves both orders.
        for (int i = 0; i < contacts.size(); ++i) {
            contactOrder.push_back(i);
            frictionOrder.push_back(i);
        }
    }

    // Every solve starts from the same rows and bodies.
    void Reset() {
        // Run calls this inside the timed loop, so its cost is in both benchmarks alike.
        for (int i = 0; i < bodies.size(); ++i) {
            bodies[i].m_deltaLinearVelocity.setZero();
            bodies[i].m_deltaAngularVelocity.setZero();
        }
        for (btConstraintArray* pool : {&contacts, &frictions}) {
            for (int i = 0; i < pool->size(); ++i) {
                (*pool)[i].m_appliedImpulse = 0.0f;
            }
        }
    }
};

void Run(benchmark::State& state, bool passes) {
    const bool avx = state.range(0) != 0;
    if (avx && !RowBatches::AvxAvailable()) {
        state.SkipWithError("no AVX here");
        return;
    }
    Pile pile;
    RowBatches batches;
    batches.UseAvx(avx);
    float residual = 0.0f;
    for (auto _ : state) {
        pile.Reset();
        batches.Build(pile.bodies, pile.contacts, pile.contactOrder, pile.frictions,
                      pile.frictionOrder);
        // Without `passes` no Solve runs, so the two benchmarks differ by just these passes.
        for (int pass = 0; passes && pass < kPasses; ++pass) {
            residual += batches.Solve(kContactOverRelaxation);
        }
        batches.Finish();
    }
    // Using the sum keeps the compiler from dropping the work behind it.
    benchmark::DoNotOptimize(residual);
    state.counters["rows"] = pile.contacts.size() + pile.frictions.size();
}

void BM_RowBatchesGroup(benchmark::State& state) {
    Run(state, false);
}
void BM_RowBatchesSolve(benchmark::State& state) {
    Run(state, true);
}

}  // namespace

BENCHMARK(BM_RowBatchesGroup)->Arg(0)->Arg(1);
BENCHMARK(BM_RowBatchesSolve)->Arg(0)->Arg(1);

#endif

// Outside the SSE2 condition, so a build without it still has a main, with no benchmarks
// registered.
BENCHMARK_MAIN();
