// Aiming on the real scene: a finger on the lower screen meets the touch area and, behind it,
// the target area; the shot it makes flies up the finger's column of the screen, clear of
// everything but the monsters' bodies and the catcher behind the rail; the play panel's
// buttons stop the UI ray, the rest of the panel lets touches through.
#include "content/LiveGameScene.h"
#include "platform/physics/Physics.h"

using engine::GameObject;
using engine::Physics;
using engine::RaycastHit;

namespace {

constexpr uint32_t kTouchMask = 1u << 8;
constexpr uint32_t kUiMask = 1u << 9;
constexpr float kShotStartY = 1.327f;
constexpr float kShotStartZ = 10.897f;
constexpr float kShotAimY = 7.478f;
constexpr float kRailZ = -3.0f;

class GameSceneAim : public LiveGameScene {
protected:
    // The touch test's two rays for a screen point; false when the touch area is missed.
    bool Touch(const glm::vec2& pixel, glm::vec3& start, glm::vec3& aim,
               float* touchDistance = nullptr) {
        const engine::Ray ray = MainCamera()->ScreenPointToRay(pixel);
        GameObject* touch = Find("/toucharea");
        GameObject* target = Find("/targetarea");
        RaycastHit hit;
        touch->SetActive(true);
        const bool onTouch = Physics::Raycast(ray, 1000.0f, kTouchMask, hit);
        touch->SetActive(false);
        if (!onTouch) {
            return false;
        }
        start = hit.point;
        if (touchDistance) {
            *touchDistance = hit.distance;
        }
        target->SetActive(true);
        const bool onTarget = Physics::Raycast(ray, 1000.0f, kTouchMask, hit);
        target->SetActive(false);
        EXPECT_TRUE(onTarget) << "the target area must lie behind every touch";
        EXPECT_GT(hit.distance, touchDistance ? *touchDistance : 0.0f) << "target behind touch";
        aim = hit.point;
        return true;
    }

    static glm::vec3 ShotStart(const glm::vec3& start) {
        return {start.x, kShotStartY, kShotStartZ};
    }
    static glm::vec3 ShotAim(const glm::vec3& aim) { return {aim.x, kShotAimY, kRailZ}; }

