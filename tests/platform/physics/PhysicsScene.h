#pragma once
// Small physics scenes for tests: a headless engine with the game's gravity and a few helpers
// to place boxes, coins and bodies.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/physics/Collision.h"
#include "platform/physics/KinematicMover.h"

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CylinderCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "support/EngineFixture.h"

// Records the contact callbacks its object receives, and all of them in one shared list.
class ContactLog : public engine::ComponentT<ContactLog, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "TestContactLog";
    static inline std::vector<std::string> s_All;
    std::vector<std::string> events;
    std::vector<engine::Collision> collisions;
    void OnCollisionEnter(const engine::Collision& c) override {
        Add("collision:" + c.gameObject->Name());
        collisions.push_back(c);
    }
    void OnTriggerEnter(engine::Collider& other) override {
        Add("trigger:" + other.GetGameObject()->Name());
    }
    int Count(const std::string& e) const {
        int n = 0;
        for (const auto& x : events) {
            n += x == e;
        }
        return n;
    }

private:
    void Add(const std::string& e) {
        events.push_back(e);
        s_All.push_back(GetGameObject()->Name() + "<-" + e);
    }
};

// Moves its kinematic body along +axis at `speed` from `start`, from simulation time `from`.
class LinearMover : public engine::ComponentT<LinearMover, engine::Behaviour>,
                    public engine::KinematicMover {
public:
    static constexpr std::string_view kTypeName = "TestLinearMover";
    glm::vec3 start{0.0f};
    glm::vec3 velocity{0.0f};
    double from = 0.0;
    bool KinematicPose(double time, glm::vec3& p, glm::quat& q) override {
        p = start + velocity * static_cast<float>(std::max(0.0, time - from));
        q = glm::quat(1, 0, 0, 0);
        return true;
    }
};

class PhysicsScene : public EngineFixture {
protected:
    // A coin as the game lays it: radius 0.45, 0.2 thick, resting centre 0.1 above its floor.
    static constexpr float kCoinRadius = 0.45f;
    static constexpr float kCoinHeight = 0.2f;
    static constexpr float kTableTop = 0.017f;

    void SetUp() override {
        EngineFixture::SetUp();
        ContactLog::s_All.clear();
        engine::Physics::SetGravity({0.0f, -29.43f, 0.0f});
        engine::Physics::SetBounceThreshold(2.0f);
        engine::Physics::SetSleepThreshold(1.0f);
        engine::Physics::SetSolverIterationCount(6);
    }

    engine::GameObject* Box(const std::string& name, const glm::vec3& position,
                            const glm::vec3& size, int layer = 0, bool trigger = false) {
        engine::GameObject* g = engine::GameObject::Create(name);
        g->SetLayer(layer);
        g->GetTransform().SetPosition(position);
        auto* box = g->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        box->SetTrigger(trigger);
        return g;
    }

    // A table whose top is at kTableTop, x and z from -half to +half around the origin.
    engine::GameObject* Table(float halfX = 4.0f, float halfZ = 8.0f) {
        return Box("table", {0.0f, kTableTop - 0.5f, 0.0f}, {2 * halfX, 1.0f, 2 * halfZ});
    }

    engine::RigidBody* Coin(const glm::vec3& position, const std::string& name = "neo") {
        engine::GameObject* g = engine::GameObject::Create(name);
        g->GetTransform().SetPosition(position);
        auto* cyl = g->AddComponent<engine::CylinderCollider>();
        cyl->SetRadius(kCoinRadius);
        cyl->SetHeight(kCoinHeight);
        return g->AddComponent<engine::RigidBody>();
    }

    engine::RigidBody* Ball(const glm::vec3& position, float radius, bool trigger = false) {
        engine::GameObject* g = engine::GameObject::Create("ball");
        g->GetTransform().SetPosition(position);
        auto* s = g->AddComponent<engine::SphereCollider>();
        s->SetRadius(radius);
        s->SetTrigger(trigger);
        return g->AddComponent<engine::RigidBody>();
    }

    // n physics ticks of 0.02 s (one engine frame each).
    void Ticks(int n) { Frames(n, 0.02f); }

    engine::PhysicsWorld& World() { return *engine::PhysicsWorld::Current(); }

    // A kinematic box driven by a LinearMover.
    engine::GameObject* Pusher(const glm::vec3& position, const glm::vec3& size,
                               const glm::vec3& velocity) {
        engine::GameObject* g = Box("pusher", position, size);
        auto* mover = g->AddComponent<LinearMover>();
        mover->start = position;
        mover->velocity = velocity;
        mover->from = engine::Physics::SimulationTime();
        g->AddComponent<engine::RigidBody>()->SetKinematic(true);
        return g;
    }
};
