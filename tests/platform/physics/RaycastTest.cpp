// Rays as the touch test and the UI use them: layer masks, inactive objects, triggers.
#include <gtest/gtest.h>

#include "platform/content/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/PhysicsScene.h"

using namespace engine;

namespace {

// Casts rays, mostly straight down from y = 10, at boxes and balls with known faces, so that a
// hit's height can be worked out by hand. The tests change layers, active state, transforms and
// collider settings between casts, usually without a physics tick, and expect the next cast to see
// the change. The last test asks the same queries with no scene set up at all.
const Ray kDown{{0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}};

class Raycasts : public PhysicsScene {};

}  // namespace

// The top of high is at y = 6, which is 4 below the ray's start. The top of low is at y = 2,
// hidden behind it.
TEST_F(Raycasts, HitsTheNearestColliderInTheMaskWithPointAndDistance) {
    GameObject* low = Box("low", {0, 1, 0}, {2, 2, 2}, 8);
    GameObject* high = Box("high", {0, 5, 0}, {2, 2, 2}, 9);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(kDown, 100.0f, Physics::kAllLayers, hit));
    EXPECT_EQ(hit.gameObject, high);
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 6.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    EXPECT_EQ(hit.rigidbody, nullptr);

    // Bit n of the mask admits layer n, so 1u << 8 lets the ray pass through high to low.
    ASSERT_TRUE(Physics::Raycast(kDown, 100.0f, 1u << 8, hit));
    EXPECT_EQ(hit.gameObject, low) << "layer 9 is not in the mask";
    EXPECT_FALSE(Physics::Raycast(kDown, 100.0f, 1u << 3, hit));
    // A ray of 3.5 ends at y = 6.5, half a unit above high.
    EXPECT_FALSE(Physics::Raycast(kDown, 3.5f, Physics::kAllLayers, hit)) << "too short";

    // The touch tests cast 1,000 and 10,000 units long: still exact to a millimetre.
    ASSERT_TRUE(Physics::Raycast({{0.3f, 900.0f, 0.2f}, {0, -1, 0}}, 10000.0f, 1u << 8, hit));
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);
    // At y = 1 this sideways ray meets low's left face at x = -1, after 499 units.
    ASSERT_TRUE(Physics::Raycast({{-500.0f, 1.0f, 0.2f}, {1, 0, 0}}, 1000.0f, 1u << 8, hit));
    EXPECT_NEAR(hit.point.x, -1.0f, 1e-3f);

    // The hits come back nearest first.
    const auto all = Physics::RaycastAll(kDown);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].gameObject, high);
    EXPECT_EQ(all[1].gameObject, low);
}

TEST_F(Raycasts, InactiveObjectsAreMissedAndComeBackWhereTheirTransformSays) {
    GameObject* area = Box("toucharea", {0, 1, 0}, {2, 0.1f, 2}, 8);
    area->SetActive(false);
    RaycastHit hit;
    // The mask 256 is 1 << 8, the area's layer.
    EXPECT_FALSE(Physics::Raycast(kDown, 100.0f, 256, hit));
    Ticks(3);
    // Moved while inactive, the area must come back at its new place: its top is then 3 plus half
    // its thickness of 0.1, or 3.05.
    area->GetTransform().SetPosition({0, 3, 0});
    // The touch test: switch the area on, cast, switch it off again, all in one frame.
    area->SetActive(true);
    ASSERT_TRUE(Physics::Raycast(kDown, 100.0f, 256, hit));
    EXPECT_NEAR(hit.point.y, 3.05f, 1e-3f);
    area->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(kDown, 100.0f, 256, hit));

    // A parent switched off takes its children's colliders out too.
    GameObject* panel = GameObject::Create("panel");
    GameObject* button = Box("button", {0, 2, 0}, {1, 1, 1}, 9);
    button->SetParent(panel);
    // 512 is 1 << 9, the button's layer.
    EXPECT_TRUE(Physics::Raycast(kDown, 100.0f, 512, hit));
    panel->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(kDown, 100.0f, 512, hit));
    // The panel is switched on again first, so that the miss below can come only from the disabled
    // collider.
    panel->SetActive(true);
    button->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(kDown, 100.0f, 512, hit));
}

