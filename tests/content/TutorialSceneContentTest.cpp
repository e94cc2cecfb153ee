// The tutorial scene's file as built by the loader, no script running: every object, widget,
// binding and sound the tutorial reaches by path or name is there, and the cabinet it shares
// with the game scene carries the tutorial's detectors and monsters.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "effects/SoundManager.h"
#include "field/CheckHitScript.h"
#include "field/GameManager.h"
#include "field/Monster.h"
#include "platform/anim/Animation.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UIProgressBar.h"
#include "puzzle/PuzzleHitScript.h"
#include "scenes/CheckHitScriptTutorial.h"
#include "scenes/SceneTutorial.h"
#include "scenes/TutorialMonster.h"
#include "scenes/TutorialWindow.h"
#include "support/EngineFixture.h"
#include "ui/MsgScript.h"
#include "ui/MsgWindow.h"
#include "ui/OkWindow.h"

using engine::GameObject;

namespace {

// Neither path ends in a slash: the tests below append "/child" themselves, so a trailing one here
// would put a double slash into the lookups.
constexpr const char* kPanel = "/UICamera/PanelManager/TutorialPanel";
constexpr const char* kPlay = "/UICamera/PanelManager/PlayPanel";

// Builds a fresh scene for each test and offers lookups that record a failure themselves, which
// lets a test call Find or Get for the check alone and ignore the result. No test here runs a
// frame, so what they see is the scene as the loader left it.
class TutorialSceneContent : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        m_Scene = std::make_unique<engine::Scene>("SceneTutorial");
        std::string error;
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test walks a
        // half-built scene; the loader's own error text goes into the message.
        ASSERT_TRUE(engine::SceneLoader::Build(*m_Scene, "SceneTutorial", error)) << error;
    }
    void TearDown() override {
        // The scene is made after the base set-up, so it is released before the base tear-down.
        // Left to the member's destructor, it would outlive what the base fixture takes down.
        m_Scene.reset();
        EngineFixture::TearDown();
    }
    // The failure is recorded but not fatal, and null is returned, so a caller that dereferences
    // the result has to be sure of the object or check it first. Switched-off objects must be
    // found as well: a test below looks up /house/pusher and expects it to be inactive.
    GameObject* Find(const std::string& path) const {
        GameObject* obj = m_Scene->FindByPath(path, true);
        EXPECT_NE(obj, nullptr) << path;
        return obj;
    }
    // A missing object gives two failures, one from Find and one from here, while a present object
    // without the component gives just the second. Null comes back in both cases.
    template <class T>
    T* Get(const std::string& path) const {
        GameObject* obj = Find(path);
        T* c = obj ? obj->GetComponent<T>() : nullptr;
        EXPECT_NE(c, nullptr) << path << " lacks a component";
        return c;
    }
    // The button at path runs method on the object at target.
    void ExpectButton(const std::string& path, const std::string& target,
                      const std::string& method) const {
        // Get has already recorded the failure when the button is missing; the early return only
        // avoids dereferencing null.
        auto* button = Get<engine::UIButton>(path);
        if (!button) {
            return;
        }
        EXPECT_EQ(button->Method(), method) << path;
        // The target is compared by address. If both sides were null the comparison would hold,
        // but Find would already have failed the test.
        EXPECT_EQ(button->Target(), Find(target)) << path;
    }

    std::unique_ptr<engine::Scene> m_Scene;
};

TEST_F(TutorialSceneContent, TheControllerAndItsObjects) {
    auto* scene = Get<SceneTutorial>("/SceneTutorial");
    // Fatal, unlike the check inside Get, because the fields of the controller are read next.
    ASSERT_NE(scene, nullptr);
    // Comparing addresses ties each reference to the object at that exact path; an object of the
    // same name elsewhere would not pass.
    EXPECT_EQ(scene->m_maincamera.Get(), Find("/main_camera"));
    EXPECT_EQ(scene->m_uicamera.Get(), Find("/UICamera"));
    EXPECT_EQ(scene->m_pusher.Get(), Find("/pusher"));
    EXPECT_EQ(scene->m_toucharea.Get(), Find("/toucharea"));
    EXPECT_EQ(scene->m_targetarea.Get(), Find("/targetarea"));
    Get<engine::Camera>("/main_camera");
    Get<engine::Camera>("/UICamera");
    Get<GameManager>("/GameManager");
    Get<engine::Animation>("/pusher");
    for (const char* area : {"/toucharea", "/targetarea"}) {
        EXPECT_EQ(Find(area)->Layer(), 8) << area;
        Get<engine::Collider>(area);
    }
    // The game scene's pusher is the top-level one here.
    EXPECT_FALSE(Find("/house/pusher")->ActiveSelf());
}

