// Shots: small fast bodies must never slip through a thin trigger or a thin wall.
#include <gtest/gtest.h>

#include "platform/physics/PhysicsScene.h"

using namespace engine;

namespace {

class FastBodies : public PhysicsScene {};

}  // namespace

TEST_F(FastBodies, AShotAlwaysEntersAThinTrigger) {
    struct Case {
        float speed;
        float radius;
        float start;  // distance before the trigger plane
    };
    // Speeds from the game's 25 to far beyond; starts chosen so the last step before the
    // plane falls at different places in front of it.
    const Case cases[] = {{25.0f, 0.3f, 10.0f},   {25.0f, 0.3f, 10.13f}, {25.0f, 0.3f, 10.26f},
                          {60.0f, 0.3f, 10.07f},  {150.0f, 0.3f, 20.0f}, {150.0f, 0.1f, 20.31f},
                          {400.0f, 0.05f, 40.17f}};
    GameObject* trigger = Box("target", {0, 5, 0}, {10, 10, 0.02f}, 0, true);
    auto* targetLog = trigger->AddComponent<ContactLog>();
    for (const Case& c : cases) {
        targetLog->events.clear();
        RigidBody* shot = Ball({0.0f, 5.0f, c.start}, c.radius, true);
        shot->GetGameObject()->SetName("shotheart");
        auto* shotLog = shot->GetGameObject()->AddComponent<ContactLog>();
        shot->SetUseGravity(false);
        shot->SetVelocity({0.0f, 0.0f, -c.speed});
        Ticks(static_cast<int>(2.0f * c.start / c.speed / 0.02f) + 2);
        EXPECT_EQ(targetLog->Count("trigger:shotheart"), 1) << "speed " << c.speed;
        EXPECT_EQ(shotLog->Count("trigger:target"), 1) << "speed " << c.speed;
        EXPECT_LT(shot->GetTransform().Position().z, -c.start * 0.5f) << "a trigger stops nothing";
        Destroy(shot->GetGameObject());
        Frames(1);
    }
}

TEST_F(FastBodies, ASmallFastBodyDoesNotPassAThinWall) {
    GameObject* wall = Box("wall", {0, 5, 0}, {10, 10, 0.02f});
    auto* wallLog = wall->AddComponent<ContactLog>();
    for (float speed : {25.0f, 60.0f, 150.0f}) {
        wallLog->events.clear();
        RigidBody* ball = Ball({0.0f, 5.0f, 6.07f}, 0.1f);
        ball->SetUseGravity(false);
        ball->SetVelocity({0.0f, 0.0f, -speed});
        Ticks(30);
        EXPECT_GT(ball->GetTransform().Position().z, 0.0f) << "passed the wall at " << speed;
        EXPECT_EQ(wallLog->Count("collision:ball"), 1) << "speed " << speed;
        Destroy(ball->GetGameObject());
        Frames(1);
    }
}
