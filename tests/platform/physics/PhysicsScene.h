#pragma once
// Small physics scenes for tests: a headless engine with the game's gravity and a few helpers
// to place boxes, coins and bodies.
#include <string>

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CylinderCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "support/EngineFixture.h"

class PhysicsScene : public EngineFixture {
protected:
    // A coin as the game lays it: radius 0.45, 0.2 thick, resting centre 0.1 above its floor.
    static constexpr float kCoinRadius = 0.45f;
    static constexpr float kCoinHeight = 0.2f;
    static constexpr float kTableTop = 0.017f;

    void SetUp() override {
        EngineFixture::SetUp();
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
};
