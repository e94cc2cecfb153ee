// The game menu on the real game scene: its tabs and the back key, the collection's buttons
// and viewer (locked, unowned and boss-only kinds), the option toggles with the quality rule
// of small screens, and the shuffled figure buttons.
#include "ui/MenuScript.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <glm/geometric.hpp>

#include "definitions/GameUtility.h"
#include "definitions/GlobalData.h"
#include "platform/anim/Animation.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISprite.h"
#include "platform/ui/UIToggle.h"
#include "scenes/GameSceneFixture.h"
#include "ui/FigureIcon.h"
#include "ui/FigureWindow.h"

using engine::GameObject;

namespace {

// Helpers that look into the menu of the loaded game scene. Taps go through the buttons by method
// name, while the checks read the scene objects, so wiring and result are both covered.
class MenuTest : public GameSceneFixture {
protected:
    static MenuScript& Menu() { return *Scene()->m_MenuPanel; }
    static FigureWindow& Viewer() { return *Menu().m_figureWindow.Get(); }
    // The last argument includes inactive objects, which is how a hidden button such as "menu_5"
    // can be found and checked.
    static GameObject* Find(std::string_view name) {
        return GameUtility::FindChildObject(Menu().GetGameObject(), name, true);
    }
    // A missing label gives a text of its own, so an expected empty caption, as on a locked
    // figure, cannot pass by mistake when the object is gone.
    static std::string Text(std::string_view name) {
        GameObject* obj = Find(name);
        auto* label = obj ? obj->GetComponentInChildren<engine::UILabel>(true) : nullptr;
        return label ? label->Text() : "(no label)";
    }
    // A tab counts as shown by its position at the origin, not by its active flag.
    static bool Shown(std::string_view tab) {
        return Find(tab)->GetTransform().LocalPosition() == glm::vec3(0.0f);
    }
    static GameObject* QuitObject() { return GlobalData::GetManager()->QuitObject.Get(); }
    static FigureIcon* Icon(int i) {
        return Find("figlist" + std::to_string(i))->FindChild("pic")->GetComponent<FigureIcon>();
    }
    // A failed ASSERT leaves only this helper; the calling test goes on after it.
    void OpenCollection() {
        ASSERT_TRUE(Tap("OnMenuOpen"));
        ASSERT_TRUE(Tap("ButtonCollections"));
        ASSERT_EQ(Menu().m_tabindex, 1);
    }
    bool ViewerShown() const { return Viewer().GetGameObject()->ActiveSelf(); }
};

TEST_F(MenuTest, TheMainTabHasItsCaptionsAndHidesReset) {
    // A scale other than 1 tells restoring the earlier value apart from simply resetting it.
    engine::Time::SetTimeScale(0.5f);
    ASSERT_TRUE(Tap("OnMenuOpen"));
    EXPECT_TRUE(Shown("tab1"));
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_EQ(QuitObject(), Menu().GetGameObject());
    auto& g = *GlobalData::GetManager();
    EXPECT_EQ(Text("menu_1"), g.GetString(eStrIndex::ButtonCollections));
    EXPECT_EQ(Text("menu_4"), g.GetString(eStrIndex::ButtonGotoTitle));
    EXPECT_FALSE(Find("menu_5")->ActiveSelf());
    EXPECT_EQ(Text("help_25"), g.GetString(eStrIndex::ItemDoubleShot));
    EXPECT_EQ(Text("help_38"), g.GetString(eStrIndex::Pang8Explain));
    ASSERT_TRUE(Tap("ButtonReturn"));
    EXPECT_FALSE(Menu().m_bOpen);
    EXPECT_EQ(engine::Time::TimeScale(), 0.5f) << "the scale from before, not 1";
    EXPECT_EQ(QuitObject(), Scene()->GetGameObject());

    // Go to title: the menu closes, then the game scene asks its question.
    engine::Time::SetTimeScale(1.0f);
    // Gives the dismiss of the closed menu half a second to run before the menu is opened again.
    Frames(30);
    ASSERT_TRUE(Tap("OnMenuOpen"));
    ASSERT_TRUE(Tap("ButtonQuit"));
    EXPECT_FALSE(Menu().m_bOpen);
    // The question comes a moment after the menu has closed, within 0.35 s of game time, so time
    // must be running again by then.
    EXPECT_FALSE(Window().IsShown());
    GameSeconds(0.35);
    EXPECT_TRUE(Window().IsShown());
    EXPECT_EQ(Window().Text(), g.GetString(eStrIndex::MsgGotoMenu));
}

// The key undoes one level at a time here: the viewer first, then the collection together with the
// menu. Each step checks who holds the screen before the next press.
TEST_F(MenuTest, BackKeyLeavesTheViewerThenTheCollection) {
    OpenCollection();
    ASSERT_TRUE(Tap("figureMon1"));
    ASSERT_TRUE(ViewerShown());
    EXPECT_FALSE(Shown("tab2"));
    ASSERT_NE(Viewer().m_figure.Get(), nullptr);
    // The figure hangs under the turning holder, so rotating the holder turns the model.
    EXPECT_EQ(Viewer().m_figure.Get()->Parent(), Viewer().m_pos.Get());
    Back();
    EXPECT_FALSE(ViewerShown());
    EXPECT_EQ(Viewer().m_figure.Get(), nullptr) << "the model copy goes with the viewer";
    EXPECT_TRUE(Shown("tab2"));
    EXPECT_TRUE(Menu().m_bOpen);
    Back();
    EXPECT_FALSE(Menu().m_bOpen);
    EXPECT_EQ(QuitObject(), Scene()->GetGameObject());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    // The help tab closes the whole menu at once.
    Frames(30);  // until the dismiss has run
    ASSERT_TRUE(Tap("OnMenuOpen"));
    ASSERT_TRUE(Tap("ButtonHelp"));
    ASSERT_TRUE(Tap("helpNext"));
    EXPECT_EQ(Menu().HelpPage(), 1);
    Back();
    EXPECT_FALSE(Menu().m_bOpen);
}

TEST_F(MenuTest, TheViewerTurnsOnRealTimeWhileTheFieldStandsStill) {
    OpenCollection();
    ASSERT_TRUE(Tap("figureMon1"));
    const glm::quat start = Viewer().m_pos.Get()->GetTransform().LocalRotation();
    Frames(60);  // one second of real time at time scale 0
    const glm::quat now = Viewer().m_pos.Get()->GetTransform().LocalRotation();
    // For unit quaternions the angle between two rotations is 2 * acos(|dot|). The absolute value
    // is needed because q and -q are the same rotation, and the cap at 1 keeps rounding from
    // giving acos a value it answers with NaN. At 45 degrees a second one frame is 0.75 degrees,
    // so the tolerance is two frames.
    const float degrees =
        glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(start, now)))));
    EXPECT_NEAR(degrees, 45.0f, 1.5f);
}