    // The first collider a shot's centre line (or a line beside it) meets, triggers included.
    std::string FirstOnShotPath(const glm::vec3& from, const glm::vec3& to) {
        const glm::vec3 d = glm::normalize(to - from);
        RaycastHit hit;
        if (!Physics::Raycast({from, d}, 60.0f, Physics::kAllLayers, hit)) {
            return "(nothing)";
        }
        return hit.gameObject->Path();
    }
};

// Screen points in pixels, origin bottom-left, on the default 1080 x 1920 screen.
std::vector<glm::vec2> LowerScreen() {
    std::vector<glm::vec2> out;
    for (float fx : {0.03f, 0.2f, 0.5f, 0.8f, 0.97f}) {
        for (float fy : {0.02f, 0.15f, 0.3f, 0.45f}) {
            out.push_back({fx * 1080.0f, fy * 1920.0f});
        }
    }
    return out;
}

TEST_F(GameSceneAim, EveryTouchOnTheLowerScreenAimsUpItsOwnColumn) {
    for (const glm::vec2& px : LowerScreen()) {
        glm::vec3 start, aim;
        ASSERT_TRUE(Touch(px, start, aim)) << "no touch area under " << px.x << ", " << px.y;
        // The shot starts and aims where the finger is, as the screen shows it.
        const glm::vec3 s = MainCamera()->WorldToScreenPoint(ShotStart(start));
        const glm::vec3 e = MainCamera()->WorldToScreenPoint(ShotAim(aim));
        EXPECT_NEAR(s.x, px.x, 2.0f) << "start under " << px.x << ", " << px.y;
        EXPECT_NEAR(e.x, px.x, 2.0f) << "aim under " << px.x << ", " << px.y;
        EXPECT_GT(e.y, 1300.0f) << "the aim point is on the rail, high on the screen";
    }
    // The monsters' part of the screen is not the shooting area.
    for (float fy : {0.7f, 0.9f}) {
        glm::vec3 start, aim;
        EXPECT_FALSE(Touch({540.0f, fy * 1920.0f}, start, aim)) << "touch at height " << fy;
    }
}

TEST_F(GameSceneAim, ShotsPassEverythingButTheMonstersAndEndBehindTheRail) {
    for (const glm::vec2& px : LowerScreen()) {
        glm::vec3 start, aim;
        ASSERT_TRUE(Touch(px, start, aim));
        const glm::vec3 from = ShotStart(start);
        const glm::vec3 to = ShotAim(aim);
        // The heart is 0.3 across each way; its edges fly as clear as its centre.
        for (const glm::vec3& side : {glm::vec3(0), glm::vec3(0.3f, 0, 0), glm::vec3(-0.3f, 0, 0),
                                      glm::vec3(0, 0.3f, 0), glm::vec3(0, -0.3f, 0)}) {
            EXPECT_EQ(FirstOnShotPath(from + side, to + side), "/house/shotcatch")
                << "shot from x " << from.x << " to x " << to.x;
        }
    }
}

TEST_F(GameSceneAim, EveryMonsterKindStopsAShotAimedAtItOnTheRail) {
    for (int kind = 0; kind < 10; ++kind) {
        for (float scale : {1.0f, 1.5f}) {  // on the rail, and as the boss
            GameObject* mon = Find("/mon_" + std::to_string(kind));
            mon->GetTransform().SetLocalPosition({2.0f, 6.1f, kRailZ});
            mon->GetTransform().SetLocalScale(glm::vec3(scale));
            mon->SetActive(true);
            for (float dx : {-0.5f, 0.0f, 0.5f}) {
                const glm::vec3 from(2.0f + dx * 0.5f, kShotStartY, kShotStartZ);
                EXPECT_EQ(FirstOnShotPath(from, {2.0f + dx, kShotAimY, kRailZ}),
                          mon->Path() + "/body")
                    << "kind " << kind << " scale " << scale << " dx " << dx;
            }
            mon->SetActive(false);
            mon->GetTransform().SetLocalScale(glm::vec3(1.0f));
        }
    }
}

TEST_F(GameSceneAim, AFlyingHeartEndsInAMonsterOrInTheCatcher) {
    GameObject* mon = Find("/mon_0");
    mon->GetTransform().SetLocalPosition({0.0f, 6.1f, kRailZ});
    mon->SetActive(true);
    struct Case {
        float x;
        const char* ends;
    };
    for (const Case& c : {Case{0.0f, "body"}, Case{3.0f, "shotcatch"}}) {
        const glm::vec3 from(c.x, kShotStartY, kShotStartZ);
        const glm::vec3 to(c.x, kShotAimY, kRailZ);
        GameObject* shot = MakeBody("/shotheart", from, "heart");
        shot->GetComponent<engine::RigidBody>()->SetVelocity(25.0f * glm::normalize(to - from));
        Seconds(1.0f);
        const auto& entered = shot->GetComponent<TouchRecorder>()->triggered;
        ASSERT_FALSE(entered.empty()) << "the heart from x " << c.x << " met no trigger";
        EXPECT_EQ(entered.front(), c.ends) << "the heart from x " << c.x;
        engine::Destroy(shot);
        Frames(1);
    }
}

TEST_F(GameSceneAim, ButtonsStopTheUiRayAndTheRestOfThePanelLetsTouchesThrough) {
    Frames(1);  // controls get their touch boxes when they wake
    engine::Camera* ui = UiCamera();
    for (const char* path :
         {"a_r_t/b_menu", "a_r_t/b_shop_item", "a_l_t/b_shop_coin", "a_r/u_myitem"}) {
        GameObject* b = Find(std::string("/UICamera/PanelManager/PlayPanel/") + path);
        ASSERT_NE(b, nullptr) << path;
        const glm::vec3 px = ui->WorldToScreenPoint(b->GetTransform().Position());
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(ui->ScreenPointToRay({px.x, px.y}), 10000.0f, kUiMask, hit))
            << path << " at " << px.x << ", " << px.y;
        EXPECT_EQ(hit.gameObject, b) << path;
    }
    for (const glm::vec2& px : {glm::vec2(540, 300), glm::vec2(300, 700), glm::vec2(540, 170)}) {
        EXPECT_FALSE(Physics::Raycast(ui->ScreenPointToRay(px), 10000.0f, kUiMask))
            << "a control under " << px.x << ", " << px.y;
    }
}

}  // namespace
