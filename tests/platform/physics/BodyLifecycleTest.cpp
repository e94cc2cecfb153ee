// Bodies coming and going, moved by code, resized, and the world going away under them.
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/WorldImpl.h"

using namespace engine;

namespace {

// Times in these tests are counted in physics ticks of 0.02 s: a speed of 1 covers 0.2 in 10
// ticks, and 0.1 in one tick is a speed of 5.
class Bodies : public PhysicsScene {};

}  // namespace

TEST_F(Bodies, InactiveBodiesStopAndComeBackWhereTheirTransformSays) {
    Table();
    RigidBody* coin = Coin({0.0f, 3.0f, 0.0f});
    Ticks(5);
    const float falling = coin->Velocity().y;
    EXPECT_LT(falling, -1.0f);
    coin->GetGameObject()->SetActive(false);
    // Read after the object is switched off, so the comparison below covers only the 20 inactive
    // ticks.
    const glm::vec3 held = coin->GetTransform().Position();
    Ticks(20);
    EXPECT_EQ(coin->GetTransform().Position(), held) << "no physics while inactive";
    // The fall so far is cleared while the body is out of the world; with the old speed kept, the
    // first tick after coming back could exceed the 0.02 allowed in y.
    coin->SetVelocity(glm::vec3(0.0f));
    coin->GetTransform().SetPosition({2.0f, 1.0f, 1.0f});
    coin->GetGameObject()->SetActive(true);
    Ticks(1);
    EXPECT_NEAR(coin->GetTransform().Position().x, 2.0f, 1e-4f);
    EXPECT_NEAR(coin->GetTransform().Position().y, 1.0f, 0.02f);
    Ticks(40);
    // Rest height of a normal coin: the table top plus 0.1, half the coin's thickness.
    EXPECT_NEAR(coin->GetTransform().Position().y, 0.117f, 0.01f);
}

TEST_F(Bodies, MovingATransformByCodeTeleportsTheBodyKeepingItsVelocity) {
    RigidBody* ball = Ball({0.0f, 0.0f, 0.0f}, 0.2f);
    // Without gravity the motion is exact to predict: 10 ticks at speed 1 give x = 0.2.
    ball->SetUseGravity(false);
    ball->SetVelocity({1.0f, 0.0f, 0.0f});
    Ticks(10);
    EXPECT_NEAR(ball->GetTransform().Position().x, 0.2f, 1e-3f);
    ball->GetTransform().SetPosition({5.0f, 5.0f, 5.0f});
    EXPECT_NEAR(ball->Position().x, 0.2f, 1e-3f) << "the body follows at the next step";
    Ticks(10);
    // The second 10 ticks add another 0.2 to the new place, 5.0 + 0.2, which shows that the
    // teleport kept the velocity.
    EXPECT_NEAR(ball->GetTransform().Position().x, 5.2f, 1e-3f);
    EXPECT_NEAR(ball->GetTransform().Position().y, 5.0f, 1e-4f);
    // A static collider moved by code wakes what sleeps on it and carries nothing.
    GameObject* shelf = Box("shelf", {0.0f, -0.5f, 20.0f}, {4, 1, 4});
    RigidBody* coin = Coin({0.0f, 0.1f, 20.0f});
    ball->SetUseGravity(true);
    Ticks(60);
    // The coin has to be asleep first, or the fall below would not show that moving the shelf
    // wakes it.
    EXPECT_TRUE(coin->IsSleeping());
    // The shelf is 1 high, so its top goes from 0 to -1 and the coin, half a thickness of 0.1
    // above it, should end at -0.9.
    shelf->GetTransform().SetPosition({0.0f, -1.5f, 20.0f});
    Ticks(30);
    EXPECT_NEAR(coin->GetTransform().Position().y, -0.9f, 0.02f) << "fell onto the lowered shelf";
}

