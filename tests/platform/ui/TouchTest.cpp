// Touches reach UI widgets through a ray from the UI camera and clicks come from the pointer.
#include "platform/core/Behaviour.h"
#include "platform/core/ComponentFactory.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/input/ScriptInputBackend.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/UIButton.h"
#include "support/AssetsDir.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Sends pointer input through the engine's frame loop and counts which button methods it ends up
// calling. The fixture installs an input backend whose fields the tests set, loads a scene with a
// perspective camera and an orthographic UI camera, and turns widget positions into screen points.
// A tap then travels from the backend to Input, on to the widget under the pointer, and from there
// to the controller's counters. Two counters separate a menu click from one taken by the window in
// front. The last test replaces the backend with one that plays a text script.
class SceneController : public ComponentT<SceneController, Behaviour> {
public:
    static constexpr std::string_view kTypeName = "TestSceneController";
    int menuOpened = 0;
    int swallowed = 0;
    SceneController() { Bind(); }
    SceneController(const SceneController& o) : ComponentT(o) { Bind(); }
    void Bind() {
        BindMethod("OnMenuOpen", &SceneController::OnMenuOpen);
        BindMethod("OnButtonBatang", &SceneController::OnButtonBatang);
    }
    void OnMenuOpen() { ++menuOpened; }
    void OnButtonBatang() { ++swallowed; }
};
ENGINE_REGISTER_COMPONENT(SceneController);

// Cameras and masks pair up: 256 is layer 8, seen by the main camera, and 512 is layer 9, seen by
// the UI camera. PanelManager's z of 50 cancels the UI camera's -50, so the menu button lies at
// world z 0. MsgPanel sits at z -10, nearer the camera. The menu button gives no colliderSize and
// takes its 20 x 10 area from the sprite.
constexpr const char* kScene = R"({"objects": [
    {"name": "SceneGame", "components": [{"type": "TestSceneController"}]},
    {"name": "MainCamera", "tag": "MainCamera", "position": [0, 10, 15], "rotation": [30, 180, 0],
     "components": [{"type": "Camera", "cullingMask": 256, "fieldOfView": 45}]},
    {"name": "UICamera", "position": [0, 0, -50], "components": [
        {"type": "Camera", "orthographic": true, "orthographicSize": 100, "depth": 2,
         "cullingMask": 512, "clearFlags": "depth"}],
     "children": [{"name": "PanelManager", "position": [0, 0, 50], "children": [
        {"name": "PlayPanel", "children": [
            {"name": "menu", "position": [30, 40, 0], "components": [
                {"type": "UISprite", "size": [20, 10]},
                {"type": "UIButton", "target": "/SceneGame", "method": "OnMenuOpen"}]}]},
        {"name": "MsgPanel", "active": false, "position": [0, 0, -10], "children": [
            {"name": "msgback", "components": [
                {"type": "UIButton", "colliderSize": [300, 300, 1], "target": "/SceneGame",
                 "method": "OnButtonBatang"}]}]}]}]},
    {"name": "toucharea", "layer": 8, "components": [{"type": "BoxCollider", "size": [10, 1, 10]}]}
]})";

// Writes the pointer at the start of each frame, as a window or script backend does.
class PointerScript : public InputBackend {
public:
    bool held = false;
    glm::vec2 position{0.0f};
    // The fields are sent again on each poll, so a test's change takes effect at the next frame
    // and holds until it is changed again.
    void Poll(AppEvents&) override { Input::SetPointer(held, position); }
};

class TouchTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        auto pointer = std::make_unique<PointerScript>();
        // The raw pointer is taken before ownership moves to the engine. It is only borrowed and
        // must not be used once another backend is installed.
        m_Pointer = pointer.get();
        GetEngine().SetInput(std::move(pointer));
        ASSERT_TRUE(LoadSceneFromText(kScene));
        auto& sm = SceneManager::Get();
        m_Ui = sm.Find("/UICamera")->GetComponent<Camera>();
        m_Main = sm.Find("/MainCamera")->GetComponent<Camera>();
        m_Menu = sm.Find("/UICamera/PanelManager/PlayPanel/menu");
        m_Controller = sm.Find("/SceneGame")->GetComponent<SceneController>();
    }
    // Converts with the UI camera and drops the depth, so it suits only objects which that camera
    // shows.
    glm::vec2 ScreenOf(GameObject* obj) const {
        return glm::vec2(m_Ui->WorldToScreenPoint(obj->GetTransform().Position()));
    }
    // Holds the pointer for two frames at one point, then releases it at another for one frame.
    // Callers check the counters straight afterwards, so the click has to arrive within the
    // release frame.
    void Tap(glm::vec2 down, glm::vec2 up) {
        m_Pointer->held = true;
        m_Pointer->position = down;
        Frames(2);
        m_Pointer->held = false;
        m_Pointer->position = up;
        Frames(1);
    }
    PointerScript* m_Pointer = nullptr;
    Camera* m_Ui = nullptr;
    Camera* m_Main = nullptr;
    GameObject* m_Menu = nullptr;
    SceneController* m_Controller = nullptr;
};

