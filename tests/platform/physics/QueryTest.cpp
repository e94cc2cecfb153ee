// Sphere overlap and the figure's landing blast.
#include <gtest/gtest.h>

#include "platform/physics/PhysicsScene.h"

using namespace engine;

namespace {

// Checks sphere overlap queries by themselves, then as the first half of a blast. The overlap test
// lays out boxes and varies radius, layer mask and trigger handling. The blast test collects
// colliders around a point, pushes the bodies attached to them, and compares positions and
// velocities with those saved before the push.
class Blast : public PhysicsScene {};

}  // namespace

// The sphere spans x from -1 to 2, so it reaches b, whose near face is at 1.9. The trigger's
// nearest point is 1.3 above the centre, within the radius of 1.5. The indexed checks also pin the
// order of the results to the order of creation.
TEST_F(Blast, OverlapSphereFindsCollidersTouchingOrInsideByLayer) {
    GameObject* a = Box("a", {0, 0, 0}, {1, 1, 1});
    GameObject* b = Box("b", {2.4f, 0, 0}, {1, 1, 1}, 4);
    Box("far", {10, 0, 0}, {1, 1, 1});
    Box("trigger", {0, 1.8f, 0}, {1, 1, 1}, 0, true);
    const auto hits = Physics::OverlapSphere({0.5f, 0, 0}, 1.5f);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0]->GetGameObject(), a);
    EXPECT_EQ(hits[1]->GetGameObject(), b);
    EXPECT_EQ(hits[2]->GetGameObject()->Name(), "trigger");
    EXPECT_EQ(Physics::OverlapSphere({0.5f, 0, 0}, 1.5f, 1u << 4).size(), 1u);
    // Without the trigger, a and b remain.
    EXPECT_EQ(Physics::OverlapSphere({0.5f, 0, 0}, 1.5f, Physics::kAllLayers, QueryTriggers::Ignore)
                  .size(),
              2u);
    b->SetActive(false);
    EXPECT_EQ(Physics::OverlapSphere({0.5f, 0, 0}, 1.5f, 1u << 4).size(), 0u);
    EXPECT_TRUE(Physics::OverlapSphere({0.5f, 0, 0}, -1.0f).empty());
}

TEST_F(Blast, PushesNearCoinsAwayAndLeavesFarOnesAlone) {
    Table(12.0f, 12.0f);
    const glm::vec3 point{0.0f, 0.017f, 0.0f};
    std::vector<RigidBody*> near, far;
    for (int i = 0; i < 6; ++i) {
        // Steps of a sixth of a turn give rings of radius 1.5 and 9, either side of the blast
        // radius of 8.
        const float a = 6.2832f * i / 6.0f;
        near.push_back(Coin({1.5f * std::cos(a), 0.117f, 1.5f * std::sin(a)}));
        far.push_back(Coin({9.0f * std::cos(a), 0.117f, 9.0f * std::sin(a)}));
    }
    GameObject* shelf = Box("shelf", {0.0f, 0.3f, 3.0f}, {1, 0.5f, 1});
    auto* kinematic = shelf->AddComponent<RigidBody>();
    kinematic->SetKinematic(true);
    // Coins must be at rest before their positions are saved, or settling would count as blast
    // movement.
    Ticks(20);
    std::vector<glm::vec3> before;
    for (RigidBody* c : near) {
        before.push_back(c->GetTransform().Position());
    }
    std::vector<glm::vec3> farBefore;
    for (RigidBody* c : far) {
        farBefore.push_back(c->GetTransform().Position());
    }
    // The figure's blast: every body within 8 of the point (as the landing handler does).
    for (Collider* c : Physics::OverlapSphere(point, 8.0f)) {
        // A collider may have no body, and then there is nothing to push.
        if (RigidBody* b = c->AttachedRigidBody()) {
            b->AddExplosionForce(1200.0f, point, 8.0f);
        }
    }
    Ticks(1);
    for (size_t i = 0; i < near.size(); ++i) {
        const glm::vec3 p = near[i]->GetTransform().Position();
        const glm::vec3 v = near[i]->Velocity();
        const glm::vec2 out = glm::normalize(glm::vec2(before[i].x, before[i].z));
        EXPECT_GT(glm::dot(glm::vec2(v.x, v.z), out), 5.0f) << "coin " << i << " pushed outward";
        EXPECT_GT(glm::length(glm::vec2(p.x, p.z)),
                  glm::length(glm::vec2(before[i].x, before[i].z)));
    }
    for (size_t i = 0; i < far.size(); ++i) {
        EXPECT_NEAR(glm::length(far[i]->Velocity()), 0.0f, 0.05f) << "far coin " << i;
        EXPECT_NEAR(glm::length(far[i]->GetTransform().Position() - farBefore[i]), 0.0f, 1e-3f);
    }
    EXPECT_NEAR(shelf->GetTransform().Position().z, 3.0f, 1e-5f) << "kinematic bodies stay";

    // Stronger near the point: the force falls off with distance.
    RigidBody* close = Coin({0.0f, 0.117f, -0.8f});
    // A linear falloff over 8 units would leave about 0.9 of the push at 0.8 and 0.38 at 5, a
    // ratio near 2.4.
    RigidBody* mid = Coin({0.0f, 0.117f, -5.0f});
    Ticks(10);
    close->AddExplosionForce(100.0f, point, 8.0f, 0.0f, ForceMode::Impulse);
    mid->AddExplosionForce(100.0f, point, 8.0f, 0.0f, ForceMode::Impulse);
    // Impulse mode shows in the velocity at once, so no tick is run first.
    EXPECT_GT(glm::length(close->Velocity()), 2.0f * glm::length(mid->Velocity()));
}
