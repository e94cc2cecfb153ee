// Friction materials: the ice floor, swapped while coins lie on it, and material files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/physics/PhysicsScene.h"
#include "platform/storage/Resources.h"

using namespace engine;

namespace {

// Points the resource root at a fresh directory holding one good and one broken material file,
// then puts the old root back. Material files are cached, so the cache is cleared after each
// change of root; otherwise one test could get materials read from another's directory.
class Materials : public PhysicsScene {
protected:
    void SetUp() override {
        PhysicsScene::SetUp();
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        // One directory per test name, so tests running side by side don't delete each other's
        // files.
        m_Root =
            std::filesystem::path(PUSHER_TEST_TMP) / (std::string("materials.") + info->name());
        std::filesystem::remove_all(m_Root);
        std::filesystem::create_directories(m_Root / "materials");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // anything loads it. With "minimum", the low 0.02 decides against whatever friction the
        // coin has.
        std::ofstream(m_Root / "materials" / "pm_bottom_ice.json")
            << R"({"dynamicFriction": 0.02, "staticFriction": 0.02, "frictionCombine": "minimum"})";
        std::ofstream(m_Root / "materials" / "broken.json") << R"({"dynamicFriction": "slippy"})";
        m_OldRoot = Resources::Root();
        Resources::SetRoot(m_Root);
        PhysicMaterial::ClearCache();
    }
    void TearDown() override {
        Resources::SetRoot(m_OldRoot);
        PhysicMaterial::ClearCache();
        // The error_code overload reports failure without throwing, so a file that can't be
        // removed doesn't cut the teardown short.
        std::error_code ec;
        std::filesystem::remove_all(m_Root, ec);
        PhysicsScene::TearDown();
    }

    // How far a coin launched along z at 4 units/s slides on the floor before it stops.
    float Slide(GameObject* floor, const std::shared_ptr<const PhysicMaterial>& material,
                bool swapWhileLying) {
        // The material stays on the floor after the call, so the order of Slide calls matters;
        // null brings back the default.
        auto* box = floor->GetComponent<BoxCollider>();
        if (!swapWhileLying) {
            box->SetSharedMaterial(material);
        }
        // 0.117 is the table top, 0.017, plus half the coin's thickness, 0.1. From z -4, 150 ticks
        // of 0.02 s at 4 units/s cover at most 12 units, ending near 8, well inside a floor
        // reaching to 20.
        RigidBody* coin = Coin({0.0f, 0.117f, -4.0f});
        Ticks(15);  // lying on the floor, touching it
        if (swapWhileLying) {
            box->SetSharedMaterial(material);
        }
        const float start = coin->GetTransform().Position().z;
        coin->SetVelocity({0.0f, 0.0f, 4.0f});
        Ticks(150);
        const float d = coin->GetTransform().Position().z - start;
        // The next call puts its coin on the same spot, so this one must be gone first.
        Destroy(coin->GetGameObject());
        Frames(1);
        return d;
    }
    std::filesystem::path m_Root, m_OldRoot;
};

}  // namespace

TEST_F(Materials, IceMakesASlidingCoinGoFurtherAndSwapsAtOnce) {
    GameObject* floor = Table(4.0f, 20.0f);
    const auto ice = PhysicMaterial::Load("material/pm_bottom_ice");
    ASSERT_NE(ice, nullptr);
    EXPECT_FLOAT_EQ(ice->dynamicFriction, 0.02f);
    const float normal = Slide(floor, nullptr, false);
    const float icy = Slide(floor, ice, false);
    const float swapped = Slide(floor, ice, true);
    const float back = Slide(floor, nullptr, true);
    // Without this, a coin that never moved would make the threefold comparison below pass on
    // almost nothing.
    EXPECT_GT(normal, 0.1f);
    EXPECT_GT(icy, 3.0f * normal) << "normal " << normal << ", ice " << icy;
    EXPECT_NEAR(swapped, icy, 0.25f * icy) << "a coin already lying there feels the ice";
    EXPECT_NEAR(back, normal, 0.25f * normal);
    EXPECT_EQ(floor->GetComponent<BoxCollider>()->SharedMaterial(), PhysicMaterial::Default());
}

TEST_F(Materials, FilesAreSharedAndBadOnesFallBackToTheDefault) {
    const auto a = PhysicMaterial::Load("pm_bottom_ice");
    // Compares the pointers, not the contents: both spellings must lead to the same object.
    EXPECT_EQ(PhysicMaterial::Load("materials/pm_bottom_ice.json"), a) << "one shared copy";
    EXPECT_EQ(a->frictionCombine, PhysicMaterialCombine::Minimum);
    EXPECT_EQ(PhysicMaterial::Load("missing"), nullptr);
    EXPECT_EQ(PhysicMaterial::Load("broken"), nullptr);
    EXPECT_EQ(PhysicMaterial::Load("../escape"), nullptr);

    // A collider naming a missing file works with the default.
    GameObject* g = Box("floor", {0, 0, 0}, {1, 1, 1});
    std::string error;
    EXPECT_EQ(g->GetComponent<BoxCollider>()->SharedMaterial(), PhysicMaterial::Default());

    struct Case {
        const char* json;
        bool ok;
    };
    // An empty object passes, so fields are optional; wrong ranges, unknown modes, a top-level
    // array and cut-off JSON give null.
    for (const Case& c :
         {Case{R"({})", true}, Case{R"({"bounciness": 0.5})", true},
          Case{R"({"bounciness": 1.5})", false}, Case{R"({"dynamicFriction": -1})", false},
          Case{R"({"frictionCombine": "sometimes"})", false}, Case{"[1]", false},
          Case{"{", false}}) {
        EXPECT_EQ(PhysicMaterial::Parse(c.json, "x", error) != nullptr, c.ok) << c.json;
    }
}

// The pairs rank Average below Minimum, Minimum below Multiply, and Multiply below Maximum, with
// the winner on either side. So 0.2 and 0.6 give 0.4, 0.2, 0.12 and 0.6.
TEST(MaterialCombine, StrongerModeWins) {
    using C = PhysicMaterialCombine;
    EXPECT_FLOAT_EQ(PhysicMaterial::Combine(0.2f, C::Average, 0.6f, C::Average), 0.4f);
    EXPECT_FLOAT_EQ(PhysicMaterial::Combine(0.2f, C::Average, 0.6f, C::Minimum), 0.2f);
    EXPECT_FLOAT_EQ(PhysicMaterial::Combine(0.2f, C::Multiply, 0.6f, C::Minimum), 0.12f);
    EXPECT_FLOAT_EQ(PhysicMaterial::Combine(0.2f, C::Multiply, 0.6f, C::Maximum), 0.6f);
}