TEST_F(TouchTest, RayFromTheUICameraThroughAButtonHitsItAndMissesWhenItIsInactive) {
    EXPECT_EQ(Camera::ForLayer(UIControl::kUILayer), m_Ui);
    const glm::vec2 at = ScreenOf(m_Menu);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(m_Ui->ScreenPointToRay(at), 10000.0f, 512, hit));
    EXPECT_EQ(hit.gameObject, m_Menu);
    // Near its edge still hits; just past it misses (a 20 x 10 button at 100 units per 960 px).
    const float pxPerUnit = 1920.0f / 200.0f;
    // The scale is 1920 / 200 = 9.6 pixels per unit and the button's half width is 10 units. An
    // offset of 9.5 units (91.2 px) is inside, and 10.5 units (100.8 px) is outside.
    EXPECT_TRUE(Physics::Raycast(m_Ui->ScreenPointToRay(at + glm::vec2(9.5f * pxPerUnit, 0)),
                                 10000.0f, 512));
    EXPECT_FALSE(Physics::Raycast(m_Ui->ScreenPointToRay(at + glm::vec2(10.5f * pxPerUnit, 0)),
                                  10000.0f, 512));
    // The cabinet camera's ray through the same point finds no on-screen control.
    EXPECT_FALSE(Physics::Raycast(m_Main->ScreenPointToRay(at), 10000.0f, 512));
    m_Menu->SetActive(false);
    // No frame runs after the deactivation, so the collider has to leave the ray test at once.
    EXPECT_FALSE(Physics::Raycast(m_Ui->ScreenPointToRay(at), 10000.0f, 512));
}

TEST_F(TouchTest, TapOnAButtonRunsItsMethodOnce) {
    const glm::vec2 at = ScreenOf(m_Menu);
    Tap(at, at);
    EXPECT_EQ(m_Controller->menuOpened, 1);
    // Idle frames after the release must not repeat the click.
    Frames(5);
    EXPECT_EQ(m_Controller->menuOpened, 1);
    // Pressed on the button, released elsewhere: no click.
    Tap(at, at + glm::vec2(0, 300));
    // The 300 px offset is 31.25 units, far beyond the button's half height of 5.
    EXPECT_EQ(m_Controller->menuOpened, 1);
    // Pressed elsewhere, released on it: no click either.
    Tap(at + glm::vec2(0, 300), at);
    EXPECT_EQ(m_Controller->menuOpened, 1);
}

TEST_F(TouchTest, DisabledButtonIgnoresAClick) {
    m_Menu->GetComponent<UIButton>()->SetEnabled(false);
    const glm::vec2 at = ScreenOf(m_Menu);
    Tap(at, at);
    EXPECT_EQ(m_Controller->menuOpened, 0);
    m_Menu->GetComponent<UIButton>()->SetEnabled(true);
    Tap(at, at);
    EXPECT_EQ(m_Controller->menuOpened, 1);
}

TEST_F(TouchTest, AWindowBackgroundSwallowsTouchesForWhatLiesBehind) {
    // The window is inactive in the scene, so it is looked up with the flag that also finds
    // inactive objects.
    GameObject* msg =
        SceneManager::Get().ActiveScene().FindByPath("/UICamera/PanelManager/MsgPanel", true);
    msg->SetActive(true);
    const glm::vec2 at = ScreenOf(m_Menu);
    // The UI camera is at z -50, so the ray meets the window's 300 x 300 collider after about 40
    // units and would reach the menu button only after 50.
    Tap(at, at);
    EXPECT_EQ(m_Controller->menuOpened, 0);
    // Shows that the touch was taken by the window's button and not simply lost.
    EXPECT_EQ(m_Controller->swallowed, 1);
    msg->SetActive(false);
    Tap(at, at);
    EXPECT_EQ(m_Controller->menuOpened, 1);
}

}  // namespace

// Scripts address widgets by path or name, found when the command falls due.
TEST_F(TouchTest, ScriptTapsAWidgetByPathOrNameAndStopsOnOneItCannotSee) {
    std::string error;
    auto script = InputScript::Parse(
        "tap /UICamera/PanelManager/PlayPanel/menu\nwait 0.1\ntap menu\nwait 0.1\n"
        "tap msgback\nwait 0.1\ntap menu\n",
        error);
    ASSERT_TRUE(script) << error;
    GetEngine().SetInput(std::make_unique<ScriptInputBackend>(std::move(*script), nullptr));
    testing::internal::CaptureStderr();
    // The three waits take about 18 frames in total, so 40 would be enough for the whole script. A
    // count of two rather than three therefore means that the last tap never ran.
    Frames(40);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(m_Controller->menuOpened, 2) << "the hidden panel's button stops the run there";
    EXPECT_EQ(m_Controller->swallowed, 0);
    EXPECT_NE(err.find("script line 5: no active object 'msgback'"), std::string::npos) << err;
    // A failed script command ends the run with an exit code of its own, so a caller can tell it
    // from a normal quit.
    EXPECT_EQ(GetEngine().ExitCode(), 2);
    EXPECT_TRUE(GetEngine().HasQuit());
}
