// The title scene on the real content: its buttons, options, game-service buttons, the quit
// window and the back key, the end scene, and the way back from the game.
#include <nlohmann/json.hpp>

#include "effects/CloudMove.h"
#include "effects/SprAnimation.h"
#include "platform/services/ProductSettings.h"
#include "platform/storage/Resources.h"
#include "platform/time/Time.h"
#include "platform/ui/UIToggle.h"
#include "scenes/FrontEndDump.h"
#include "scenes/FrontEndFixture.h"
#include "ui/AchievementsWindow.h"
#include "ui/QuitWindow.h"

namespace {

using nlohmann::json;

// Drives the title the way a player would: a test opens it, acts through taps, the back key or
// whole frames, then reads the result from the scene objects, the stored preferences and the state
// dump. The checks are tied to frame counts, so frames added or removed between two steps change
// what a test proves.
class TitleScene : public FrontEndFixture {
protected:
    // The title as a later start opens it: a language stored, title and buttons brought in.
    void OpenTitle(int lang = 0) {
        // Stored before the scene opens, because the title picks its artwork and labels from the
        // language while it starts.
        Prefs().SetInt("lang", lang);
        Open("SceneTitle");
        // One second at 60 frames a second. Tests with timed effects count on from here.
        Frames(60);
    }
    // Looks only at the button's own active flag, not its parents', and a name that is not found
    // also gives false.
    static bool Active(std::string_view name) {
        engine::GameObject* obj = Title().buttonlist->FindChild(name);
        return obj && obj->ActiveSelf();
    }
    // Builds and parses a new dump on each call, so a value read after a tap reflects that tap.
    static json Dump() { return json::parse(FrontEndDump::ToJson())["title"]; }
};

TEST_F(TitleScene, ButtonOneIsTheTutorialUntilItWasDoneThenTheStart) {
    for (const bool done : {false, true}) {
        SCOPED_TRACE(done ? "tutorial done" : "tutorial not done");
        if (done) {
            Prefs().SetInt("tutorial", 1);
            // The flag is read at start-up: a new process.
            TearDown();
            SetUp();
            Prefs().SetInt("tutorial", 1);
        }
        OpenTitle();
        // The flag and the labels must agree: B_1 and B_2 swap roles once the tutorial is done,
        // while B_3 stays Options.
        EXPECT_EQ(Title().m_bButton1_Start, done);
        EXPECT_EQ(LabelText(Title().buttonlist->FindChild("B_1")), done ? "Start" : "Tutorial");
        EXPECT_EQ(LabelText(Title().buttonlist->FindChild("B_2")), done ? "Tutorial" : "Start");
        EXPECT_EQ(LabelText(Title().buttonlist->FindChild("B_3")), "Options");
        // Taps whichever button is Start in this pass, so both layouts must lead to the game.
        ASSERT_TRUE(Tap(done ? "B_1" : "B_2"));
        // The load must be complete when Tap returns: nothing is pending and the new scene is
        // already the active one.
        EXPECT_EQ(engine::SceneManager::Get().PendingLoad(), "") << "loads at the frame's end";
        EXPECT_EQ(SceneName(), "SceneGame");
        // The title leaves with input off and with no object holding the back key.
        EXPECT_TRUE(Global().bInputDisable);
        EXPECT_EQ(Global().QuitObject.Get(), nullptr);
    }
}

TEST_F(TitleScene, TheTutorialButtonNeverStrandsThePlayer) {
    OpenTitle();
    ASSERT_TRUE(Tap("B_1"));
    Frames(1);
    // The test holds with or without the tutorial scene. If it exists, arriving there is enough
    // and the checks below are skipped.
    if (engine::Resources::Exists("scenes/SceneTutorial.json")) {
        EXPECT_EQ(SceneName(), "SceneTutorial");
        return;
    }
    // No tutorial scene in this build: the title stays and goes on answering.
    EXPECT_EQ(SceneName(), "SceneTitle");
    // A start that leads nowhere has to give input back; the tap on B_2 then shows that the title
    // still responds.
    EXPECT_FALSE(Global().bInputDisable);
    ASSERT_TRUE(Tap("B_2"));
    EXPECT_EQ(SceneName(), "SceneGame");
}

TEST_F(TitleScene, TheArtworkFollowsTheLanguageWithEnglishForTheRest) {
    // JP and RU are the cases without artwork of their own, so both expect title_en.
    const std::pair<eNATIONCODE, const char*> cases[] = {
        {eNATIONCODE::EN, "title_en"}, {eNATIONCODE::KO, "title_ko"},
        {eNATIONCODE::JP, "title_en"}, {eNATIONCODE::CN, "title_cn"},
        {eNATIONCODE::TW, "title_tw"}, {eNATIONCODE::RU, "title_en"}};
    for (const auto& [code, art] : cases) {
        SCOPED_TRACE(art);
        // Each language gets a fresh start. The first TearDown closes the SetUp that gtest ran,
        // and gtest's own TearDown closes the last SetUp here.
        TearDown();
        SetUp();
        OpenTitle(ToInt(code));
        ASSERT_NE(Title().title, nullptr);
        EXPECT_EQ(Title().title->Name(), art);
        // Exactly one of the four pictures may be active; a second one left on would fail here
        // even if title points to the right one.
        for (const char* each : {"title_en", "title_ko", "title_cn", "title_tw"}) {
            EXPECT_EQ(Object(std::string("/MainCamera/") + each)->ActiveSelf(),
                      std::string(each) == art)
                << each;
        }
    }
}

TEST_F(TitleScene, TheBackKeyOpensTheQuitWindowWhichThenHasTheBackKey) {
    OpenTitle();
    QuitWindow& quit = *Title().m_quitWindow;
    Back();
    ASSERT_TRUE(quit.IsShown());
    // QuitObject is the object that answers the next back key. It passes from the title to the
    // window on opening and returns on cancel.
    EXPECT_EQ(Global().QuitObject.Get(), quit.GetGameObject());
    EXPECT_EQ(Dump()["panel"], "quit");
    Back();  // the window's own answer: cancel
    EXPECT_FALSE(quit.IsShown());
    EXPECT_EQ(Global().QuitObject.Get(), Title().GetGameObject());
    // A second opening proves that the title really has the back key again, beyond the pointer
    // checked above.
    Back();
    ASSERT_TRUE(quit.IsShown());
    ASSERT_TRUE(Tap("msg_c_1"));
    ASSERT_TRUE(RunUntilScene("SceneEnd", 5));
    // The end scene gets at most 12 frames to quit, so a missing quit fails the check below
    // instead of looping forever.
    for (int i = 0; i < 12 && !GetEngine().HasQuit(); ++i) {
        Frames(1);
    }
    EXPECT_TRUE(GetEngine().HasQuit());
}

TEST_F(TitleScene, TheOptionsSwitchMusicEffectsAndQualityAndKeepTheLanguage) {
    OpenTitle();
    ASSERT_TRUE(Tap("B_3"));
    Frames(30);
    EXPECT_EQ(Dump()["panel"], "option");
    EXPECT_EQ(LabelText(Title().option->FindChild("Return")), "Return");
    EXPECT_EQ(LabelText(Title().m_LangText), "English");
    const std::pair<const char*, const char*> toggles[] = {
        {"opt_bgm", "opt1"}, {"opt_eff", "opt2"}, {"opt_hq", "opt3"}};
    for (const auto& [name, key] : toggles) {
        SCOPED_TRACE(name);
        auto* toggle = Title().option->FindChild(name)->GetComponent<engine::UIToggle>();
        // State and stored value run opposite ways: state 0 goes with a stored 1. The first tap
        // gives state 1 and stores 0, the second stores 1 again. The default of -1 tells a missing
        // key from a stored 0.
        EXPECT_EQ(toggle->State(), 0);
        ASSERT_TRUE(Tap(name));
        EXPECT_EQ(Prefs().GetInt(key, -1), 0);
        EXPECT_EQ(toggle->State(), 1);
        ASSERT_TRUE(Tap(name));
        EXPECT_EQ(Prefs().GetInt(key, -1), 1);
    }
    // Closing with the language unchanged writes nothing about it.
    Prefs().DeleteKey("lang");
    // One step right and one left end on the starting language. With the key deleted beforehand,
    // HasKey shows whether closing wrote it.
    ASSERT_TRUE(Tap("lang_r"));
    ASSERT_TRUE(Tap("lang_l"));
    ASSERT_TRUE(Tap("Return"));
    Frames(30);
    EXPECT_FALSE(Prefs().HasKey("lang"));
    EXPECT_FALSE(Title().option->ActiveSelf());
    EXPECT_EQ(Dump()["panel"], "none");
    EXPECT_FALSE(Tap("Return")) << "a closed panel takes no touches";
}

TEST_F(TitleScene, ANewLanguageFromTheOptionsReloadsTheTitleInIt) {
    OpenTitle();
    ASSERT_TRUE(Tap("B_3"));
    Frames(30);
    // English is 0, so one step left wraps round to 10, the number expected in the dump and in the
    // store.
    ASSERT_TRUE(Tap("lang_l"));
    EXPECT_EQ(LabelText(Title().m_LangText), "Bahasa Indonesia");
    EXPECT_EQ(Dump()["selected"], 10);
    ASSERT_TRUE(Tap("Return"));
    ASSERT_TRUE(RunUntilScene("SceneTitle", 10));
    // The title is not simply redrawn: the change passes through SceneChangeLang, and the order of
    // the two scenes counts.
    EXPECT_EQ(Visited(), (std::vector<std::string>{"SceneChangeLang", "SceneTitle"}));
    EXPECT_EQ(Prefs().GetInt("lang", -1), 10);
    EXPECT_EQ(GameDefine::NationCode, eNATIONCODE::ID);
    Frames(1);
    // Compared with the string table rather than a literal, so the label must match the language
    // now loaded.
    EXPECT_EQ(LabelText(Title().buttonlist->FindChild("B_3")),
              Global().GetString(eStrIndex::ButtonOption));
    EXPECT_FALSE(Global().bInputDisable);
}

TEST_F(TitleScene, SigningInShowsTheServiceButtonsAndTheAchievementsScreen) {
    OpenTitle();
    EXPECT_TRUE(Active("GooglePlayIn"));
    EXPECT_FALSE(Active("GoogleAchieve"));
    // Makes the first sign-in fail, so the same button has to work again once the service is back.
    Games().SetAvailable(false);
    ASSERT_TRUE(Tap("GooglePlayIn"));
    Frames(2);
    EXPECT_TRUE(Active("GooglePlayIn")) << "a failed sign-in leaves only the sign-in button";
    EXPECT_FALSE(Active("GooglePlayOut"));
    EXPECT_FALSE(Active("RotateObject"));

    Games().SetAvailable(true);
    ASSERT_TRUE(Tap("GooglePlayIn"));
    Frames(2);
    EXPECT_FALSE(Active("GooglePlayIn"));
    for (const char* name : {"GooglePlayOut", "GoogleAchieve", "GoogleLeaderBoard"}) {
        EXPECT_TRUE(Active(name)) << name;
    }
    EXPECT_EQ(LabelText(Title().GoogleLeaderBoard), "Ranking");

    // Reported a frame before the tap, so the progress is in place when the screen opens.
    Games().ReportProgress(engine::ProductSettings::Get().AchievementId("Achieve1Id"), 100.0, {});
    Frames(1);
    ASSERT_TRUE(Tap("GoogleAchieve"));
    AchievementsWindow& screen = *Title().m_achieveWindow;
    ASSERT_TRUE(screen.IsShown());
    // The tap must open the title's own window and also reach the game service, which counts one
    // showing.
    EXPECT_EQ(Games().AchievementsShown(), 1);
    EXPECT_EQ(Dump()["panel"], "achievements");
    EXPECT_NE(LabelText(screen.GetGameObject()->FindChild("row1")).find("First Level Up"),
              std::string::npos);
    EXPECT_NE(LabelText(screen.GetGameObject()->FindChild("row2")).find("0%"), std::string::npos);
    Back();
    EXPECT_FALSE(screen.IsShown());
    EXPECT_EQ(Global().QuitObject.Get(), Title().GetGameObject());

    ASSERT_TRUE(Tap("GooglePlayOut"));
    EXPECT_TRUE(Active("GooglePlayIn"));
    EXPECT_FALSE(Active("GoogleAchieve"));
    // The platform kept the player in: the sign-in button brings the buttons straight back.
    ASSERT_TRUE(Tap("GooglePlayIn"));
    // No extra frames here, unlike after the first sign-in: the buttons must have switched by the
    // time Tap returns.
    EXPECT_TRUE(Active("GoogleAchieve"));
    EXPECT_FALSE(Active("GooglePlayIn"));
}

TEST_F(TitleScene, TheMonstersPopUpOneAfterAnother) {
    OpenTitle();
    engine::GameObject* first = Object("/MainCamera/TitleMonsters/mon_pig");
    engine::GameObject* last = Object("/MainCamera/TitleMonsters/mon_sheep");
    // A monster that is not up yet is flat, with a y scale of 0; it reaches 1 when fully up.
    EXPECT_FLOAT_EQ(last->GetTransform().LocalScale().y, 0.0f);
    Frames(60);  // 2 s in: the first is up, the fifth (3 s) not yet
    EXPECT_FLOAT_EQ(first->GetTransform().LocalScale().y, 1.0f);
    EXPECT_FLOAT_EQ(last->GetTransform().LocalScale().y, 0.0f);
    // With the 60 frames of OpenTitle and the 60 above this makes 180, or 3 s, when the fifth must
    // be up.
    Frames(60);
    EXPECT_FLOAT_EQ(last->GetTransform().LocalScale().y, 1.0f);
}

// The game scene's quit question lands on a title that runs: time going, input open.
class GameToTitle : public GameSceneFixture {};

TEST_F(GameToTitle, LeavingTheGameSavesAndOpensARunningTitle) {
    Back();
    ASSERT_TRUE(TapNamed("msg_c_1"));
    // The instance pointer is null until the title exists, so it serves as the sign of arrival,
    // with a limit of 10 frames.
    for (int i = 0; i < 10 && SceneTitle::ms_pkInstance == nullptr; ++i) {
        Frames(1);
    }
    ASSERT_NE(SceneTitle::ms_pkInstance, nullptr);
    // Only the presence of the saved keys is checked, not their values.
    EXPECT_TRUE(Prefs().HasKey("l"));
    EXPECT_TRUE(Prefs().HasKey("ct"));
    Frames(1);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(GlobalData::GetManager()->bInputDisable);
    // The back key must belong to this new title, not to anything left from the game.
    EXPECT_EQ(GlobalData::GetManager()->QuitObject.Get(),
              SceneTitle::ms_pkInstance->GetGameObject());
}

}  // namespace

