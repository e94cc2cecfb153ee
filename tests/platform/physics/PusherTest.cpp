// The pusher as a player sees it: coins ride the moving shelf, coins pushed over the front
// edge reach the front detector, over a side the side detector.
#include <gtest/gtest.h>

#include "platform/physics/PhysicsScene.h"

using namespace engine;

namespace {

constexpr float kRest = 0.117f;  // coin centre on the table

class PusherField : public PhysicsScene {
protected:
    // Table 7.2 wide, front edge at z = 7.2, detectors below the front and the right side.
    void Field() {
        Box("table", {0.0f, kTableTop - 0.5f, 0.0f}, {7.2f, 1.0f, 14.4f});
        front = Box("hit_ok", {0.0f, -1.75f, 9.0f}, {12.0f, 0.5f, 3.6f});
        side = Box("hit_side", {5.5f, -1.75f, 0.0f}, {3.8f, 0.5f, 14.4f});
        frontLog = front->AddComponent<ContactLog>();
        sideLog = side->AddComponent<ContactLog>();
    }
    GameObject *front = nullptr, *side = nullptr;
    ContactLog *frontLog = nullptr, *sideLog = nullptr;
};

}  // namespace

TEST_F(PusherField, CarriesACoinLyingOnIt) {
    Field();
    // Shelf top at 0.517, moving forward at 0.8 units/s.
    Pusher({0.0f, kTableTop + 0.255f, -2.0f}, {6.0f, 0.5f, 4.0f}, {0.0f, 0.0f, 0.8f});
    RigidBody* coin = Coin({0.5f, kTableTop + 0.505f + 0.1f, -2.0f});
    Ticks(10);  // settle onto the shelf
    const glm::vec3 before = coin->GetTransform().Position();
    Ticks(50);
    const glm::vec3 after = coin->GetTransform().Position();
    EXPECT_NEAR(after.z - before.z, 0.8f, 0.05f) << "rides along, a second at 0.8 units/s";
    EXPECT_NEAR(after.y, before.y, 0.01f) << "stays on top";
    EXPECT_NEAR(after.x, before.x, 0.02f);
}

TEST_F(PusherField, PushesACoinOverTheFrontEdgeOntoTheFrontDetector) {
    Field();
    RigidBody* coin = Coin({0.3f, kRest, 6.0f});
    coin->GetGameObject()->AddComponent<ContactLog>();
    Ticks(5);
    Pusher({0.0f, kTableTop + 0.255f, 3.0f}, {6.0f, 0.5f, 4.0f}, {0.0f, 0.0f, 1.0f});
    for (int i = 0; i < 200 && frontLog->events.empty(); ++i) {
        Ticks(1);
    }
    EXPECT_EQ(frontLog->Count("collision:neo"), 1);
    EXPECT_TRUE(sideLog->events.empty());
    EXPECT_EQ(coin->GetGameObject()->GetComponent<ContactLog>()->Count("collision:hit_ok"), 1)
        << "both objects hear of it";
}

TEST_F(PusherField, PushesACoinOverASideOntoTheSideDetector) {
    Field();
    RigidBody* coin = Coin({2.6f, kRest, 0.0f});
    Ticks(5);
    // A shelf that follows its transform, moved by code each frame (as an animation would).
    GameObject* shelf = Box("shelf", {1.0f, kTableTop + 0.255f, 0.0f}, {1.0f, 0.5f, 3.0f});
    shelf->AddComponent<RigidBody>()->SetKinematic(true);
    for (int i = 0; i < 300 && sideLog->events.empty(); ++i) {
        shelf->GetTransform().Translate({1.0f / 60.0f, 0.0f, 0.0f}, Space::World);
        Frames(1);
    }
    EXPECT_EQ(sideLog->Count("collision:neo"), 1);
    EXPECT_TRUE(frontLog->events.empty());
    EXPECT_GT(coin->GetTransform().Position().x, 3.6f);
}

TEST_F(PusherField, ShelfNeverPassesThroughTheCoinsItPushes) {
    Field();
    std::vector<RigidBody*> coins;
    for (int i = 0; i < 12; ++i) {
        coins.push_back(Coin({-2.5f + 0.95f * (i % 6), kRest + 0.2f * (i / 6), 2.0f}));
    }
    Ticks(20);
    GameObject* shelf =
        Pusher({0.0f, kTableTop + 0.255f, -1.0f}, {7.0f, 0.5f, 4.0f}, {0.0f, 0.0f, 1.2f});
    for (int t = 0; t < 100; ++t) {
        Ticks(1);
        const float face = shelf->GetTransform().Position().z + 2.0f;
        for (RigidBody* c : coins) {
            const glm::vec3 p = c->GetTransform().Position();
            if (p.y < kTableTop + 0.5f) {
                ASSERT_GT(p.z, face - 0.05f) << "coin inside the shelf at tick " << t;
            }
            ASSERT_GT(p.y, kTableTop) << "coin sank at tick " << t;
        }
    }
}
