#pragma once
// The engine system that owns the Bullet world (order 100: before animation and UI). Every
// Engine makes one; Current() finds it. Each fixed step (0.02 s of scaled game time):
//   1. changes since the last step are applied: colliders and bodies that came or went,
//      transforms moved by code (teleports), scale changes, layer changes;
//   2. the tick runs as Settings().substeps Bullet steps of equal length; before each, kinematic
//      bodies are placed on their path and fast small bodies are swept (so they meet thin
//      triggers and walls they would jump over);
//   3. moving bodies write their pose into their transforms;
//   4. contact events of the tick are delivered, ordered by the instance ids of the two
//      colliders (lower first): solid contacts as OnCollisionEnter, trigger overlaps as
//      OnTriggerEnter, to every behaviour of both objects (and of the bodies' objects when a
//      collider sits on a child), enabled or not, while the receiving object is active.
//      "Enter" means the two were not touching at the end of the previous tick.
// Callbacks run after the step and may change anything; changes apply at the next step or
// query. Main thread only.
#include <glm/glm.hpp>
#include <memory>

#include "platform/app/EngineSystem.h"

namespace engine {

namespace physics_detail {
struct WorldImpl;
}

// The settings, and the pusher bench figures that chose them (bench/pusher_physics.cpp; the
// game's gravity -29.43, coins of radius 0.45 and thickness 0.2; one core, Release):
//  - substeps 2 (two 0.01 s Bullet steps per 0.02 s tick). With one, ten five-coin stacks
//    lost 15-23 of their 50 coins (off by > 0.2 or tilted > 10 degrees within 10 s) whatever
//    the margin, and 300 pushed coins sank into the table (47) or the pusher (16). With two
//    nothing toppled or sank; three settled stacks a little tighter (sink 2.3 mm against
//    3.0 mm) for a third more time per tick. With the coins' own contact points
//    (CoinContacts.h) one substep held 300 coins at 20 passes and cost a fifth less, but 1000
//    coins still sank into the table (5-31) and the pusher (10-22) at 20 to 50 passes.
//  - coins are Bullet cylinders with the margin set to 0.04 (CylinderCollider). Bullet would
//    cut it to 0.01; at two substeps every margin from 0.01 to 0.06 kept the stacks up here,
//    0.04 is the prototype's most robust choice in a moving pile.
//  - solver iterations: the game's count (6 or 4) gives BulletPasses (8 or 6), with the
//    contact rows over-relaxed (SolverRows.h; the last entry below). Before that, twice the
//    game's count: at 6 passes ~650 coins pushed coins' centres below the table top (24 over
//    500 ticks), at 12 one. With CoinContacts.h, 1000 coins sank at 8 passes (1 below the
//    table, 2 into the pusher) and at 6 (5 and 5), not at 12.
//  - sleep: the game's threshold of 1 (energy per unit mass) gives 1.41 units/s, and for a
//    coin 4.45 rad/s; 0.4 s of calm. Stacks laid on a still table sleep after 0.42 s (without
//    sleep they creep 115 mm in 10 s). Thresholds 0.25 to 4 made no difference to the stacks.
//    On a moving field hardly anything can sleep, islands or not: of 300 coins only ~80 are
//    slower than 0.1 units/s at any moment (the pusher carries or pushes the rest), of 1000
//    ~50. A stopped pusher lets all 300 sleep (0.5-0.8 ms a tick).
//  - narrow phase: CoinPairAlgorithm.h and CoinContacts.h (Bullet's GJK on every overlapping
//    coin pair was half of a tick: 3,300 pairs for 300 coins, 860 of them touching; direct
//    contact points cut a tick's work by a quarter), ContactIslands.h and DriveKinematic in
//    WorldSync.cpp (Bullet's kinematic bodies wake everything whose bounds touch them, every
//    step, moving or not).
//  - where a tick goes now (valgrind, 300 coins; 21.2 G instructions for the run against 28.6
//    with GJK): the solver 54 % (its passes 38, setting up the contacts 13), coin pairs 31 %
//    (GJK on the poses CoinContacts.h leaves to it 11), this layer's syncing and events 5 %.
//    Figures then, 3 runs at once on a loaded machine, 1000 ticks: 100 coins 0.75-1.2 ms
//    (p99 1.2-1.8), 300 coins 4.9-5.2 ms (p99 6.2-7.8), 987 coins 35 ms (p99 52-54), nothing
//    below the table, in the pusher or flung; at 1000 coins 2 of 4 other seeds saw 2 coins
//    pressed into the pusher's front top edge, a box edge under a coin that GJK holds with one
//    point a step.
//  - the solver's rows (SolverRows.h): Debian's Bullet has no SIMD on Linux, and solving one
//    row was 27 % of a tick; with four lanes, and coin pairs settled by bounding spheres first
//    (CoinPairAlgorithm.h), the run above takes 19.1 G instructions against 21.5 G (the rows
//    3.5 against 5.7). Interleaved with the build before on the same core of a noisy VM
//    (several runs at once): 300 coins 10.8 ms against 12.1 (12 pairs of 500 ticks, ratio
//    0.91, 0.68-1.24 a pair; p99 14.9 against 19.0), 1000 coins 0.91 (7 pairs of 200 ticks
//    on three seeds, 0.76-1.06 a pair). Stacks the same to the tenth of a millimetre. Solver mode
//    flags (friction direction caching, two friction directions, interleaving, cache friendly),
//    split impulse off, full warm starting and Bullet's NNCG solver (6 to 12 passes) were within
//    the noise or slower; caching with velocity-independent friction directions pressed a coin into
//    the pusher at 300 coins.
//    At 1000 coins, 1000 ticks, the counters of sunk, pressed and flung coins are chaotic with
//    the seed, before and after: 14 seeds saw 13 such coins in 6 runs before, 15 in 8 after.
//  - per pair and per manifold: at 1000 coins four of five pairs Bullet hands over are coins
//    apart by their bounding spheres, so the near callback settles those before Bullet wraps
//    them (CoinPairAlgorithm::NearCallback), and the tick's touching pairs sit in a hash set
//    (PairSet.h) instead of a sorted list searched for every manifold. The simulation is the
//    same to the bit (every counter of the bench unchanged); interleaved on one core of a
//    noisy VM, 300 coins 4.19-4.40 ms against 4.35-4.69 (ratio about 0.95), 1000 coins 27.1-27.3
//    against 30.1-30.6 (about 0.90). A falling coin's sweep now skips the solids on its way (it
//    only reports triggers): another 3 % at 1000 coins, where it rains. Broadphase settings
//    (deferred collide, velocity prediction, the tree's margin 0 to 0.05) and trying a coin's other
//    axes before GJK were within the noise or made piles sink.
//  - the order of the solver's rows (SolverRows.h): at 1000 coins the coins under the heap the
//    pusher carries were pressed 6-13 cm into its top while holding four contact points each
//    (a solver limit, not a missed contact). Solving the contacts with the table, walls and
//    pusher last in each pass: 25 seeds, 23 coins sunk, pressed in or flung in 16 runs before,
//    4 in 3 runs after, at the same cost (300 coins 1.01 of the time before, 1000 coins 0.97).
//    Rows ordered by height from the top down did as well (2 in 12 seeds) but cost a tenth to a
//    quarter more (rows out of memory order); bottom up sank coins into the table in every
//    run. No order let 8 passes hold 1000 coins (the one kept: 26 coins in 12 seeds). The
//    passes call the rows directly instead of through Bullet's function pointers: the same
//    result to the bit, 300 coins 0.97-0.98 of the time.
//  - the pair loop (PairDispatcher.h) fetches the coming pairs' proxies and objects while the
//    near callback works on the current one: the same result to the bit; at 1000 coins, where
//    the pairs no longer fit in the cache, 0.92 of the time, at 300 the same.
//  - rims (AddRimContact in CoinContacts.h): the poses GJK still had were mostly a coin's rim
//    against another coin's rim, face or side beyond an edge, or a box's edge. Their closest
//    points come from the rim now, checked to be the two cores' extremes along the normal
//    (four of five of GJK's pairs at 300 coins; the rest stay GJK's). Bullet's GJK stops short
//    on these curved shapes (against the direct answer its distance was up to 7 mm long), so
//    contacts now start where the shapes meet. 300 coins take 0.91 of the instructions,
//    interleaved on one core 3.85 ms against 4.06 and 4.08 against 4.33 (0.94-0.95); 1000 coins
//    21.3 against 24.2 and 21.4 against 22.6 (0.88-0.95).
//    Faults at 1000 coins, 1000 ticks: about one run in four sees a coin or two pressed into
//    the pusher or flung, before and after (11 of 49 seeds before, 14 of 53 after); none at 300
//    coins or in the stacks. Bullet's other GJK (the GJK-EPA solver's distance, a looser tolerance)
//    took 17 % fewer instructions at 1000 coins but pressed coins into the pusher in 4 of 7
//    runs (1 before), and was no faster on the clock.
//  - the rows' clamps are selects instead of branches (SolverRows.cpp): the same result to the
//    bit, 1000 coins 0.97 of the time interleaved.
//  - the broadphase (FieldBroadphase.h): sweep and prune instead of Bullet's two trees, which
//    found a body's every pair again each time it left its padded bounds. 1000 coins 0.90 of
//    the time interleaved (18.1 ms against 20.0), 300 coins 0.98; 5,000 pairs a tick at 1000
//    coins instead of 5,300 (exact bounds, not padded ones). Faults the same: 11 of 42 seeds at
//    1000 coins (a coin or two each), none at 100 or 300 coins, stacks as before.
//  - over-relaxed contact rows (kContactOverRelaxation, SolverRows.h) and 8 passes instead of
//    12: 1000 coins 14.9 ms against 18.3 interleaved (0.81), 300 coins 0.93; faults at 1000
//    coins in 7 of 42 seeds (11 of 42 at 12 passes without); stacks of five stand, sink 2.7 mm
//    and drift 10.5 mm (2.3 and 5.9 before), all asleep after 0.42 s. 10 passes did no better
//    against the faults (6 of 42), 12 with over-relaxation neither (6 of 42).
//    Most "flung" coins of those runs were falling past the table's side edge (the bench now
//    counts only their speed across there). Counted so, 1000 coins on seeds 1-42: coins pressed
//    into the pusher in 3 runs (a coin each), nothing below the table or flung; the build
//    before the broadphase and over-relaxation: 10 runs (11 coins). The rest is a heap 4-5 deep
//    on the moving shelf: coins near its front edge held 3-15 cm deep under the coins above.
//    Tried against it and dropped: a lower split-impulse threshold (-0.02 to -0.005: coins
//    pressed in at every seed), a higher one (-0.08), Baumgarte 0.3 and 0.4, the face's edges
//    cutting a coin that lies over a box's edge (the same rate).
//  - tried and dropped: the rows regrouped into waves that share no body (the same result to
//    the bit, so the rows were not waiting on each other: no faster); three fixed rim points
//    for a flat coin instead of four (no faster); one substep (1000 coins: 50-60 coins sank
//    into the table and as many into the pusher, at 6 to 10 iterations); the broadphase tree's
//    margin at 0.1 or 0.2 (0.93 of the instructions at 0.2, from fewer tree updates, but more
//    pairs: 1000 coins 23.1 and 24.2 ms against 22.3).
//  - contact rows built by our own code (ContactRows.cpp, SplitRows.cpp): Bullet's rows to the
//    bit for the game's manifolds (one velocity-dependent friction direction, no rolling,
//    anisotropic or per-point softness; any other manifold stays Bullet's, in place), and the
//    split-impulse passes over only the rows with a penetration target. The full hour prints
//    main's game summary; the gate's counts are main's. Heavy field, 120 s (valgrind): 36.9 G
//    instructions against 41.5 G; the contact setup 4.3 G against Bullet's 8.1 G (585
//    instructions a point against 1,100; 7.35 M points), the push passes 0.19 G against 1.0 G.
//    Interleaved on one core of a loaded VM: heavy field 4.57 s against 4.86 (4 pairs), 4.50
//    against 5.00 (3 pairs), 6 more pairs 0.76-1.46 of main's time (median 0.93); the full hour,
//    4 pairs, 0.84, 0.80, 0.97 and 1.00 of main's time (main itself took 78 to 113 s). Tried and
//    dropped: four points a lane across manifolds (a manifold has 1.7 points): 713 instructions
//    a point against 585, and more of the run's time (9.2 % against 7.9 %).
//  - the pair work (CoinPairAlgorithm.cpp), the same result to the bit (the full hour prints
//    main's game summary; figures against main before the contact rows): a kept pair whose
//    refreshed points hold it within 2 cm skips the apart tests (half the coin pairs of a pile),
//    the points are refreshed inline (Bullet's steps) and a wrapped coin pair's algorithm is called
//    directly. Instructions (valgrind; the machine has no counters): heavy field 120 s 39.85 G
//    against 41.56 (0.96), the hour's first 600 s 84.2 G against 88.8 (0.95). Wall time,
//    interleaved on one core of a loaded machine: the full hour 116.2 s against 115.3 and 109.2
//    against 109.3 (no change the clock shows); the heavy field, 6 pairs on each of two cores, 0.88
//    and 0.99 of the time. With the contact rows: heavy field 35.2 G against 36.9 (0.95); the
//    full hour, 4 pairs on two cores, 0.67, 0.91, 1.10 and 0.93 of main's time (main 75-108 s:
//    the machine's load moved more than the change). Tried and dropped: the tick's second substep
//    only refreshing the kept points of slow touching pairs (relative speed at every point x
//    substep below a limit; the rest, and every pair not touching yet, got the full test). At 5 mm
//    1000 coins had faults in 10 of 24 runs (15 coins) against 2 of 24 (2) on main; at 2 mm in 4 of
//    24 (4), coin on coin only at 2 mm 4 of 24 (4), stacks drifting 10.7 mm against 10.5; 100 and
//    300 coins clean throughout. It bought little: in that substep half the touching coin pairs
//    moved under 0.5 mm and three in four under 2 mm, which the keep rule above already refreshes
//    (300 coins: 0.976 of main's instructions against 0.989 without it). Prefetching the coming
//    pairs' manifolds in the pair loop: no faster (heavy field 60 s, 4 interleaved runs).
//  - the passes four rows at a time (RowBatches.h): once a solve the rows go into batches of
//    four that share no moving body, each body meeting its rows in Bullet's order, and a batch
//    is solved a row per SSE2 lane. The same result to the bit: every counter of the pusher
//    bench's gate as main's (1000 coins 2 runs of 24 with a coin pressed in, 100 and 300 coins
//    none, stacks drift 10.5 mm, sink 2.7, asleep after 0.42 s), the hour's summary the same.
//    Batches 98 % full. Heavy field, 120 s (valgrind): 33.8 G instructions against 36.9 (the
//    passes 6.3 G plus 2.6 G to group the rows, against 12.0; before our own contact rows
//    38.4 against 41.5). Interleaved on one core of a loaded VM: heavy field 0.83-0.88 of
//    main's time (3 pairs; before our own contact rows 0.91 over 23 runs, 5.1-11.6 s), the
//    full hour 93.0 s against 99.6 (3 pairs, 0.90-0.98 a pair; before our own contact rows
//    94.8 against 103.2, 6 pairs, 0.80-1.12).
//    Rows against still bodies in batches of their own (no still side to multiply) cut the
//    passes by 6 %, but the grouping grew as much: dropped.
//  - the work around the solver and the narrow phase, the same simulation to the bit (the game
//    hour prints the same summary; figures against main before the contact rows and the pair
//    work; FieldDynamicsWorldTest steps a pile against Bullet's own
//    passes): FieldDynamicsWorld.h skips the predicted poses of sleepers, tests continuous
//    collision's threshold on the centre alone, and computes predictions, damping (the power
//    kept) and box and cylinder bounds in line; FieldBroadphase leaves a box that did not move
//    alone; handles resolve inline, a transform keeps its inverse, the write-back sets a pose
//    in one change; Release builds use link-time optimisation and -fno-plt. Instructions
//    (valgrind), heavy field of 140 coins for 120 s: 40.17 G against 41.56 (0.967); link-time
//    optimisation alone 41.47, the world's passes 40.58, handles and transforms 40.17. The
//    game hour: 678.0 G against 708.0 (0.958). Time on one core of a machine loaded past its
//    core count (load 4-23 on 15): heavy field CPU time 5.16 s against 5.30 (median of 6
//    interleaved pairs; single pairs 0.69-1.48 of each other), the hour in 4 pairs 92.6, 105.8,
//    132.5 and 222 s against 101.3, 137.2, 111.4 and 103: within the noise. The pusher bench's
//    counters are unchanged on every seed.
//  - the batched passes (RowBatches.cpp), the same result to the bit (the hour prints main's
//    summary, the gate's counters are main's): where the machine has AVX (asked when the game
//    runs; the SSE2 and plain paths stay), a body's linear and angular velocity change load,
//    multiply and store as one 256-bit vector, with the SSE2 pass's products and sums in its
//    order; a row joins a batch two or more after its bodies' last one (kGap), so that a batch
//    need not wait on the one just before (a pile's rows come a manifold at a time, each point
//    on the same two bodies); the grouping is cheaper in small ways. Heavy field 30 s
//    (valgrind): 8.64 G instructions against 9.53 (the passes 1.17 against 1.98, the grouping
//    and finish 0.78 against 0.84). bench_row_passes (1010 rows, 8 passes, one loaded core):
//    grouping and passes 62.8 us against 71.3 with SSE2 and the old grouping (AVX alone 67.4,
//    the gap alone 69.2). The machine was loaded past its cores (load 30 on 15), so the game's
//    clock only hints: heavy field, 6 pairs in one build, 0.86-1.16 of the old passes' time
//    (median 0.955); the full hour against main, 3 pairs: 0.91, 1.00 and 0.83 of its time (66-76
//    s against 74-80). Dropped: AVX loads of the velocities with SSE2 stores (a 256-bit load over
//    two 128-bit stores misses store forwarding: passes 30 % slower); reusing the last solve's
//    batches: in 30 s of the heavy field only 5.6 % of 4.69 M rows began a solve the same (same
//    bodies in the same order) as one of the last six, and 1,584 of 8,892 solves matched whole
//    (small islands).
//  - the pair loop again, the same simulation to the bit (valgrind, heavy field 30 s: 9.31 G
//    instructions against main's 9.53): the near callback is called directly, tests activity
//    in line and keeps the coin shapes' sphere radii for the pass (the radius was a tenth of
//    the callback); the algorithm skips the sphere test the callback just made; own-axis
//    extents come with DescribeSolid; the relative pose, the turned angle, RefreshPoints'
//    moved points and CoinPointResult's local points use SSE2 lanes in Bullet's order
//    (PoseLanes.h); coin points go into the manifold through Bullet's steps compiled here
//    (CoinPointResult.h: 208 instructions a point against 500); the loop fetches all of a
//    coming pair's algorithm (perf: half of the algorithm's samples waited on its second and
//    third cache lines). Tried and dropped: each body described once a pass (SolidViews:
//    the lookups cost what DescribeSolid did, 9.52 G); RefreshPoints refreshing and dropping
//    in one loop (47 M more instructions); the touching-pair set's stamps apart from its keys
//    (a found key then costs two cache lines instead of one).
//  - the solve's setup (ContactRows.cpp), the same rows and solver bodies to the bit
//    (ContactRowsTest compares every field with Bullet's; the hour prints main's summary, the
//    gate's counters are main's): the rows' sums of products four at a time, the rows written in
//    place, the solve's settings read once, our own solver bodies (Bullet's values without its
//    zero-filled copies), and the point loop in the three-operand encoding where the processor
//    has it (chosen at run time). Heavy field, 30 s (valgrind): 9.29 G instructions against
//    9.53 G; the contact setup 1.11 G against 1.31 G (473 instructions a point against 557),
//    the solver bodies 0.04 G against 0.07 G; simulated caches and branches the same. The clock
//    shows little: the full hour in interleaved pairs on a loaded machine 0.95, 0.96 and 1.04 of
//    main's time (main 71-74 s). The point loop waits on its chain (the friction direction's
//    square root and division, then its row) more than on its instruction count: a first version
//    with one division for both rows' diagonals (the normal row waiting for that chain) and the
//    rows' vectors stored with whatever their fourth float held came out 0.98-1.08 of main's
//    time in the hour (5 pairs): dropped for the rows' own divisions and zeroed fourth floats.
//  - islands (ContactIslands.cpp, IslandSort.h), the same simulation to the bit: Bullet's island
//    passes are ours for a world without joints, and its two unstable quicksorts (manifolds by
//    island, the union find's elements) run step for step on ids stored beside each item, a run
//    of one island taking its kept order (it depends on the run's length only) instead of
//    comparisons; both tested against Bullet's sorts, the island solve against Bullet's passes.
//    Also: the touching count from the contact collection, one set lookup fewer for a pair that
//    touched last tick, a moved body's pose and inertia and the ray tree's usual update (a box
//    inside its leaf) in line. Heavy field 30 s (valgrind): 9.21 G instructions against 9.53 G
//    (0.966); Bullet's manifold sort was 0.27 G, ours 0.08 G. Found on the way: a sleeper's
//    skipped prediction was read when Bullet updates every object's bounds (not the game's
//    setting); the skip is now for that setting only.
struct PhysicsSettings {
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    float bounceThreshold = 2.0f;   // relative speed below which contacts do not bounce
    float sleepThreshold = 0.005f;  // kinetic energy per unit mass below which bodies may sleep
    float sleepDelay = 0.4f;        // seconds a body must stay calm before it sleeps
    int solverIterations = 6;       // as the game counts them (see above)
    int substeps = 2;               // Bullet steps per tick
};

struct PhysicsStepStats {
    int bodies = 0;       // rigid bodies in the world
    int awakeBodies = 0;  // dynamic bodies not asleep after the step
    int manifolds = 0;    // pairs Bullet runs narrow-phase tests on (bounds overlap)
    int touching = 0;     // of those, pairs with contact points
    int sweeps = 0;       // fast-body sweep tests run in the tick
    int events = 0;       // contact events delivered
};

class PhysicsWorld : public EngineSystem {
public:
    static constexpr int kSystemOrder = 100;
    // Bullet solver passes for the game's iteration count: four for every three, rounded up
    // (6 -> 8, 4 -> 6); see above.
    static constexpr int BulletPasses(int iterations) { return (iterations * 4 + 2) / 3; }

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world of the running engine; nullptr without one.
    static PhysicsWorld* Current() { return s_Current; }

    void FixedStep(float dt) override;
    void Shutdown() override;

    const PhysicsSettings& Settings() const { return m_Settings; }
    void SetSettings(const PhysicsSettings& settings);
    const PhysicsStepStats& LastStepStats() const { return m_Stats; }
    double SimulationTime() const { return m_SimTime; }

    physics_detail::WorldImpl& Impl() { return *m_Impl; }

private:
    void ApplySettings();

    static inline PhysicsWorld* s_Current = nullptr;
    PhysicsSettings m_Settings;
    PhysicsStepStats m_Stats;
    double m_SimTime = 0.0;
    std::unique_ptr<physics_detail::WorldImpl> m_Impl;
};

}  // namespace engine
