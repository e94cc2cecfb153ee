/*
 * Drives the game manager one frame at a time and checks what its frame update does on its own:
 * coin regeneration, the coin shower, pending UI refreshes and the double chance countdown. The
 * tests write the manager's counters and due times directly, step with Frames or RunFor, then
 * compare its fields with the labels and panels drawn from them. SetUIIndicator and ChangeStatus
 * are called by hand, while GetManager is tested against both a live and a cleared scene. Times
 * are taken relative to Now(), because the steps fall on frame boundaries.
 */
#include "field/FieldFixture.h"
#include "platform/storage/PrefStore.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UIProgressBar.h"

namespace {

using FrameUpdate = FieldFixture;

// The count runs from 20 down to 0, and the payout comes one step after 0, so a charge time of 20
// gives a period of 21 seconds.
TEST_F(FrameUpdate, ACoinRegeneratesEveryTwentyOneSecondsWithTwenty) {
    ASSERT_EQ(m_Gm->m_userCoinChargeTimeSec, 20);
    ClearField();  // nothing pays out meanwhile
    // The first step comes at once, then one a second; a payout restarts the count, so
    // measure from a restart.
    Frames(1);
    // Puts the manager in the state a payout leaves behind: a full count, with the next step due
    // in one second.
    m_Gm->m_nGiveCoinTimeCount = 20;
    m_Gm->m_fNextGiveCoinUpdateTime = Now() + 1.0f;
    const float start = Now();
    const int coins = m_Profile->CoinNum;
    std::vector<float> refills;
    int lowest = 20;
    // Refills are due at about 21, 42 and 63 seconds. Even with the full slack allowed below, the
    // third comes by 64.1, and a fourth could not come before 84, so the window holds exactly
    // three.
    while (Now() < start + 65.0f) {
        const int before = m_Profile->CoinNum;
        Frames(1);
        lowest = std::min(lowest, m_Gm->m_nGiveCoinTimeCount);
        if (m_Profile->CoinNum != before) {
            refills.push_back(Now() - start);
        }
    }
    // Each of the 21 steps waits for the first frame strictly after its second, so at 60
    // frames a second a step can take a frame longer.
    ASSERT_EQ(refills.size(), 3u);
    // Starting from zero makes the first gap run from the restart; later gaps run from refill to
    // refill.
    float last = 0.0f;
    for (float t : refills) {
        EXPECT_GE(t - last, 21.0f - 1e-3f);
        // One late frame for each of the 21 steps, plus one frame of margin.
        EXPECT_LE(t - last, 21.0f + 22.0f / 60.0f);
        last = t;
    }
    EXPECT_EQ(m_Profile->CoinNum, coins + 3);
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(m_Gm->m_uiCoinTime->Text(), std::to_string(m_Gm->m_nGiveCoinTimeCount));
    EXPECT_EQ(m_Gm->m_uiUserCoin->Text(), std::to_string(m_Profile->CoinNum));
}

TEST_F(FrameUpdate, ShowerCoinsFallAFifthOfASecondApartAndWaitOutFramesWithUIWork) {
    Frames(2);
    m_Gm->StartShowerCoin(3);
    std::vector<float> times;
    std::vector<int> held;
    const size_t before = CoinsOnField().size();
    for (int frame = 0; frame < 60; ++frame) {
        // Pending UI work every fifth frame holds the shower back in that frame.
        const bool uiWork = frame % 5 == 2;
        // Raised just before frames 2, 7, 12 and so on, so the work is pending when that frame
        // updates.
        if (uiWork) {
            m_Gm->SetUIIndicator(GameManager::kUIJackPot);
        }
        // Sampled before the frame, so a difference afterwards means the shower moved on within
        // that very frame.
        const int count = m_Gm->m_showercoincount;
        Frames(1);
        if (m_Gm->m_showercoincount != count) {
            times.push_back(Now());
            EXPECT_FALSE(uiWork);
        }
    }
    ASSERT_EQ(times.size(), 3u);
    for (size_t i = 1; i < times.size(); ++i) {
        EXPECT_GE(times[i] - times[i - 1], 0.2f - 1e-4f);
    }
    EXPECT_EQ(CoinsOnField().size(), before + 3);
    for (DropCoinScript* c : CoinsOnField()) {
        const glm::vec3 p = c->GetTransform().LocalPosition();
        // Coins at or below this height are skipped, so those lying on the field do not have to
        // keep within the shower's width.
        if (c->m_bInitCollision && p.y > 5.0f) {
            EXPECT_LE(std::abs(p.x), GameManager::showercoin_x);
        }
    }
}

TEST_F(FrameUpdate, PendingRefreshesAreDrawnOnceInTheNextFrame) {
    Frames(1);
    m_Profile->CoinNum = 123;
    m_Profile->Cash = 7;
    m_Profile->JackPotPoint = 0.25f;
    m_Profile->Experience = 0.5f;
    m_Gm->SetUIIndicator(GameManager::kUICoin | GameManager::kUICash);
    // The flags add up: this second call must not drop the coin and cash bits set by the first, as
    // all four values are checked after one frame.
    m_Gm->SetUIIndicator(GameManager::kUIJackPot | GameManager::kUIExp);
    // Setting a flag redraws nothing yet; the label still has its old text until the frame runs.
    EXPECT_NE(m_Gm->m_uiUserCoin->Text(), "123");
    Frames(1);
    EXPECT_EQ(m_Gm->m_nUIIndicator, 0u);
    EXPECT_EQ(m_Gm->m_uiUserCoin->Text(), "123");
    EXPECT_EQ(m_Gm->m_uiUserCash->Text(), "7");
    EXPECT_FLOAT_EQ(m_Gm->m_uiJackPotBar->Value(), 0.25f);
    EXPECT_FLOAT_EQ(m_Gm->m_uiLevelExp->Value(), 0.5f);
    EXPECT_EQ(m_Gm->m_uiUserCoinAni->CurrentTransition(), engine::PanelTransition::Show);
    // Nothing pending: nothing is redrawn.
    m_Profile->CoinNum = 5;
    // The profile now holds 5, but without a flag the label keeps 123. Whoever changes a value has
    // to raise its flag as well.
    Frames(1);
    EXPECT_EQ(m_Gm->m_uiUserCoin->Text(), "123");
}

TEST_F(FrameUpdate, TheJackpotStatusesFreezeQueuesAndRegeneration) {
    Frames(1);
    m_Gm->pushNormalCoin(0.0f);
    const int count = m_Gm->m_nGiveCoinTimeCount;
    const std::string label = m_Gm->m_uiCoinTime->Text();
    for (eGameManagerStatus s :
         {eGameManagerStatus::JackPot, eGameManagerStatus::GamePlayToJackPot}) {
        m_Gm->m_status = s;
        // In normal play three seconds would take about three steps off the count, so an unchanged
        // count and label show the freeze.
        RunFor(3.0f);
        EXPECT_EQ(m_Gm->NormalQueueCount(), 1);
        EXPECT_EQ(m_Gm->m_nGiveCoinTimeCount, count);
        EXPECT_EQ(m_Gm->m_uiCoinTime->Text(), label);
    }
}

TEST_F(FrameUpdate, ChangeStatusShowsThePlayPanelAndTheHeartsLeft) {
    m_Gm->ChangeStatus(eGameManagerStatus::JackPot);
    EXPECT_FALSE(m_Gm->m_playPanel->ActiveSelf());
    // The hearts are drawn on entering play from this number: with 2, indexes 0 and 1 are lit and
    // 2 to 4 are dark.
    m_Gm->m_shotcoin_cannum = 2;
    m_Gm->ChangeStatus(eGameManagerStatus::GamePlay);
    EXPECT_TRUE(m_Gm->m_playPanel->ActiveSelf());
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(m_Gm->m_heartarray[i]->ActiveSelf(), i < 2) << i;
    }
    // Unlimited shots override the number left: the 2 from above still stands, yet no heart is
    // lit.
    m_Gm->m_bUnlimited = true;
    m_Gm->ChangeStatus(eGameManagerStatus::GamePlay);
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(m_Gm->m_heartarray[i]->ActiveSelf()) << i;
    }
}

