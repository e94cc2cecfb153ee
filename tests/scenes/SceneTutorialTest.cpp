// The tutorial on the real scene: its steps, both exercises, the gifts, the leave question and
// the way on to the game.
#include "scenes/SceneTutorial.h"

#include <nlohmann/json.hpp>
#include "platform/ui/UIPanel.h"
#include "puzzle/JewelMachine.h"

#include "scenes/TutorialDump.h"
#include "scenes/TutorialMonster.h"
#include "scenes/TutorialSceneFixture.h"
#include "scenes/TutorialText.h"

using namespace engine;

namespace {

class SceneTutorialTest : public TutorialSceneFixture {};

TEST_F(SceneTutorialTest, FirstRunPlaysBothExercisesGivesCrystalsAndLeavesForTheGame) {
    StartTutorial();
    // Both balances are noted once the tutorial has started, so the checks below measure only what
    // the lesson and the gift change.
    const int coins = User().CoinNum;
    const int crystals = User().Cash;
    EXPECT_EQ(Step(), 0);
    EXPECT_EQ(Talk(), TutorialText::Display(TutorialText::Load(), 0));
    EXPECT_NE(Talk().find('\n'), std::string::npos) << "a | in the text breaks the line";
    EXPECT_FALSE(Scene()->m_TutorialPanel->FindChild("case1")->ActiveSelf());
    ASSERT_TRUE(Next());
    EXPECT_EQ(Step(), 1);
    EXPECT_TRUE(Scene()->m_TutorialPanel->FindChild("case1")->ActiveSelf());

    PlayBothExercises();
    // The fixed board paid its one group, and the lesson never touched the player's coins.
    ASSERT_NE(GM().m_SlotMachine, nullptr);
    EXPECT_EQ(GM().m_SlotMachine->m_record.deals, 1);
    EXPECT_EQ(GM().m_SlotMachine->m_record.groups, 1);
    EXPECT_EQ(User().CoinNum, coins);
    // Coins won in the exercises land in m_tutorialCoin, which is why the player's CoinNum can
    // stay the same while this count grows.
    EXPECT_GT(GM().m_tutorialCoin, 0);

    ASSERT_TRUE(Next());  // 6 -> 7: first time
    EXPECT_EQ(Step(), 7);
    // This one tap pays the crystals, stores the "tutorial" key, sets bTutorialOK and opens the
    // notice. Step 9 comes only after the notice is answered with OK.
    ASSERT_TRUE(Next());  // the gift
    EXPECT_EQ(User().Cash, crystals + 5);
    EXPECT_EQ(User().CoinNum, coins);
    EXPECT_EQ(PrefStore::Get().GetInt("tutorial", 0), 1);
    EXPECT_TRUE(GlobalData::Manager->bTutorialOK);
    EXPECT_TRUE(Ok().IsShown());
    EXPECT_NE(Ok().Text().find('5'), std::string::npos);
    ASSERT_TRUE(Tap("OnButtonOK"));
    EXPECT_EQ(Step(), 9);
    ASSERT_TRUE(Next());
    // Input is locked as soon as the last tap is taken, before the game scene is in front; the
    // load itself gets two more frames.
    EXPECT_TRUE(GlobalData::Manager->bInputDisable);
    Frames(2);
    EXPECT_EQ(SceneManager::Get().ActiveScene().Name(), "SceneGame");
}

// With the tutorial already done, the step after the exercises is 8 instead of 7, and the gift is
// 10 coins instead of 5 crystals. Both ways meet again at step 9.
TEST_F(SceneTutorialTest, ALaterRunGivesTenCoinsAndNoCrystals) {
    StartTutorial(/*done=*/true);
    const int coins = User().CoinNum;
    const int crystals = User().Cash;
    PlayBothExercises();
    ASSERT_TRUE(Next());
    EXPECT_EQ(Step(), 8);
    ASSERT_TRUE(Next());
    EXPECT_EQ(User().CoinNum, coins + 10);
    EXPECT_EQ(User().Cash, crystals);
    ASSERT_TRUE(Tap("OnButtonOK"));
    EXPECT_EQ(Step(), 9);
}

// Cancel must restore the time scale and leave the lesson at step 1 with its text still up. The
// question is then asked a second time, since OK leaves the scene and nothing could be checked in
// it afterwards.
TEST_F(SceneTutorialTest, BackAsksToLeaveWithTimeStoppedCancelResumesOkGoesToTheTitle) {
    StartTutorial();
    ASSERT_TRUE(Next());
    Back();
    ASSERT_TRUE(Scene()->m_MsgWindow->IsShown());
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    ASSERT_TRUE(Tap("OnButtonCancel"));
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(Step(), 1);
    EXPECT_TRUE(Scene()->TalkShown());
    Back();
    ASSERT_TRUE(Tap("OnButtonOK"));
    EXPECT_EQ(SceneManager::Get().ActiveScene().Name(), "SceneTitle");
}

// The third Next brings up the first exercise's notice. Back must close it and start exercise 1
// rather than ask about leaving, and the back key must then belong to the scene's controller
// again.
TEST_F(SceneTutorialTest, BackOnTheNoticeAnswersItAsOk) {
    StartTutorial();
    ASSERT_TRUE(Next());
    ASSERT_TRUE(Next());
    ASSERT_TRUE(Next());
    ASSERT_TRUE(Ok().IsShown());
    Back();
    EXPECT_FALSE(Ok().IsShown());
    EXPECT_EQ(Scene()->m_exercise, 1);
    EXPECT_EQ(GlobalData::Manager->QuitObject.Get(), Scene()->GetGameObject());
}

TEST_F(SceneTutorialTest, TheStateDumpNamesLessonStepAndTutorialCoins) {
    StartTutorial();
    ASSERT_TRUE(Next());
    // Set by hand to a value the lesson has not reached, so finding 42 in the dump proves that it
    // reads the live count.
    GM().m_tutorialCoin = 42;
    nlohmann::json state = nlohmann::json::parse(TutorialDump::ToJson());
    EXPECT_EQ(state["active"], true);
    EXPECT_EQ(state["step"], 1);
    EXPECT_EQ(state["lesson"], 0);
    EXPECT_EQ(state["tutorial_coins"], 42);
    EXPECT_EQ(state["tutorial_done"], false);
    EXPECT_EQ(state["text"], "tutorial");
    // The dump must still give valid JSON once the tutorial scene is gone, with "active" turned to
    // false.
    SceneManager::Get().LoadSceneNow("SceneGame");
    state = nlohmann::json::parse(TutorialDump::ToJson());
    EXPECT_EQ(state["active"], false);
}

}  // namespace