TEST_F(MenuTest, LockedUnownedAndBossOnlyKindsInTheCollection) {
    // Level 2 opens kinds 0 and 1. Kind 2 and above are locked unless a figure is owned, and a
    // boss figure is enough, as kind 5 shows.
    User().CanMonsterLevel = 2;
    User().m_item_mon.fill(0);
    User().m_item_boss.fill(0);
    User().m_item_boss[5] = 1;  // owl: a boss figure only, above the level's kinds
    OpenCollection();

    // Below the level's kinds with none owned: own picture, "0", viewable.
    EXPECT_TRUE(Icon(1)->ShowsOwnPicture());
    EXPECT_EQ(Text("figlist1"), "0");
    // Above it with none: locked picture, no count, not viewable.
    EXPECT_FALSE(Icon(2)->ShowsOwnPicture());
    EXPECT_EQ(Icon(2)->m_spr.Get()->LowerLeftPixel(), glm::vec2(1534.0f, 127.0f));
    EXPECT_EQ(Text("figlist2"), "");
    EXPECT_TRUE(Icon(5)->ShowsOwnPicture());
    EXPECT_EQ(Text("figlist5"), "1");

    // This call takes the kind counted from 0, while the button names count from 1: figureMon(2)
    // is the locked kind 2, but the button "figureMon2" below opens kind 1.
    Menu().figureMon(2);
    EXPECT_FALSE(ViewerShown()) << "a locked kind ignores its button";
    EXPECT_TRUE(Shown("tab2"));

    ASSERT_TRUE(Tap("figureMon2"));
    ASSERT_TRUE(ViewerShown());
    auto& g = *GlobalData::GetManager();
    EXPECT_EQ(Text("f_name"), g.GetString(ToInt(eStrIndex::FigureName1) + 1));
    EXPECT_EQ(Text("f_exp"), g.GetString(ToInt(eStrIndex::FigureAblity1) + 1));
    EXPECT_EQ(Text("f_num"), "0");
    EXPECT_EQ(Text("f_value"), "");
    ASSERT_TRUE(Tap("figureWindowClose"));

    ASSERT_TRUE(Tap("figureMon6"));
    ASSERT_TRUE(ViewerShown());
    // Ordinary figures, then boss figures in their own colour, then the sum: 0 + 1 = 1. The plain
    // "0" above is the form without boss figures.
    EXPECT_EQ(Text("f_num"), "0 + [#f98ddd]1 [#ffffff]= 1");
    EXPECT_EQ(Text("f_value"), User().GetAbilityExplain(5));
    EXPECT_FALSE(Text("f_value").empty());
}