TEST_F(FrameUpdate, TheDoubleChanceCountsDownThenHidesItsBadge) {
    m_Gm->m_bDoubleChance = true;
    m_Gm->m_nDoubleChanceCount = 2;  // fTimeDC 2.7 truncated
    m_Gm->m_fDoubleChanceTime = Now() + 1.0f;
    m_Profile->bTimeDC = true;
    engine::PrefStore::Get().SetString("dc", "2024-05-01T12:00:02.7");
    m_Gm->DcEventObject->SetActive(true);
    std::vector<std::string> shown;
    // The limit of 10 seconds ends the loop if the chance is not cleared, so a failure shows up in
    // the checks instead of hanging the run.
    while (m_Gm->m_bDoubleChance && Now() < 10.0f) {
        const std::string before = m_Gm->dcevttext->Text();
        Frames(1);
        if (m_Gm->dcevttext->Text() != before) {
            shown.push_back(m_Gm->dcevttext->Text());
        }
    }
    // Changes of the text alone are recorded: the count starts at 2, so the first new text is 1
    // and the next is 0.
    EXPECT_EQ(shown, (std::vector<std::string>{"1", "0"}));
    EXPECT_FALSE(m_Gm->m_bDoubleChance);
    EXPECT_FALSE(m_Gm->DcEventObject->ActiveSelf());
    EXPECT_FALSE(m_Profile->bTimeDC);
    EXPECT_EQ(engine::PrefStore::Get().GetString("dc", "x"), "");
}

TEST_F(FrameUpdate, GetManagerUsesTheScenesGameManagerOrMakesOne) {
    EXPECT_EQ(GameManager::Manager, m_Gm);
    EXPECT_EQ(m_Gm->GetGameObject()->Path(), "/GameManager");
    EXPECT_EQ(GameManager::GetManager(), m_Gm);
    EXPECT_EQ(m_Gm->m_hashcodelist,
              (std::vector<uint32_t>{engine::NameHash("neo"), engine::NameHash("gitm"),
                                     engine::NameHash("figure")}));
    EXPECT_EQ(m_Gm->m_materiallist.size(), 9u);

    // Clearing the scene also has to reset the static pointer, or GetManager would hand out a
    // destroyed manager.
    engine::SceneManager::Get().Clear();
    EXPECT_EQ(GameManager::Manager, nullptr);
    GameManager* made = GameManager::GetManager();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetGameObject()->Name(), "GameManager");
    // No frame runs between the call and this check, so the new manager is started within
    // GetManager itself.
    EXPECT_TRUE(made->IsStarted());
}

}  // namespace