TEST_F(Bodies, ScaleResizesTheShapeAndCentreOffsetsFollowIt) {
    Table();
    RigidBody* big = Coin({0.0f, 1.0f, 0.0f});
    // A coin's half thickness of 0.1 grows with the scale: 0.15 at 1.5, and 0.5 for the one
    // stretched 5 times in y.
    big->GetTransform().SetLocalScale(glm::vec3(1.5f));
    RigidBody* tall = Coin({3.0f, 1.0f, 0.0f});
    tall->GetTransform().SetLocalScale({1.0f, 5.0f, 1.0f});
    Ticks(60);
    EXPECT_NEAR(big->GetTransform().Position().y, kTableTop + 0.15f, 0.01f);
    EXPECT_NEAR(tall->GetTransform().Position().y, kTableTop + 0.5f, 0.01f);
    // The coin is already resting, so the smaller shape must also let it drop the 0.05 that opens
    // up beneath it.
    big->GetTransform().SetLocalScale(glm::vec3(1.0f));  // back to a normal coin
    Ticks(60);
    EXPECT_NEAR(big->GetTransform().Position().y, kTableTop + 0.1f, 0.01f);

    // Other shapes rest at their size too.
    struct Case {
        const char* mesh;
        float restY;  // centre height above the table
    };
    GameObject* capsule = GameObject::Create("capsule");
    capsule->GetTransform().SetPosition({-3.0f, 2.0f, 0.0f});
    auto* cap = capsule->AddComponent<CapsuleCollider>();
    cap->SetDirection(0);  // lying along x
    capsule->AddComponent<RigidBody>();
    // Each rest height is half the mesh's own height; the cylinder is 2 high, the box and the
    // sphere 1.
    const Case cases[] = {{"box", 0.5f}, {"cylinder", 1.0f}, {"sphere", 0.5f}};
    std::vector<GameObject*> hulls;
    for (size_t i = 0; i < std::size(cases); ++i) {
        GameObject* g = GameObject::Create(cases[i].mesh);
        g->GetTransform().SetPosition({2.0f, 2.0f, -4.0f + 3.0f * i});
        std::string mesh = cases[i].mesh;
        // Sets the collider's mesh through its field visitor: Fields passes each field by
        // reference, and the overload for its type decides what happens. Only the string called
        // "mesh" is written; the empty overloads leave other fields as they are.
        struct Setter : FieldVisitor {
            std::string value;
            void Field(std::string_view, bool&) override {}
            void Field(std::string_view, int&) override {}
            void Field(std::string_view, float&) override {}
            void Field(std::string_view n, std::string& v) override {
                if (n == "mesh") {
                    v = value;
                }
            }
            void Field(std::string_view, glm::vec2&) override {}
            void Field(std::string_view, glm::vec3&) override {}
            void Field(std::string_view, glm::vec4&) override {}
            void Field(std::string_view, ObjectRef&) override {}
            void Field(std::string_view, std::vector<int>&) override {}
            void Field(std::string_view, std::vector<float>&) override {}
            void Field(std::string_view, std::vector<std::string>&) override {}
            void Field(std::string_view, std::vector<ObjectRef>&) override {}
        } setter;
        setter.value = mesh;
        g->AddComponent<MeshCollider>()->Fields(setter);
        // With rotation frozen a hull can't tip over, so its centre stays exactly half its height
        // above the table.
        g->AddComponent<RigidBody>()->SetConstraints(RigidBody::kFreezeRotation);
        hulls.push_back(g);
    }
    Ticks(60);
    EXPECT_NEAR(capsule->GetTransform().Position().y, kTableTop + 0.5f, 0.02f);
    for (size_t i = 0; i < hulls.size(); ++i) {
        EXPECT_NEAR(hulls[i]->GetTransform().Position().y, kTableTop + cases[i].restY, 0.03f)
            << cases[i].mesh;
    }
}

