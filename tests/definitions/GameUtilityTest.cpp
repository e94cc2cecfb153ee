/*
 * Checks the helpers of GameUtility on a small object tree and on plain numbers. The tree repeats
 * its names and has one inactive branch, so the object that comes back from a search reveals both
 * the order of the walk and how inactive objects are treated. The physics test also runs frames,
 * to see that a calmed body really stays put. The comparisons, angles and ids need no engine and
 * use bare tests.
 */
#include "definitions/GameUtility.h"

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "support/EngineFixture.h"

using engine::GameObject;

namespace {

// boss ─┬─ body ── hat
//       └─ arm (inactive) ── hat ── body
class GameUtilityScene : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        boss = GameObject::Create("boss");
        body = GameObject::Create("body", boss);
        hat = GameObject::Create("hat", body);
        arm = GameObject::Create("arm", boss);
        // The names hat and body occur in both branches with their nesting swapped, so a result
        // shows which branch and which depth the search reached.
        armHat = GameObject::Create("hat", arm);
        armBody = GameObject::Create("body", armHat);
        // Clears only the flag of arm itself. The two objects below keep theirs set and are
        // inactive only through their parent, which later checks rely on.
        arm->SetActive(false);
    }
    GameObject *boss, *body, *hat, *arm, *armHat, *armBody;
};

}  // namespace

TEST_F(GameUtilityScene, FindsByNameInDepthFirstOrderRespectingActivity) {
    // The search begins with the starting object itself, not with its children.
    EXPECT_EQ(GameUtility::FindChildObject(boss, "boss", false), boss);
    EXPECT_EQ(GameUtility::FindChildObject(boss, "hat", false), hat);
    // The inactive start ends the search at once, although the hat below it has its own flag set.
    EXPECT_EQ(GameUtility::FindChildObject(arm, "hat", false), nullptr);
    EXPECT_EQ(GameUtility::FindChildObject(arm, "hat", true), armHat);
    EXPECT_EQ(GameUtility::FindChildObject(boss, "nothing", true), nullptr);
    EXPECT_EQ(GameUtility::FindChildNode(boss, "body", false), &body->GetTransform());
    // The start may be given as the name of a root object, with or without the leading slash.
    EXPECT_EQ(GameUtility::FindChildObject("/boss", "body", true), body);
    EXPECT_EQ(GameUtility::FindChildObject("/arm", "hat", true), nullptr) << "no such root";
    EXPECT_EQ(GameUtility::FindChildNode("boss", "arm", true), &arm->GetTransform());
    // Without the third argument the text is a path down from boss, and it is followed through the
    // inactive arm.
    EXPECT_EQ(GameUtility::FindChildObject(boss, "arm/hat/body"), armBody);
    EXPECT_EQ(GameUtility::FindChildObject(nullptr, "body", true), nullptr);
}

TEST_F(GameUtilityScene, SwitchesOnlyWhatTheyName) {
    GameUtility::SetChildObjectActive(boss, "hat", false);
    EXPECT_FALSE(hat->ActiveSelf());
    EXPECT_TRUE(armHat->ActiveSelf()) << "only the first match changes";

    // Switches all descendants but leaves the object it is given alone; the call on arm further
    // down depends on the state left here.
    GameUtility::SetOnlyChildActive(boss, false);
    EXPECT_TRUE(boss->ActiveSelf());
    for (GameObject* g : {body, hat, arm, armHat, armBody}) {
        EXPECT_FALSE(g->ActiveSelf()) << g->Path();
    }
    GameUtility::SetOnlyChildActive(arm, true);
    EXPECT_FALSE(arm->ActiveSelf());
    EXPECT_TRUE(armHat->ActiveSelf());

    GameUtility::SetLayerRecursively(boss, 5);
    for (GameObject* g : {boss, body, hat, arm, armHat, armBody}) {
        EXPECT_EQ(g->Layer(), 5) << g->Path();
    }
}

