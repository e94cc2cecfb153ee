// Panels: transitions that take time and one-time completion callbacks.
#include "platform/ui/UIPanel.h"

#include "platform/core/Behaviour.h"
#include "platform/core/ComponentFactory.h"
#include "platform/time/Time.h"
#include "support/AssetsDir.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Drives a UIPanel frame by frame and checks its pose, its state and when its completion callbacks
// run. The fixture loads a scene with two panels: one timed menu panel that shares its object with
// a script stub, and one hidden door panel with no show time. Each test starts a transition,
// advances frames, then reads the panel, local counters or the stub's list. Scene loading comes
// before the cached pointers are looked up, so the tests depend on SetUp having passed.
class MenuScriptStub : public ComponentT<MenuScriptStub, Behaviour> {
public:
    static constexpr std::string_view kTypeName = "TestMenuScript";
    std::vector<GameObject*> closed;
    MenuScriptStub() { Bind(); }
    MenuScriptStub(const MenuScriptStub& o) : ComponentT(o) { Bind(); }
    void Bind() {
        BindMethod("TransitionCompleteCloseMenu", &MenuScriptStub::TransitionCompleteCloseMenu);
    }
    void TransitionCompleteCloseMenu(GameObject* panel) {
        closed.push_back(panel);
        GetGameObject()->SetActive(false);
    }
};
ENGINE_REGISTER_COMPONENT(MenuScriptStub);

class PanelTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Linear easing lets the tests work out the offset halfway through from elapsed time
        // alone.
        ASSERT_TRUE(LoadSceneFromText(R"({"objects": [
            {"name": "MenuPanel", "components": [
                {"type": "UIPanel", "showTime": 0.5, "dismissTime": 0.25,
                 "showOffset": [0, -100, 0], "dismissOffset": [0, 100, 0], "easeType": "linear"},
                {"type": "TestMenuScript"}]},
            {"name": "door", "components": [
                {"type": "UIPanel", "startHidden": true, "fade": false, "dismissScale": 0,
                 "showTime": 0, "realTime": false}]}]})"));
        m_Menu = SceneManager::Get().Find("/MenuPanel");
        m_Panel = m_Menu->GetComponent<UIPanel>();
        m_Script = m_Menu->GetComponent<MenuScriptStub>();
    }
    GameObject* m_Menu = nullptr;
    UIPanel* m_Panel = nullptr;
    MenuScriptStub* m_Script = nullptr;
};

TEST_F(PanelTest, CompletionCallbackRunsOnceAndOnlyAfterTheTransition) {
    int shown = 0;
    m_Panel->Show([&](UIPanel&) { ++shown; });
    EXPECT_EQ(m_Panel->State(), PanelState::Showing);
    // Show takes the start pose at once, before a frame has run: the full showOffset and zero
    // alpha.
    EXPECT_EQ(m_Panel->VisualOffset(), glm::vec3(0, -100, 0));
    EXPECT_FLOAT_EQ(m_Panel->VisualAlpha(), 0.0f);
    Frames(15);
    EXPECT_EQ(shown, 0);
    // Fifteen frames of 1/60 s make 0.25 s, half of showTime, so -100 has moved to -50.
    EXPECT_NEAR(m_Panel->VisualOffset().y, -50.0f, 0.5f);
    // Frame 31 in total is about 0.517 s, just past the 0.5 s end.
    Frames(16);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(m_Panel->State(), PanelState::Shown);
    EXPECT_EQ(m_Panel->VisualOffset(), glm::vec3(0));
    EXPECT_FLOAT_EQ(m_Panel->VisualAlpha(), 1.0f);
    // The next transition does not call it again.
    m_Panel->Dismiss();
    Frames(20);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(m_Panel->State(), PanelState::Dismissed);
    EXPECT_EQ(m_Panel->VisualOffset(), glm::vec3(0, 100, 0));
}

TEST_F(PanelTest, NamedCallbackRegisteredBeforeTheDismissGetsThePanel) {
    m_Panel->OnNextTransitionDone(m_Menu, "TransitionCompleteCloseMenu");
    m_Panel->Dismiss();
    Frames(10);
    // Ten frames are about 0.17 s of the 0.25 s dismiss; the six after them bring it to about 0.27
    // s.
    EXPECT_TRUE(m_Script->closed.empty());
    EXPECT_TRUE(m_Menu->ActiveSelf());
    Frames(6);
    // The named method receives the panel's GameObject, whereas the lambda callbacks receive the
    // UIPanel.
    EXPECT_EQ(m_Script->closed, std::vector<GameObject*>{m_Menu});
    EXPECT_FALSE(m_Menu->ActiveSelf());
    // Open again: the callback is spent.
    m_Menu->SetActive(true);
    m_Panel->Show();
    Frames(40);
    m_Panel->Dismiss();
    Frames(40);
    EXPECT_EQ(m_Script->closed.size(), 1u);
    // The stub would have deactivated the object if the second dismiss had called it.
    EXPECT_TRUE(m_Menu->ActiveSelf());
}

TEST_F(PanelTest, ReplacedTransitionDropsItsCallbacksAndStartsFromTheCurrentPose) {
    int closed = 0;
    int opened = 0;
    m_Panel->Dismiss([&](UIPanel&) { ++closed; });
    Frames(6);  // about 0.1 s of 0.25
    const float y = m_Panel->VisualOffset().y;
    EXPECT_GT(y, 0.0f);
    m_Panel->Show([&](UIPanel&) { ++opened; });  // reopened while closing
    // The new show starts at the offset the dismiss had reached, not at showOffset's -100, so the
    // panel doesn't jump.
    EXPECT_FLOAT_EQ(m_Panel->VisualOffset().y, y);
    Frames(60);
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(m_Panel->VisualOffset(), glm::vec3(0));
}

TEST_F(PanelTest, TransitionsRunOnRealTimeAtTimeScaleZeroUnlessTold) {
    Time::SetTimeScale(0.0f);  // a shop or menu opens with the field frozen
    int shown = 0;
    m_Panel->Show([&](UIPanel&) { ++shown; });
    Frames(31);
    EXPECT_EQ(shown, 1);

    // The door follows game time: it stands still until time runs, even with no duration.
    auto* door = SceneManager::Get().Find("/door")->GetComponent<UIPanel>();
    EXPECT_EQ(door->State(), PanelState::Dismissed);
    EXPECT_FLOAT_EQ(door->VisualScale(), 0.0f);
    int opened = 0;
    door->Show([&](UIPanel&) { ++opened; });
    EXPECT_EQ(opened, 0);  // never inside the call
    // The time scale is still 0, so one step completes this show without any game time passing.
    Frames(1);
    EXPECT_EQ(opened, 1);  // no duration: the next UI step
    EXPECT_FLOAT_EQ(door->VisualScale(), 1.0f);
}

TEST_F(PanelTest, InactivePanelWaitsAndBringInScalesUp) {
    int done = 0;
    m_Panel->BringInForward([&](UIPanel&) { ++done; });
    // The scene sets no bring-in fields, so this start scale and the duration covered by 19 frames
    // are the component's defaults.
    EXPECT_FLOAT_EQ(m_Panel->VisualScale(), 0.5f);
    m_Menu->SetActive(false);
    Frames(60);
    // Sixty frames would be ample for the transition, so a count of 0 shows that an inactive panel
    // makes no progress.
    EXPECT_EQ(done, 0);
    m_Menu->SetActive(true);
    Frames(19);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(m_Panel->VisualScale(), 1.0f);
    EXPECT_FLOAT_EQ(m_Panel->Progress(), 1.0f);
}

}  // namespace
