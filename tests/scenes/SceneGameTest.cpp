// The game scene's controller on the real scene: touches that shoot, the quit question, the
// background pause, item use from the list, and the scene's sounds.
#include "scenes/SceneGameWithPuzzle.h"

#include "definitions/GlobalData.h"
#include "effects/SoundManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/storage/PrefStore.h"
#include "scenes/GameSceneFixture.h"
#include "ui/MyItemListScript.h"

using namespace engine;

namespace {

class SceneGameTest : public GameSceneFixture {
protected:
    // Coins spent on shots from here on: unlimited shot, so hearts never run out.
    void CountShots() {
        GM().m_bUnlimited = true;
        User().CoinNum = 1000;
    }
    int Shots() const { return 1000 - User().CoinNum; }
    void Hold(glm::vec2 at, int frames) {
        Hands().held = true;
        Hands().position = at;
        Frames(frames);
        Hands().held = false;
        Frames(1);
    }
    GameObject* ControllerObject() const { return Scene()->GetGameObject(); }
    GameObject* QuitObject() const { return GlobalData::Manager->QuitObject.Get(); }
};

TEST_F(SceneGameTest, HoldingTheTouchAreaShootsOncePerFifthOfASecond) {
    CountShots();
    Hold(TouchArea(0.3f), 120);  // 2 s
    EXPECT_GE(Shots(), 10);
    EXPECT_LE(Shots(), 11);
    // Each shot starts on the touch area and aims at the target area behind it.
    EXPECT_NE(Scene()->m_shotstartpos, glm::vec3(0.0f));
    EXPECT_NE(Scene()->m_shotendpos, glm::vec3(0.0f));
    EXPECT_FALSE(Scene()->m_toucharea->ActiveSelf());
    EXPECT_FALSE(Scene()->m_targetarea->ActiveSelf());
    const int shots = Shots();
    Frames(60);  // lifted: nothing more
    EXPECT_EQ(Shots(), shots);
}

TEST_F(SceneGameTest, ATapOnAPlayPanelButtonOverTheTouchAreaDoesNotShoot) {
    CountShots();
    // Put the owned-item button right over the touch area on screen.
    UIControl* button = AutoplayBot::FindControl("OnMyItemView");
    ASSERT_NE(button, nullptr);
    const glm::vec2 at = TouchArea(0.0f);
    Camera* ui = Scene()->UICamera();
    ASSERT_NE(ui, nullptr);
    Transform& t = button->GetGameObject()->GetTransform();
    const Ray ray = ui->ScreenPointToRay(at);
    t.SetPosition(glm::vec3(ray.origin.x, ray.origin.y, t.Position().z));
    ASSERT_TRUE(GM().m_myitemlistscript);
    const bool open = GM().m_myitemlistscript->m_bOpen;

    TapAt(at);
    EXPECT_EQ(Shots(), 0);
    EXPECT_NE(GM().m_myitemlistscript->m_bOpen, open);  // the button took the tap
    // Away from the button the same area shoots.
    GameSeconds(0.3);
    Hold(TouchArea(0.9f), 1);
    EXPECT_EQ(Shots(), 1);
}

TEST_F(SceneGameTest, NoTouchIsAcceptedWhileTimeStands) {
    CountShots();
    Hold(TouchArea(), 1);
    ASSERT_EQ(Shots(), 1);
    Time::SetTimeScale(0.0f);
    Hold(TouchArea(), 120);
    EXPECT_EQ(Shots(), 1);
    Time::SetTimeScale(1.0f);
    Hold(TouchArea(), 13);
    EXPECT_EQ(Shots(), 2);
}

TEST_F(SceneGameTest, BackAsksTheQuitQuestionWithTimeStoppedAndBackAgainCancels) {
    ASSERT_EQ(QuitObject(), ControllerObject());
    Time::SetTimeScale(0.5f);
    Back();
    EXPECT_TRUE(Window().IsShown());
    EXPECT_EQ(Window().Text(), GlobalData::Manager->GetString(eStrIndex::MsgGotoMenu));
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_EQ(QuitObject(), Window().GetGameObject());
    // The field stands still meanwhile: a touch shoots nothing.
    CountShots();
    Hold(TouchArea(), 30);
    EXPECT_EQ(Shots(), 0);

    Back();
    EXPECT_FALSE(Window().IsShown());
    EXPECT_EQ(Time::TimeScale(), 0.5f);
    EXPECT_EQ(QuitObject(), ControllerObject());
    Back();  // and asks again
    EXPECT_TRUE(Window().IsShown());
    EXPECT_TRUE(TapNamed("msg_c_2"));  // Cancel by the button
    EXPECT_FALSE(Window().IsShown());
    EXPECT_EQ(Time::TimeScale(), 0.5f);
}

TEST_F(SceneGameTest, OkOnTheQuitQuestionShowsTheWaitingNoticeSavesAndLoadsTheTitle) {
    Back();
    User().CoinNum = 123;
    ASSERT_TRUE(TapNamed("msg_c_1"));
    EXPECT_TRUE(Window().IsShown());
    EXPECT_EQ(Window().Text(), GlobalData::Manager->GetString(eStrIndex::MsgWait));
    EXPECT_TRUE(GlobalData::Manager->bInputDisable);
    EXPECT_EQ(PrefStore::Get().GetInt("c", -1), 123);
    EXPECT_EQ(AutoplayBot::FindControlNamed("msg_c_1"), nullptr);
    // Nothing more is accepted while the game is left: no holder for the back key, no shot.
    EXPECT_EQ(QuitObject(), nullptr);
    Hands().held = true;
    Hands().position = TouchArea();
    EXPECT_FALSE(Scene()->IsTouchShotArea());

    Frames(4);
    EXPECT_EQ(SceneManager::Get().ActiveScene().Name(), "SceneTitle");
    EXPECT_EQ(SceneGameWithPuzzle::ms_pkInstance, nullptr);
    // The title sets time going again.
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(SceneGameTest, BackgroundPauseSavesAndTheReturnShowsThePausedNoticeInSilence) {
    SoundManager* sound = SoundManager::Manager;
    ASSERT_NE(sound, nullptr);
    User().CoinNum = 77;
    Hands().pause = true;
    Frames(1);
    EXPECT_EQ(PrefStore::Get().GetInt("c", -1), 77);
    EXPECT_EQ(Scene()->m_nGamePause, 1);
    Hands().resume = true;
    Frames(1);
    EXPECT_EQ(Scene()->m_nGamePause, 2);
    EXPECT_TRUE(Window().IsShown());
    EXPECT_EQ(Window().Text(), GlobalData::Manager->GetString(eStrIndex::MsgGamePaused));
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_FALSE(sound->bMusic);
    EXPECT_FALSE(sound->bEffect);

    // Another trip away while the notice is up saves nothing again.
    User().CoinNum = 78;
    Hands().pause = true;
    Frames(1);
    Hands().resume = true;
    Frames(1);
    EXPECT_EQ(PrefStore::Get().GetInt("c", -1), 77);
    EXPECT_EQ(Scene()->m_nGamePause, 2);

    ASSERT_TRUE(TapNamed("msg_c_1"));
    EXPECT_EQ(Scene()->m_nGamePause, 0);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(sound->bMusic, User().bOnBGM);
    EXPECT_EQ(sound->bEffect, User().bOnSound);
}

TEST_F(SceneGameTest, APauseWhileSomethingElseHoldsTimeShowsNoNotice) {
    Time::SetTimeScale(0.0f);  // as the shop and the menu hold it
    Hands().pause = true;
    Frames(1);
    EXPECT_EQ(Scene()->m_nGamePause, 3);
    Hands().resume = true;
    Frames(1);
    EXPECT_EQ(Scene()->m_nGamePause, 0);
    EXPECT_FALSE(Window().IsShown());
    EXPECT_EQ(Time::TimeScale(), 0.0f);
}

TEST_F(SceneGameTest, AnItemUsedFromTheListClosesItAndNoneOwnedDoesNothing) {
    MyItemListScript* list = GM().m_myitemlistscript;
    ASSERT_NE(list, nullptr);
    User().m_item_itm.fill(0);
    User().AddGameItem(ToInt(eGameItem::Unlimited), 1);

    ASSERT_TRUE(Tap("OnMyItemView"));
    ASSERT_TRUE(list->m_bOpen);
    ASSERT_TRUE(Tap("OnMyItem3"));
    EXPECT_EQ(User().m_item_itm[ToInt(eGameItem::Unlimited)], 0);
    EXPECT_TRUE(GM().m_bUnlimited);
    EXPECT_FALSE(list->m_bOpen);

    ASSERT_TRUE(Tap("OnMyItemView"));
    ASSERT_TRUE(list->m_bOpen);
    ASSERT_TRUE(Tap("OnMyItem1"));  // no ice owned
    EXPECT_TRUE(list->m_bOpen);
    EXPECT_EQ(User().m_item_itm[ToInt(eGameItem::Ice)], 0);

    GlobalData::Manager->bInputDisable = true;
    User().AddGameItem(ToInt(eGameItem::Ice), 1);
    Scene()->OnMyItem1();  // locked input: nothing
    EXPECT_EQ(User().m_item_itm[ToInt(eGameItem::Ice)], 1);
}

TEST_F(SceneGameTest, TheScenesSoundsPlayByNameAndFollowTheOptions) {
    SoundManager* sound = SoundManager::Manager;
    ASSERT_NE(sound, nullptr);
    for (const char* name : {"shot", "nocoin", "coindrop", "fallfront", "levelup"}) {
        EXPECT_EQ(sound->VoiceCount(name), 1u) << name;
    }
    EXPECT_EQ(sound->m_bgmname, "/bgm");
    auto* bgm = SceneManager::Get().Find("/bgm")->GetComponent<AudioSource>();
    EXPECT_TRUE(bgm->IsPlaying());

    sound->PlaySoundObject("levelup");
    const auto& voices = sound->m_objectlist.at(NameHash("levelup"));
    EXPECT_TRUE(voices.front()->IsPlaying());
    User().SetToggleOption(0);  // music off
    EXPECT_FALSE(bgm->IsPlaying());
    User().SetToggleOption(1);  // effects off
    sound->PlaySoundObject("shot");
    EXPECT_FALSE(sound->m_objectlist.at(NameHash("shot")).front()->IsPlaying());
}

}  // namespace