namespace {

TEST_F(TitleScene, CloudsDriftRightAndWrapWhileTheArtworkTwinkles) {
    OpenTitle();
    auto& scene = engine::SceneManager::Get().ActiveScene();
    engine::GameObject* group = scene.FindByPath("/MainCamera/clouds", true);
    ASSERT_NE(group, nullptr);
    std::vector<CloudMove*> clouds;
    group->GetComponentsInChildren(clouds);
    ASSERT_GE(clouds.size(), 3u);
    // One cloud just short of the right end: it must come back at the left with a new speed.
    CloudMove* wrapping = clouds.front();
    wrapping->GetTransform().SetLocalPosition(glm::vec3(99.99f, 80.0f, 40.0f));
    const float oldSpeed = wrapping->m_speed;
    // Taken after the first cloud was moved, in the same order as clouds, so the indexes match
    // below.
    std::vector<float> before;
    for (CloudMove* c : clouds) {
        before.push_back(c->GetTransform().LocalPosition().x);
    }
    auto* sparkle = scene.FindByPath("/MainCamera/title_en/sparkle0", true);
    ASSERT_NE(sparkle, nullptr);
    auto* book = sparkle->GetComponent<SprAnimation>();
    ASSERT_NE(book, nullptr);
    const int frame = book->m_nFrame;
    // Just one frame: the wrapped cloud sits exactly on the left end now, and further frames would
    // move it off and break the equality.
    Frames(1);
    EXPECT_FLOAT_EQ(wrapping->GetTransform().LocalPosition().x, CloudMove::m_guidex1);
    EXPECT_NE(wrapping->m_speed, oldSpeed);
    Frames(29);
    EXPECT_TRUE(book->m_bPlay);
    EXPECT_NE(book->m_nFrame, frame);
    // Starts at 1 because cloud 0 has wrapped, so its x is now smaller than before.
    for (size_t i = 1; i < clouds.size(); ++i) {
        EXPECT_GT(clouds[i]->GetTransform().LocalPosition().x, before[i]) << i;
    }
    // Ten seconds, checked after each frame, so even a single frame outside the two ends fails.
    for (int f = 0; f < 600; ++f) {
        Frames(1);
        for (CloudMove* c : clouds) {
            const glm::vec3 p = c->GetTransform().LocalPosition();
            ASSERT_GE(p.x, CloudMove::m_guidex1);
            ASSERT_LE(p.x, CloudMove::m_guidex2);
        }
    }
}

}  // namespace
