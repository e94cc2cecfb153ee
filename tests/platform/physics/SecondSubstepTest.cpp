// A coin that comes within reach of another during a tick must meet it in the tick's second
// substep, not a tick late and a few centimetres deep: a substep that only refreshed the kept
// points of the pairs it had would miss it.
#include <gtest/gtest.h>

#include "platform/physics/PhysicsScene.h"

using namespace engine;

namespace {

class SecondSubstep : public PhysicsScene {};

struct ArrivalCase {
    const char* name;
    glm::vec3 offset;    // of the moving coin's centre from the resting one's
    glm::vec3 velocity;  // of the moving coin at the start of the tick
};

}  // namespace

TEST_F(SecondSubstep, ACoinArrivingWithinTheTickIsMetInIt) {
    // Gaps of 3.5 cm at the start of the tick: apart in the first substep, 8 mm deep
    // when the second one starts.
    const ArrivalCase cases[] = {
        {"falling onto a coin", {0.0f, kCoinHeight + 0.035f, 0.0f}, {0.0f, -4.0f, 0.0f}},
        {"shot into a coin's side", {2 * kCoinRadius + 0.035f, 0.0f, 0.0f}, {-4.5f, 0.0f, 0.0f}},
    };
    Table(4.0f, 8.0f);
    for (const ArrivalCase& c : cases) {
        SCOPED_TRACE(c.name);
        RigidBody* resting = Coin({0.0f, kTableTop + kCoinHeight * 0.5f, 0.0f}, "resting");
        Ticks(30);  // settled on the table, its pair with the table kept from tick to tick
        RigidBody* moving = Coin(resting->GetTransform().Position() + c.offset, "moving");
        moving->SetVelocity(c.velocity);
        auto* log = moving->GetGameObject()->AddComponent<ContactLog>();
        Ticks(1);
        EXPECT_EQ(log->Count("collision:resting"), 1) << "the contact is this tick's";
        // Unmet, the moving coin would keep its speed (and gain gravity's) through the tick.
        const float closing =
            glm::dot(moving->Velocity() - resting->Velocity(), glm::normalize(c.velocity));
        EXPECT_LT(closing, 1.0f) << "the second substep stopped it";
        Ticks(20);
        const glm::vec3 d = moving->GetTransform().Position() - resting->GetTransform().Position();
        const bool stacked = c.offset.y > 0.0f;
        const float apart = stacked ? d.y : glm::length(glm::vec2(d.x, d.z));
        EXPECT_GT(apart, (stacked ? kCoinHeight : 2 * kCoinRadius) - 0.01f) << "not in each other";
        Destroy(moving->GetGameObject());
        Destroy(resting->GetGameObject());
        Frames(1);
    }
}