TEST_F(MenuTest, HighQualityCannotBeSwitchedOnAtFourHundredEightyPixels) {
    SetScreenWidth(480);
    User().bHQ = false;
    GameDefine::rtProgramQuality = GameQuality::Low;
    Scene()->OnMenuOpen();  // the play panel's button is off this narrow screen
    auto* toggle = Find("opt_hq")->GetComponent<engine::UIToggle>();
    // State 1 is the off position, here and in the music test.
    EXPECT_EQ(toggle->State(), 1);
    ASSERT_TRUE(Tap("toggleTips"));
    EXPECT_FALSE(User().bHQ);
    EXPECT_EQ(toggle->State(), 1) << "the toggle shows the option as it stays";
    EXPECT_EQ(GameDefine::rtProgramQuality, GameQuality::Low);
    // Switching it off there works.
    User().bHQ = true;
    // Starts from High so that a real change can be seen. Switching off ends at Middle, while the
    // refused attempt above left Low as it was.
    GameDefine::rtProgramQuality = GameQuality::High;
    ASSERT_TRUE(Tap("toggleTips"));
    EXPECT_FALSE(User().bHQ);
    EXPECT_EQ(Prefs().GetInt("opt3", -1), 0);
    EXPECT_EQ(GameDefine::rtProgramQuality, GameQuality::Middle);
}

TEST_F(MenuTest, QualityChangesReachFlowersAndCloudsWhenTheMenuCloses) {
    GameObject* clouds = engine::SceneManager::Get().Find("/cloudgroup");
    auto* flower =
        engine::SceneManager::Get().Find("/house/flower1")->GetComponent<engine::Animation>();
    ASSERT_TRUE(Tap("OnMenuOpen"));
    // The taps below only flip the option, so the test depends on it being on at the start: the
    // first tap is then off and the second is on.
    ASSERT_TRUE(User().bHQ);
    ASSERT_TRUE(Tap("toggleTips"));  // off: the 1080-wide screen is at middle quality
    EXPECT_TRUE(clouds->Child(0)->ActiveSelf()) << "nothing changes before the menu closes";
    ASSERT_TRUE(Tap("ButtonReturn"));
    EXPECT_FALSE(clouds->Child(0)->ActiveSelf());
    EXPECT_FALSE(flower->IsPlaying());
    Frames(30);
    ASSERT_TRUE(Tap("OnMenuOpen"));
    ASSERT_TRUE(Tap("toggleTips"));
    // Closed by the back key this time, so both ways out of the menu must apply the new quality.
    Back();
    for (size_t i = 0; i < clouds->ChildCount(); ++i) {
        EXPECT_TRUE(clouds->Child(i)->ActiveSelf()) << "cloud " << i;
    }
    EXPECT_TRUE(flower->IsPlaying());
}

TEST_F(MenuTest, MusicAndEffectsTogglesFlipTheOptions) {
    ASSERT_TRUE(Tap("OnMenuOpen"));
    // The old value is read and not assumed, and the expected toggle state follows from it: music
    // that was on is now off, so state 1.
    const bool music = User().bOnBGM;
    ASSERT_TRUE(Tap("toggleBGM"));
    EXPECT_EQ(User().bOnBGM, !music);
    EXPECT_EQ(Find("opt_bgm")->GetComponent<engine::UIToggle>()->State(), music ? 1 : 0);
    ASSERT_TRUE(Tap("toggleSound"));
    EXPECT_FALSE(User().bOnSound);
    // The default of -1 shows that the 0 was written and is not just a missing key.
    EXPECT_EQ(Prefs().GetInt("opt2", -1), 0);
}

TEST_F(MenuTest, ShuffledFigureButtonsNeverStandCloserThanTenAlongXOrY) {
    GameDefine::rtProgramQuality = GameQuality::High;
    std::vector<glm::vec3> before;
    int moved = 0;
    // The places are random, so one opening proves little; 25 of them make a broken spacing rule
    // likely to show.
    for (int round = 0; round < 25; ++round) {
        Menu().OpenMenu(1);
        std::vector<glm::vec3> at;
        for (int i = 0; i < MenuScript::kFigures; ++i) {
            at.push_back(Find("figlist" + std::to_string(i))->GetTransform().LocalPosition());
        }
        for (size_t a = 0; a < at.size(); ++a) {
            EXPECT_GE(at[a].x, MenuScript::kShuffleMinX);
            EXPECT_LE(at[a].y, MenuScript::kShuffleMaxY);
            for (size_t b = a + 1; b < at.size(); ++b) {
                // Their 9.4-unit squares never overlap: ten apart along x or y.
                const glm::vec3 d = glm::abs(at[a] - at[b]);
                // The larger of the two distances decides: (0, 0) and (10, 3) are far enough
                // apart, but (0, 0) and (9, 9) are not, although their straight distance is about
                // 12.7.
                EXPECT_GE(std::max(d.x, d.y), 10.0f) << a << " and " << b;
            }
        }
        // In the first round there is nothing to compare with, and an empty list differs from a
        // full one, so it counts as moved. That is why 25 is expected and not 24.
        moved += at != before ? 1 : 0;
        before = at;
        Menu().collectionsClose();
        Frames(1);
    }
    EXPECT_EQ(moved, 25) << "each opening places them anew";
}

}  // namespace
