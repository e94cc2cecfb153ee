// The autoplay bot on the real game scene, on the real input path, at a quick pace.
#include "scenes/AutoplayBot.h"

#include <algorithm>

#include "definitions/GlobalData.h"
#include "scenes/GameSceneFixture.h"

using namespace engine;

namespace {

class AutoplayBotTest : public GameSceneFixture {
protected:
    // The casual player takes an item from the list at the pace's times.
    void UseBot(AutoplayBot::Profile profile = AutoplayBot::Profile::Casual) {
        AutoplayBot::Pace pace;
        pace.itemMin = 2.0;
        pace.itemMax = 3.0;
        pace.backMin = 4.0;
        pace.backMax = 5.0;
        pace.awayMin = 7.0;
        pace.awayMax = 8.0;
        GetEngine().SetInput(std::make_unique<BotInputBackend>(
            std::make_unique<AutoplayBot>(1, pace, profile), nullptr));
    }
};

TEST_F(AutoplayBotTest, PlaysUsesItemsAndAnswersWindowsLikeAPerson) {
    UseBot();
    User().CoinNum = 500;
    User().m_item_itm.fill(0);
    User().AddGameItem(ToInt(eGameItem::Ice), 2);
    const int coins = User().CoinNum;
    const std::string& question = GlobalData::Manager->GetString(eStrIndex::MsgGotoMenu);
    const std::string& paused = GlobalData::Manager->GetString(eStrIndex::MsgGamePaused);
    bool sawQuestion = false;
    bool sawPaused = false;
    int liftedFrames = 0;
    float minX = 1e9f;
    float maxX = -1e9f;
    for (int i = 0; i < 60 * 14; ++i) {
        Frames(1);
        if (Window().IsShown()) {
            sawQuestion |= Window().Text() == question;
            sawPaused |= Window().Text() == paused;
        } else if (Time::TimeScale() > 0.0f && !Input::PointerHeld()) {
            ++liftedFrames;
        }
        minX = std::min(minX, Scene()->m_shotstartpos.x);
        maxX = std::max(maxX, Scene()->m_shotstartpos.x);
    }
    EXPECT_LT(User().CoinNum, coins - 5);                    // it shot
    EXPECT_GT(maxX - minX, 1.0f);                            // from more than one place
    EXPECT_GT(liftedFrames, 0);                              // and lifted its finger now and then
    EXPECT_LT(User().m_item_itm[ToInt(eGameItem::Ice)], 2);  // an item from the list
    EXPECT_TRUE(sawQuestion);
    EXPECT_TRUE(sawPaused);
    // Every window gets its answer within a few seconds, and the game runs on.
    for (int i = 0; i < 60 * 6 && (Window().IsShown() || Scene()->m_nGamePause != 0); ++i) {
        Frames(1);
    }
    EXPECT_FALSE(Window().IsShown());
    EXPECT_EQ(Scene()->m_nGamePause, 0);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(SceneGameWithPuzzle::ms_pkInstance, Scene());
}

}  // namespace