TEST_F(Bodies, AStaticTriggerTurningWithItsParentKeepsItsShapeUntilItsSizeChanges) {
    // A walking monster: a scaled trigger box under a parent that turns every tick. The scale
    // read back from the turning matrix wobbles in its last bits; that is no new size.
    GameObject* monster = GameObject::Create("monster");
    monster->GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
    GameObject* body = GameObject::Create("body", monster);
    body->GetTransform().SetLocalScale({1.6f, 1.9f, 1.1f});
    auto* trigger = body->AddComponent<BoxCollider>();
    trigger->SetTrigger(true);
    Ticks(1);
    // Held by reference, so later reads of state.shape see the collider's current shape and not a
    // copy from this tick.
    const auto& state = physics_detail::Access::State(*trigger);
    const btCollisionShape* shape = state.shape.get();
    ASSERT_NE(shape, nullptr);
    int rebuilt = 0;
    for (int i = 1; i <= 60; ++i) {
        // 60 steps of 7.3 degrees go through many uneven angles, where the scale taken from the
        // matrix is least likely to come back bit for bit.
        monster->GetTransform().SetRotation(
            glm::angleAxis(glm::radians(7.3f * static_cast<float>(i)), glm::vec3(0, 1, 0)));
        Ticks(1);
        // Adds 1 when the pointer differs from the tick before; shape then moves on, so every
        // rebuild counts and not just the first.
        rebuilt += state.shape.get() != shape;
        shape = state.shape.get();
    }
    EXPECT_EQ(rebuilt, 0);
    EXPECT_TRUE(state.objectInWorld);

    // It still turns with its parent and still catches what falls through it.
    RigidBody* ball = Ball({0.0f, 4.0f, 0.0f}, 0.2f);
    auto* log = ball->GetGameObject()->AddComponent<ContactLog>();
    Ticks(30);
    // Exactly one entry: none would mean the trigger was lost while turning, more would mean it
    // was entered anew during the same fall.
    EXPECT_EQ(log->Count("trigger:body"), 1);

    // A real change of size builds the shape again, at the new size.
    body->GetTransform().SetLocalScale({3.2f, 1.9f, 1.1f});
    Ticks(1);
    EXPECT_NE(state.shape.get(), shape);
    btVector3 lo, hi;
    // The identity transform gives the box in the shape's own axes, free of the parent's turn.
    // Half of 3.2 is 1.6, and the larger of x and z finds it whichever axis has the long side.
    state.object->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    EXPECT_NEAR(std::max(hi.x(), hi.z()), 1.6f, 0.05f);
}

TEST_F(Bodies, ChildCollidersMoveWithTheirBodyAndReportToIt) {
    Table();
    GameObject* figure = GameObject::Create("figure");
    figure->GetTransform().SetPosition({0.0f, 2.0f, 0.0f});
    GameObject* foot = Box("foot", {0.0f, 0.0f, 0.0f}, {1.0f, 0.2f, 1.0f});
    // The false keeps the local values instead of the world position, and the next line then sets
    // the offset from the figure.
    foot->SetParent(figure, false);
    foot->GetTransform().SetLocalPosition({0.0f, -0.4f, 0.0f});
    auto* log = figure->AddComponent<ContactLog>();
    // The body is added to the parent after the child's collider exists, so the collider has to
    // find its way to a body that comes later.
    RigidBody* body = figure->AddComponent<RigidBody>();
    Ticks(60);
    EXPECT_EQ(foot->GetComponent<Collider>()->AttachedRigidBody(), body);
    // The foot's centre is 0.4 below the figure and its half height is 0.1, so the figure rests
    // 0.5 above the table.
    EXPECT_NEAR(figure->GetTransform().Position().y, kTableTop + 0.5f, 0.02f);
    EXPECT_EQ(log->Count("collision:table"), 1) << "the body's object hears its child's contact";
    // Without the body the child collider is static where it stands.
    body->GetGameObject()->GetComponent<RigidBody>()->SetKinematic(true);
    Destroy(body);
    Frames(1);
    Ticks(5);
    EXPECT_EQ(foot->GetComponent<Collider>()->AttachedRigidBody(), nullptr);
    EXPECT_TRUE(foot->GetComponent<Collider>()->IsInWorld());
}

TEST_F(Bodies, KinematicBodiesFollowTheirTransformSmoothly) {
    GameObject* shelf = Box("shelf", {0.0f, 0.0f, 0.0f}, {2, 0.5f, 2});
    RigidBody* rb = shelf->AddComponent<RigidBody>();
    rb->SetKinematic(true);
    Ticks(1);
    shelf->GetTransform().SetPosition({0.0f, 0.0f, 0.1f});
    Ticks(1);
    // A kinematic body's speed comes from how far its transform moved: 0.1 / 0.02 s = 5. This is
    // what lets it push bodies it touches.
    EXPECT_NEAR(rb->Velocity().z, 5.0f, 1e-3f) << "0.1 in one tick";
    EXPECT_NEAR(shelf->GetTransform().Position().z, 0.1f, 1e-5f);
    // The same rule through MovePosition: from 0.1 to 0.12 in one tick is a speed of 1.
    rb->MovePosition({0.0f, 0.0f, 0.12f});
    Ticks(1);
    EXPECT_NEAR(rb->Velocity().z, 1.0f, 1e-3f);
    // Swept, this jump of 8.88 would be a speed of 444 and fling whatever it met; past some
    // distance the body is placed with no speed instead.
    shelf->GetTransform().SetPosition({0.0f, 0.0f, 9.0f});  // far: placed, not swept
    Ticks(1);
    EXPECT_NEAR(rb->Velocity().z, 0.0f, 1e-3f);
    EXPECT_FALSE(rb->IsSleeping());
}

