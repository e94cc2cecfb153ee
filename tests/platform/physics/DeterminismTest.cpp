// The same seed and inputs give the same field: a pusher, coins dropped on a schedule,
// 1,000 ticks, twice, in fresh engines; positions must match bit for bit.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/core/Random.h"
#include "platform/physics/PhysicsScene.h"

using namespace engine;

namespace {

class Determinism : public PhysicsScene {
protected:
    std::vector<glm::vec3> Run() {
        Table(4.0f, 8.0f);
        Pusher({0.0f, kTableTop + 0.255f, -3.0f}, {7.0f, 0.5f, 4.0f}, {0.0f, 0.0f, 0.0f});
        GameObject* shelf = SceneManager::Get().Find("pusher");
        std::vector<RigidBody*> coins;
        for (int tick = 0; tick < 1000; ++tick) {
            if (tick % 25 == 0 && coins.size() < 30) {
                const float x = Random::Range(-3.0f, 3.0f);
                const float z = Random::Range(-2.0f, 4.0f);
                coins.push_back(Coin({x, 3.0f, z}));
            }
            // The shelf goes back and forth, moved by code as an animation would.
            const float z = -3.0f + 0.7f * (1.0f - std::cos(tick * 0.02f * 1.5708f));
            shelf->GetComponent<LinearMover>()->start = {0.0f, kTableTop + 0.255f, z};
            Ticks(1);
        }
        std::vector<glm::vec3> out;
        for (RigidBody* c : coins) {
            out.push_back(c->GetTransform().Position());
        }
        return out;
    }
};

}  // namespace

TEST_F(Determinism, SameSeedSameInputsSamePositionsAfterAThousandTicks) {
    const std::vector<glm::vec3> first = Run();
    // A second engine from the same seed, built the same way.
    TearDown();
    SetUp();
    const std::vector<glm::vec3> second = Run();
    ASSERT_EQ(first.size(), 30u);
    ASSERT_EQ(second.size(), first.size());
    int moved = 0;
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(std::memcmp(&first[i], &second[i], sizeof(glm::vec3)), 0) << "coin " << i;
        moved += std::abs(first[i].y - 3.0f) > 1.0f;
    }
    EXPECT_EQ(moved, 30) << "they all fell and took part";
}