TEST_F(TutorialSceneContent, TheTutorialPanelWithTalkBoxNoticeGuideMaskAndIllustrations) {
    Get<TutorialWindow>(std::string(kPanel) + "/talkbox");
    Get<engine::UILabel>(std::string(kPanel) + "/talkbox/text");
    // The method is given as text, so the compiler cannot notice a rename; this check does. The
    // talk box button and the mask report to the controller, while the buttons of OkPanel report
    // to the panel itself.
    ExpectButton(std::string(kPanel) + "/talkbox/button", "/SceneTutorial", "OnButtonNext");
    const std::string ok = std::string(kPanel) + "/OkPanel";
    Get<OkWindow>(ok);
    Get<engine::UILabel>(ok + "/msg_text");
    ExpectButton(ok + "/msg_ok", ok, "OnButtonOK");
    ExpectButton(ok + "/msgback", ok, "OnButtonBatang");
    ExpectButton(std::string(kPanel) + "/mask", "/SceneTutorial", "OnButtonBatang");
    for (const char* name : {"Girl", "case1", "case2", "case3"}) {
        Find(std::string(kPanel) + "/" + name);
    }
    const std::string msg = "/UICamera/PanelManager/MsgPanel";
    Get<MsgWindow>(msg);
    for (const char* child : {"msg_text", "msg_c_1", "msg_c_2", "msgback"}) {
        Find(msg + "/" + child);
    }
    // Everything on the interface is on the interface layer, which the UI camera draws.
    Find(kPanel)->ForEachInHierarchy([](GameObject* g) { EXPECT_EQ(g->Layer(), 9) << g->Path(); });
}

TEST_F(TutorialSceneContent, TheReducedPlayPanel) {
    const std::string play = kPlay;
    Get<MsgScript>(play + "/t_msg");
    // The slots are counted by the game's own constant and numbered from 0, so raising
    // shotcoin_max without adding slots to the scene fails here.
    for (int i = 0; i < GameManager::shotcoin_max; ++i) {
        Find(play + "/h_slot" + std::to_string(i));
    }
    Get<engine::UIPanel>(play + "/h_empty");
    // Label and panel are expected on the same object, hence two lookups of one path.
    Get<engine::UILabel>(play + "/a_l_t/b_coin/us_coin");
    Get<engine::UIPanel>(play + "/a_l_t/b_coin/us_coin");
    Get<PuzzleHitScript>(play + "/puzzlehit");
    Find(play + "/scr_coindrop");
    Find(play + "/t_monhit");
}

TEST_F(TutorialSceneContent, TheCabinetHasTutorialDetectorsAndTutorialMonsters) {
    for (const char* edge : {"hit_ok", "hit_side_l", "hit_side_r", "hit_back", "hit_lost"}) {
        GameObject* obj = Find(std::string("/house/") + edge);
        ASSERT_NE(obj, nullptr);
        // The tutorial's class has to replace the game's, not join it: an object that carries both
        // fails the next expectation.
        EXPECT_NE(obj->GetComponent<CheckHitScriptTutorial>(), nullptr) << edge;
        EXPECT_EQ(obj->GetComponent<CheckHitScript>(), nullptr) << edge;
    }
    for (const char* mon : {"/mon_0", "/mon_1"}) {
        GameObject* obj = Find(mon);
        ASSERT_NE(obj, nullptr);
        EXPECT_NE(obj->GetComponent<TutorialMonster>(), nullptr) << mon;
        EXPECT_EQ(obj->GetComponent<Monster>(), nullptr) << mon;
        Find(std::string(mon) + "/body");
        Find(std::string(mon) + "/crown");
        // Clips are asked for by name, so each monster needs all three under exactly these names.
        auto* anim = Get<engine::Animation>(mon);
        for (const char* clip : {"idle", "hit", "die"}) {
            EXPECT_TRUE(anim->HasClip(clip)) << mon << " " << clip;
        }
    }
    // Calls FindByPath directly because Find would record a failure for the null that is wanted
    // here.
    EXPECT_EQ(m_Scene->FindByPath("/mon_2", true), nullptr) << "the tutorial has two monster kinds";
    Get<engine::UIProgressBar>("/monlife");
    for (const char* path : {"/coin", "/shotheart", "/house/rail", "/house/bottom", "/house/side",
                             "/jewelmachine/d0", "/jewelmachine/j15", "/door"}) {
        Find(path);
    }
    for (const char* sound :
         {"shot", "hitmon0", "hitmon1", "fallfront", "puzzlestart", "puzzlehit", "5coin"}) {
        Find(std::string("/z_list/") + sound);
    }
    Find("/bgm");
}

}  // namespace
