#pragma once
// The engine system that owns the Bullet world (order 100: before animation and UI). Every
// Engine makes one; Current() finds it. Each fixed step (0.02 s of scaled game time):
//   1. changes since the last step are applied: colliders and bodies that came or went,
//      transforms moved by code (teleports), scale changes, layer changes;
//   2. the tick runs as SubstepCount() Bullet steps of equal length; before each, kinematic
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

struct PhysicsSettings {
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    float bounceThreshold = 2.0f;   // m/s below which contacts do not bounce
    float sleepThreshold = 0.005f;  // kinetic energy per unit mass
    float sleepDelay = 0.4f;        // seconds a body must stay calm before it sleeps
    int solverIterations = 6;
    int substeps = 2;  // Bullet steps per tick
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
