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
//    3.0 mm) for a third more time per tick.
//  - coins are Bullet cylinders with the margin set to 0.04 (CylinderCollider). Bullet would
//    cut it to 0.01; at two substeps every margin from 0.01 to 0.06 kept the stacks up here,
//    0.04 is the prototype's most robust choice in a moving pile.
//  - solver iterations: the game's count (6 or 4) times kBulletPassesPerIteration (2). At 6
//    passes ~650 coins pushed coins' centres below the table top (24 over 500 ticks), at 12
//    one, and 300 coins cost the same within noise.
//  - sleep: the game's threshold of 1 (energy per unit mass) gives 1.41 units/s, and for a
//    coin 4.45 rad/s; 0.4 s of calm. Stacks laid on a still table sleep after 0.42 s (without
//    sleep they creep 115 mm in 10 s). Thresholds 0.25 to 4 made no difference to the stacks.
//  - narrow phase: see CoinPairAlgorithm.h (Bullet's GJK on every overlapping coin pair was
//    half of a tick: 3,300 pairs for 300 coins, 860 of them touching), ContactIslands.h and
//    DriveKinematic in WorldSync.cpp (Bullet's kinematic bodies wake everything whose bounds
//    touch them, every step, moving or not).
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
    static constexpr int kBulletPassesPerIteration = 2;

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