TEST_F(Bodies, ComponentsOutliveTheWorldSafely) {
    GameObject* g = GameObject::Create("keeper");
    SceneManager::Get().DontDestroyOnLoad(g);
    g->AddComponent<BoxCollider>();
    RigidBody* rb = g->AddComponent<RigidBody>();
    rb->SetVelocity({1, 2, 3});
    Ticks(2);
    // From here on the components exist without a world. The calls below change mass and activity,
    // which would normally reach into it, and must do without.
    World().Shutdown();
    EXPECT_FALSE(rb->IsInWorld());
    EXPECT_EQ(PhysicsWorld::Current(), nullptr);
    rb->SetMass(2.0f);
    g->SetActive(false);
    g->SetActive(true);
    // The ray points straight down at the keeper's box, but with no world there is nothing to hit
    // and the answer is a plain false.
    EXPECT_FALSE(Physics::Raycast({{0, 5, 0}, {0, -1, 0}}));
}

TEST_F(Bodies, FarFromTheFieldBodiesStillLandAndFall) {
    // Past the broadphase's bounds, where the scene parks its stock and kill planes lie.
    for (const glm::vec3 at :
         {glm::vec3(300.0f, -100.0f, 0.0f), glm::vec3(-150.0f, 90.0f, 200.0f)}) {
        // The box is 1 high and centred 0.5 below the point, so its top lies exactly at the
        // point's height.
        Box("shelf", at - glm::vec3(0.0f, 0.5f, 0.0f), {4, 1, 4});
        RigidBody* coin = Coin(at + glm::vec3(0.0f, 2.0f, 0.0f));
        // 10 along x is well past the shelf's half width of 2, so this coin has nothing to land
        // on.
        RigidBody* beside = Coin(at + glm::vec3(10.0f, 2.0f, 0.0f));
        Ticks(60);
        EXPECT_NEAR(coin->GetTransform().Position().y, at.y + 0.1f, 0.01f) << at.x;
        EXPECT_LT(beside->GetTransform().Position().y, at.y - 2.0f) << "no shelf under it";
    }
}

TEST_F(Bodies, AFullWorldSaysSoAndLeavesTheRestOut) {
    // The broadphase holds FieldBroadphase::kCapacity objects; a lower limit shows the same.
    World().Impl().objectLimit = 40;
    // Capturing starts before anything is created, so the message is caught whether it is written
    // on creation or at a tick.
    testing::internal::CaptureStderr();
    std::vector<GameObject*> posts;
    for (int i = 0; i < 39; ++i) {
        posts.push_back(Box("post", {-10.0f + 0.5f * static_cast<float>(i), -20.0f, -50.0f},
                            {0.1f, 0.1f, 0.1f}));
    }
    Ball({0.0f, 2.0f, 10.0f}, 0.2f);  // the last that fits
    RigidBody* coin = Coin({0.0f, 2.0f, 0.0f}, "late");
    Ticks(5);
    const std::string said = testing::internal::GetCapturedStderr();
    // Left out of the world, the coin is not simulated and stays exactly where it was created,
    // hence the strict comparison.
    EXPECT_EQ(coin->GetTransform().Position(), glm::vec3(0.0f, 2.0f, 0.0f));
    EXPECT_NE(said.find("'late'"), std::string::npos) << said;
    // Room again: the next time it comes in, it falls.
    posts.front()->SetActive(false);
    // With one post gone 39 objects remain. Switching the coin off and on makes it enter again,
    // now as the 40th.
    coin->GetGameObject()->SetActive(false);
    coin->GetGameObject()->SetActive(true);
    Ticks(5);
    EXPECT_LT(coin->GetTransform().Position().y, 1.9f);
}
