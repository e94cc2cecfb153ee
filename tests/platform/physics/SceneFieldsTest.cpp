// Every collider and body type comes from scene files by name, with its fields, in the
// units content uses.
#include <gtest/gtest.h>

#include "platform/content/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsScene.h"

using namespace engine;

namespace {

class SceneFields : public PhysicsScene {};

// Casts a ray straight down from y = 50 with a reach of 100, so it sees surfaces down to y = -50.
// A miss gives -1, which the tests read as "nothing there"; a surface whose top lies below zero
// would look the same as a miss.
float TopAt(float x) {
    RaycastHit hit;
    return Physics::Raycast({{x, 50.0f, 0.0f}, {0, -1, 0}}, 100.0f, Physics::kAllLayers, hit)
               ? hit.point.y
               : -1.0f;
}

}  // namespace

TEST_F(SceneFields, ShapesAndBodiesReadTheirFields) {
    std::string error;
    ASSERT_TRUE(SceneLoader::BuildFromText(ActiveScene(), R"({"objects": [
        {"name": "capsule", "position": [0, 0, 0], "components": [
            {"type": "CapsuleCollider", "radius": 0.5, "height": 3, "direction": 1}]},
        {"name": "coin", "position": [3, 0, 0], "scale": 1.5, "components": [
            {"type": "CylinderCollider", "radius": 0.45, "height": 0.2, "margin": 0.02},
            {"type": "RigidBody", "mass": 3, "drag": 0.5, "angularDrag": 1, "useGravity": false,
             "isKinematic": false, "detectCollisions": true, "constraints": 126}]},
        {"name": "cone", "position": [6, 0, 0], "scale": [2, 2, 2], "components": [
            {"type": "MeshCollider", "mesh": "cone"}]},
        {"name": "sphere", "position": [9, 0, 0], "components": [
            {"type": "SphereCollider", "radius": 0.75, "center": [0, 1, 0], "enabled": false}]},
        {"name": "box", "position": [12, 0, 0], "components": [
            {"type": "BoxCollider", "size": [1, 4, 1], "material": "pm_none"}]}
    ]})",
                                           "fields.json", error))
        << error;
    // Height counts the round ends: 3 along y, centred on the origin, puts the top at 1.5. Adding
    // the 0.5 radius on top would give 2.
    EXPECT_NEAR(TopAt(0.0f), 1.5f, 1e-3f);
    // Half of 0.2 * 1.5 is 0.15. The margin must not thicken the shape, or the ray would stop at
    // 0.17 or higher.
    EXPECT_NEAR(TopAt(3.0f), 0.15f, 1e-3f) << "0.2 thick at 1.5 x";
    EXPECT_NEAR(TopAt(6.0f), 2.0f, 0.02f) << "cone apex at 1, doubled";
    // Enabled, this sphere would be hit at 1 + 0.75 = 1.75.
    EXPECT_LT(TopAt(9.0f), 0.0f) << "disabled";
    EXPECT_NEAR(TopAt(12.0f), 2.0f, 1e-3f);

    auto* body = SceneManager::Get().Find("coin")->GetComponent<RigidBody>();
    EXPECT_FLOAT_EQ(body->Mass(), 3.0f);
    EXPECT_FLOAT_EQ(body->Drag(), 0.5f);
    EXPECT_FALSE(body->UseGravity());
    // 126 is 1111110 in binary, six bits set: three position axes and three rotation axes.
    EXPECT_EQ(body->Constraints(), RigidBody::kFreezePosition | RigidBody::kFreezeRotation);
    // On a mass of 3 this impulse is worth about 33 units per second on an axis, so an axis left
    // free would show at once in five ticks.
    body->AddForce({100, 100, 100}, ForceMode::Impulse);
    Ticks(5);
    EXPECT_NEAR(glm::length(body->GetTransform().Position() - glm::vec3(3, 0, 0)), 0.0f, 1e-5f)
        << "all frozen";
    auto* capsule = SceneManager::Get().Find("capsule")->GetComponent<CapsuleCollider>();
    EXPECT_FLOAT_EQ(capsule->Height(), 3.0f);

    // A copy carries the fields and takes part on its own.
    GameObject* copy =
        Instantiate(SceneManager::Get().Find("box"), glm::vec3(15, 0, 0), glm::quat(1, 0, 0, 0));
    // No tick runs between Instantiate and these checks, so the copy has to be in the world and
    // open to rays as soon as it exists.
    EXPECT_TRUE(copy->GetComponent<BoxCollider>()->IsInWorld());
    EXPECT_NEAR(TopAt(15.0f), 2.0f, 1e-3f);
}

TEST_F(SceneFields, BadValuesAreReportedAndSafe) {
    std::string error;
    // Bad values don't fail the load: the call still returns true, and the fallbacks show on the
    // components below.
    ASSERT_TRUE(SceneLoader::BuildFromText(ActiveScene(), R"({"objects": [
        {"name": "odd", "components": [{"type": "MeshCollider", "mesh": "teapot"},
                                       {"type": "RigidBody", "mass": -4}]},
        {"name": "flat", "position": [3, 0, 0], "components": [
            {"type": "BoxCollider", "size": [0, 0, 0]}]}
    ]})",
                                           "bad.json", error))
        << error;
    auto* odd = SceneManager::Get().Find("odd");
    EXPECT_EQ(odd->GetComponent<MeshCollider>()->Mesh(), PrimitiveMesh::Box);
    EXPECT_FLOAT_EQ(odd->GetComponent<RigidBody>()->Mass(), 1.0f);
    // NaN compares false with everything, so a plain "mass <= 0" test would let it through into
    // the simulation.
    odd->GetComponent<RigidBody>()->SetMass(std::nanf(""));
    EXPECT_FLOAT_EQ(odd->GetComponent<RigidBody>()->Mass(), 1.0f);
    Ticks(5);  // a zero-sized box is tiny, not a crash
    // The scene gives this object no position, so the check rests on it starting at height 0. The
    // flat box has no body and sits at x = 3, out of its way.
    EXPECT_LT(odd->GetTransform().Position().y, 0.0f) << "falls";
}
