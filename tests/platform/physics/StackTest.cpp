// Stacks of five coins on a resting table stand still and fall asleep.
#include <gtest/gtest.h>

#include "platform/physics/PhysicsScene.h"

using namespace engine;

namespace {

class Stacks : public PhysicsScene {};

}  // namespace

TEST_F(Stacks, FiveHighStandsStillAndSleeps) {
    Table();
    std::vector<RigidBody*> coins;
    for (int s = 0; s < 3; ++s) {
        for (int level = 0; level < 5; ++level) {
            coins.push_back(Coin({-2.0f + 2.0f * s, 0.117f + 0.2f * level, 0.0f}));
        }
    }
    Ticks(150);  // 3 s
    for (size_t i = 0; i < coins.size(); ++i) {
        const glm::vec3 p = coins[i]->GetTransform().Position();
        const glm::vec3 up = coins[i]->GetTransform().Rotation() * glm::vec3(0, 1, 0);
        const float x0 = -2.0f + 2.0f * static_cast<float>(i / 5);
        EXPECT_LT(glm::length(glm::vec2(p.x - x0, p.z)), 0.03f) << "coin " << i << " slid";
        EXPECT_NEAR(p.y, 0.117f + 0.2f * static_cast<float>(i % 5), 0.015f) << "coin " << i;
        EXPECT_GT(up.y, 0.995f) << "coin " << i << " tilted";
        EXPECT_TRUE(coins[i]->IsSleeping()) << "coin " << i;
    }
    // Touch the top of one stack: that stack wakes, the others sleep on.
    coins[4]->AddForce({0.0f, -50.0f, 0.0f}, ForceMode::Impulse);
    Ticks(1);
    EXPECT_FALSE(coins[0]->IsSleeping());
    EXPECT_TRUE(coins[5]->IsSleeping());
}