TEST_F(GameUtilityScene, RigidBodyHelpersSeeOnlyActiveObjects) {
    EXPECT_FALSE(GameUtility::IsHasRigidBody(boss));
    auto* armBodyRb = armBody->AddComponent<engine::RigidBody>();
    EXPECT_FALSE(GameUtility::IsHasRigidBody(boss)) << "arm is inactive";
    hat->AddComponent<engine::BoxCollider>();
    auto* hatRb = hat->AddComponent<engine::RigidBody>();
    // Lifts the body to y = 10, into the line of the ray that is cast down from y = 20 at the end.
    hat->GetTransform().SetPosition({0, 10, 0});
    EXPECT_TRUE(GameUtility::IsHasRigidBody(boss));
    EXPECT_FALSE(GameUtility::IsHasRigidBody(arm));
    EXPECT_FALSE(GameUtility::IsHasRigidBody(nullptr));

    // Lets the body go through the simulation first, so that calming is tried on one already in
    // motion.
    Frames(2);
    GameUtility::RigidBodyDisable(boss);
    GameUtility::RigidBodyDisable(nullptr);
    EXPECT_TRUE(hatRb->IsSleeping());
    EXPECT_FALSE(hatRb->DetectCollisions());
    EXPECT_FALSE(hatRb->UseGravity());
    EXPECT_TRUE(armBodyRb->UseGravity()) << "inactive objects are left alone";
    const float y = hat->GetTransform().Position().y;
    // With gravity still on, thirty frames would be ample time for the body to sink visibly.
    Frames(30);
    EXPECT_FLOAT_EQ(hat->GetTransform().Position().y, y) << "a calmed body stays where it is";
    EXPECT_FALSE(engine::Physics::Raycast({{0, 20, 0}, {0, -1, 0}})) << "and touches nothing";
}

TEST(GameUtilityMath, ComparesAnglesAndIds) {
    EXPECT_FALSE(GameUtility::fEQUAL(1.0f, 1.1f, 0.1f)) << "strict, and 1.0f + 0.1f == 1.1f";
    EXPECT_TRUE(GameUtility::fEQUAL(1.0f, 1.05f, 0.1f));
    EXPECT_TRUE(GameUtility::fEQUAL(glm::vec2(1, 2), glm::vec2(1.01f, 1.99f), 0.1f));
    // Both components have to be close: x differs by 0.01, but y by 0.5, well over the tolerance.
    EXPECT_FALSE(GameUtility::fEQUAL(glm::vec2(1, 2), glm::vec2(1.01f, 2.5f), 0.1f));
    // z is left out of the comparison, so 3 against 300 does not matter.
    EXPECT_TRUE(GameUtility::fEQUAL_NOZ(glm::vec3(1, 2, 3), glm::vec3(1, 2, 300), 0.1f));

    struct AngleCase {
        float v1x, v1y, v2x, v2y, degrees;
    };
    // The angle runs clockwise from the first vector to the second, over a full turn: from (1,0)
    // to (0,-1) is 90, and to (0,1) is 270 instead of -90.
    for (const AngleCase& c : {AngleCase{1, 0, 0, 1, 270}, AngleCase{1, 0, 0, -1, 90},
                               AngleCase{1, 0, 1, 0, 0}, AngleCase{1, 0, -1, 0, 180}}) {
        EXPECT_NEAR(GameUtility::GetAngle2D(c.v1x, c.v1y, c.v2x, c.v2y), c.degrees, 1e-3f)
            << c.v2x << "," << c.v2y;
    }
    const glm::vec3 x(1, 0, 0), z(0, 0, 1);
    // The sign is that of the cross product against the up vector: x cross z is (0,-1,0), which
    // gives -1, and swapping the two gives 1.
    EXPECT_EQ(GameUtility::AngleDir(x, z, glm::vec3(0, 1, 0)), -1);
    EXPECT_EQ(GameUtility::AngleDir(z, x, glm::vec3(0, 1, 0)), 1);
    EXPECT_NEAR(GameUtility::GetAngle3D(z, x), 90.f, 1e-3f);
    EXPECT_NEAR(GameUtility::GetAngle3D(x, z), 270.f, 1e-3f);
    EXPECT_NEAR(GameUtility::GetAngle3D(x, x), 0.f, 1e-3f);

    // The first argument lands in the highest byte: 65 is 0x41, so the id reads ABCD from left to
    // right.
    EXPECT_EQ(GameUtility::MAKE_ID(65, 66, 67, 68), 0x41424344u);
    EXPECT_EQ(GameUtility::GetStringFromID(0x41424344u), "ABCD");
    // The third argument is shifted by 8 bits, so 0x100 spills into the byte of the second. An id
    // can be turned back into its letters only if each part is within 0 to 255.
    EXPECT_EQ(GameUtility::MAKE_ID(0, 0, 0x100, 0), 0x10000u) << "not masked";
}
