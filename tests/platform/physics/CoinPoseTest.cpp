// Coins in the poses a pile is made of come to rest the way a player expects: flat on the table,
// on each other, against each other, never in each other.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/PhysicsScene.h"

using namespace engine;

namespace {

class CoinPoses : public PhysicsScene {
protected:
    static glm::vec3 Up(const RigidBody* c) {
        return c->GetTransform().Rotation() * glm::vec3(0, 1, 0);
    }
    static float Lateral(const RigidBody* a, const RigidBody* b) {
        const glm::vec3 d = a->GetTransform().Position() - b->GetTransform().Position();
        return glm::length(glm::vec2(d.x, d.z));
    }
};

struct LaidCase {
    const char* name;
    float tiltDegrees;  // of the upper coin, about x
    float offsetX;      // of the upper coin from the lower one
    bool onCoin;        // false: alone on the table
};

}  // namespace

TEST_F(CoinPoses, LaidCoinsSettleFlatAndStay) {
    const LaidCase cases[] = {
        {"flat on the table", 0.0f, 0.0f, false},
        {"a little tilted on the table", 6.0f, 0.0f, false},
        {"square on a coin", 0.0f, 0.0f, true},
        {"half a radius off a coin", 0.0f, 0.22f, true},
        {"tilted on a coin", 4.0f, 0.0f, true},
    };
    Table(4.0f, 8.0f);
    // Each case in its own spot on one table, far enough apart not to meet.
    struct Placed {
        RigidBody *lower, *upper;
        float x, y;
    };
    std::vector<Placed> placed;
    float z = -6.0f;
    for (const LaidCase& c : cases) {
        RigidBody* lower = c.onCoin ? Coin({0.0f, 0.117f, z}) : nullptr;
        const float y = c.onCoin ? 0.317f : 0.117f;
        const float lift = kCoinRadius * std::sin(glm::radians(c.tiltDegrees));
        RigidBody* upper = Coin({c.offsetX, y + lift + 0.002f, z});
        upper->GetTransform().SetRotation(
            glm::angleAxis(glm::radians(c.tiltDegrees), glm::vec3(1, 0, 0)));
        placed.push_back({lower, upper, c.offsetX, y});
        z += 3.0f;
    }
    Ticks(150);
    for (size_t i = 0; i < placed.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const Placed& c = placed[i];
        const glm::vec3 p = c.upper->GetTransform().Position();
        EXPECT_NEAR(p.y, c.y, 0.012f);
        EXPECT_GT(Up(c.upper).y, 0.999f);
        EXPECT_LT(std::abs(p.x - c.x), 0.03f);
        EXPECT_TRUE(c.upper->IsSleeping());
        if (c.lower) {
            EXPECT_NEAR(c.lower->GetTransform().Position().y, 0.117f, 0.01f);
            EXPECT_TRUE(c.lower->IsSleeping());
        }
    }
}

TEST_F(CoinPoses, CoinsSlidIntoEachOtherDoNotOverlap) {
    // Flat on the table, and with the moving one tilted: rim against round side both ways.
    Table(4.0f, 8.0f);
    const float tilts[] = {0.0f, 15.0f};
    RigidBody *still[2], *moving[2];
    for (int i = 0; i < 2; ++i) {
        const float z = -3.0f + 6.0f * static_cast<float>(i);
        still[i] = Coin({0.0f, 0.117f, z});
        const float lift = kCoinRadius * std::sin(glm::radians(tilts[i]));
        moving[i] = Coin({-0.93f, 0.117f + lift, z});
        moving[i]->GetTransform().SetRotation(
            glm::angleAxis(glm::radians(tilts[i]), glm::vec3(0, 0, 1)));
        moving[i]->SetVelocity({3.0f, 0.0f, 0.0f});
    }
    float closest[2] = {10.0f, 10.0f};
    for (int t = 0; t < 100; ++t) {
        Ticks(1);
        for (int i = 0; i < 2; ++i) {
            if (Up(moving[i]).y > 0.999f && Up(still[i]).y > 0.999f) {
                closest[i] = std::min(closest[i], Lateral(still[i], moving[i]));
            }
            EXPECT_GT(still[i]->GetTransform().Position().y, 0.1f) << "tilt " << tilts[i];
            EXPECT_GT(moving[i]->GetTransform().Position().y, 0.1f) << "tilt " << tilts[i];
        }
    }
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(tilts[i]);
        EXPECT_GT(closest[i], 2 * kCoinRadius - 0.02f);
        EXPECT_LT(moving[i]->GetTransform().Position().x, still[i]->GetTransform().Position().x)
            << "the push went through";
    }
}

TEST_F(CoinPoses, DroppedHeapRestsOnTheTableAndSleeps) {
    Table(2.0f, 2.0f);
    Box("wall", {0.0f, 1.0f, -2.1f}, {4.4f, 2.0f, 0.2f});
    Box("wall", {0.0f, 1.0f, 2.1f}, {4.4f, 2.0f, 0.2f});
    Box("wall", {-2.1f, 1.0f, 0.0f}, {0.2f, 2.0f, 4.4f});
    Box("wall", {2.1f, 1.0f, 0.0f}, {0.2f, 2.0f, 4.4f});
    std::vector<RigidBody*> coins;
    // One coin a tick over a 4 x 4 box, each at its own tilt: a heap of crossed coins.
    for (int i = 0; i < 60; ++i) {
        const float x = -1.4f + 0.7f * static_cast<float>(i % 5);
        const float z = -1.4f + 0.7f * static_cast<float>((i / 5) % 5);
        RigidBody* c = Coin({x, 2.5f, z});
        c->GetTransform().SetRotation(glm::angleAxis(glm::radians(static_cast<float>(i * 37 % 90)),
                                                     glm::normalize(glm::vec3(1, 0, i % 3))));
        coins.push_back(c);
        Ticks(3);
    }
    Ticks(250);
    int asleep = 0;
    for (RigidBody* c : coins) {
        EXPECT_GT(c->GetTransform().Position().y, kTableTop + 0.02f);
        asleep += c->IsSleeping();
    }
    EXPECT_EQ(asleep, static_cast<int>(coins.size()));
}