// No tick runs between a change and the cast after it, so a query may not rely on poses left from
// the last step.
TEST_F(Raycasts, SeesObjectsMovedOrResizedByCodeAtOnce) {
    GameObject* box = Box("box", {5, 1, 0}, {1, 1, 1});
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(kDown, 100.0f, Physics::kAllLayers, hit));
    box->GetTransform().SetPosition({0, 1, 0});
    ASSERT_TRUE(Physics::Raycast(kDown, 100.0f, Physics::kAllLayers, hit));
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f);
    // The half height grows from 0.5 to 2, which puts the top at 1 + 2 = 3.
    box->GetTransform().SetLocalScale({1, 4, 1});
    ASSERT_TRUE(Physics::Raycast(kDown, 100.0f, Physics::kAllLayers, hit));
    EXPECT_NEAR(hit.point.y, 3.0f, 1e-3f);
    // The offset of 1 becomes 4 in the world, so the box is centred at y = 5 and its top is at 7.
    box->GetComponent<BoxCollider>()->SetCenter({0, 1, 0});  // scaled by 4 along y
    ASSERT_TRUE(Physics::Raycast(kDown, 100.0f, Physics::kAllLayers, hit));
    EXPECT_NEAR(hit.point.y, 7.0f, 1e-3f);
}

// The trigger lies above the coin. By default it stops the ray first; when triggers are ignored,
// the ray goes on to the coin's top at 2 + 0.1.
TEST_F(Raycasts, TriggersAreHitUnlessIgnoredAndBodiesReportTheirBody) {
    Box("trigger", {0, 5, 0}, {2, 2, 2}, 0, true);
    RigidBody* coin = Coin({0, 2, 0});
    coin->SetUseGravity(false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(kDown, 100.0f, Physics::kAllLayers, hit));
    EXPECT_EQ(hit.gameObject->Name(), "trigger");
    ASSERT_TRUE(Physics::Raycast(kDown, 100.0f, Physics::kAllLayers, hit, QueryTriggers::Ignore));
    EXPECT_EQ(hit.rigidbody, coin);
    EXPECT_NEAR(hit.point.y, 2.1f, 1e-3f);
    // Turning collision detection off hides the body from rays as well as from contacts.
    coin->SetDetectCollisions(false);
    EXPECT_FALSE(Physics::Raycast(kDown, 100.0f, Physics::kAllLayers, hit, QueryTriggers::Ignore));
}

TEST_F(Raycasts, DegenerateRaysHitNothing) {
    Box("box", {0, 0, 0}, {10, 10, 10});
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({{0, 20, 0}, {0, 0, 0}}, 100.0f, Physics::kAllLayers, hit));
    EXPECT_FALSE(Physics::Raycast(kDown, 0.0f, Physics::kAllLayers, hit));
    EXPECT_FALSE(Physics::Raycast(kDown, -5.0f, Physics::kAllLayers, hit));
    // Not unit length: still a ray, distances in world units.
    ASSERT_TRUE(Physics::Raycast({{0, 20, 0}, {0, -3, 0}}, 100.0f, Physics::kAllLayers, hit));
    // The box's top is at y = 5, 15 below the start. Counted in lengths of the direction vector,
    // the answer would be 5.
    EXPECT_NEAR(hit.distance, 15.0f, 1e-3f);
}

TEST_F(Raycasts, CollidersComeFromSceneFiles) {
    std::string error;
    ASSERT_TRUE(SceneLoader::BuildFromText(ActiveScene(), R"({"objects": [
        {"name": "ui", "layer": 9, "position": [0, 2, 0], "components": [
            {"type": "BoxCollider", "center": [0, 1, 0], "size": [1, 2, 1], "isTrigger": true}]},
        {"name": "ball", "position": [0, -5, 0], "components": [
            {"type": "SphereCollider", "radius": 1.5, "material": ""},
            {"type": "RigidBody", "mass": 2, "useGravity": false}]}
    ]})",
                                           "test.json", error))
        << error;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(kDown, 100.0f, 512, hit));
    // Object position 2, collider centre 1 and half height 1 add up to 4.
    EXPECT_NEAR(hit.point.y, 4.0f, 1e-3f);
    EXPECT_TRUE(hit.collider->IsTrigger());
    // The ball names no layer and is found in mask 1, so the default layer is 0. Its top is at -5
    // + 1.5.
    ASSERT_TRUE(Physics::Raycast(kDown, 100.0f, 1, hit));
    EXPECT_NEAR(hit.point.y, -3.5f, 1e-3f);
    ASSERT_NE(hit.rigidbody, nullptr);
    EXPECT_FLOAT_EQ(hit.rigidbody->Mass(), 2.0f);
}

// Plain TEST, without the fixture: no physics world is set up here, so the collider must report
// that it is in none and the queries must come back empty.
TEST(RaycastsWithoutEngine, FindNothingAndDoNotCrash) {
    GameObject g("loose");
    auto* box = g.AddComponent<BoxCollider>();
    EXPECT_FALSE(box->IsInWorld());
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(kDown, 100.0f, Physics::kAllLayers, hit));
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 10.0f).empty());
}
