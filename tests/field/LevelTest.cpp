/*
 * Checks when a level-up may happen and what follows from it. Most tests either pay coins through
 * FallObject, which feeds the experience gauge, or call LevelUp directly, then let the timed
 * banner run out before looking at the reward. LevelUp returns whether it went ahead; it refuses
 * during an earlier level-up, a boss time or a jackpot. Since the reward and the achievement
 * report come at the end of the presentation, a test has to wait for that before it reads them or
 * levels up again.
 */
#include "field/FieldFixture.h"
#include "platform/services/LocalGameService.h"
#include "platform/storage/PrefStore.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPanel.h"

namespace {

class Levels : public FieldFixture {
protected:
    // Takes a coin from the manager and reports it fallen over the front straight away, so a
    // payment needs neither physics nor a frame.
    void PayDefaultCoin() {
        DropCoinScript* coin = m_Gm->GetEmptyMedal();
        coin->DropStart({0.0f, 0.117f, 7.5f}, eCoinType::eCoinType_def);
        m_Gm->FallObject(coin->GetGameObject(), true);
    }
    // Pays default coins until the level changes; returns how many it took.
    int CoinsToNextLevel() {
        const int level = m_Profile->Level();
        // The bound turns a level that does not change into -1, which fails the caller's
        // comparison instead of looping forever.
        for (int n = 1; n < 1000; ++n) {
            PayDefaultCoin();
            if (m_Profile->Level() != level) {
                return n;
            }
        }
        return -1;
    }
    // The whole presentation: banner 2 s, leaving 2 s, then the reward.
    void FinishLevelUp() { RunFor(4.1f); }
    // Counts by tag, which other dropped game items carry as well, so it stands for crystals only
    // where nothing else has been dropped.
    int Crystals() const {
        return static_cast<int>(engine::SceneManager::Get().FindGameObjectsWithTag("t_itm").size());
    }
};

TEST_F(Levels, TheExperienceNeededGrowsByTenALevel) {
    ASSERT_EQ(m_Profile->Level(), 1);
    // Strictly past full: 30 points fill level 1, the 31st levels up.
    EXPECT_EQ(CoinsToNextLevel(), 31);
    // Without this wait the next level-up would be refused, and the coins paid meanwhile would
    // spoil the count.
    FinishLevelUp();
    EXPECT_EQ(CoinsToNextLevel(), 41);  // 10 x 1 + 30, then one more
    FinishLevelUp();
    // 10 x 2 + 30 is 50, and the 51st coin goes past it. The gauge starts each level empty; a
    // point carried over would have made it 50 coins.
    EXPECT_EQ(CoinsToNextLevel(), 51);
    EXPECT_EQ(m_Gm->m_uiLevel->Text(), "Lv 4");
}

TEST_F(Levels, TheLevelUpShowsTheBannerLocksInputThenLetsGo) {
    ASSERT_TRUE(m_Gm->LevelUp());
    EXPECT_TRUE(m_Gm->m_bLevelUpIng);
    EXPECT_TRUE(GlobalData::Manager->bInputDisable);
    engine::GameObject* banner = m_Gm->m_uiLevelUp->GetGameObject();
    EXPECT_TRUE(banner->ActiveSelf());
    EXPECT_EQ(m_Gm->m_uiLevelUp->CurrentTransition(), engine::PanelTransition::Show);
    // No second level-up while the first one shows.
    EXPECT_FALSE(m_Gm->LevelUp());
    EXPECT_EQ(m_Profile->Level(), 2);

    RunFor(1.9f);
    EXPECT_TRUE(m_Gm->m_bLevelUpIng);
    RunFor(0.2f);
    EXPECT_FALSE(m_Gm->m_bLevelUpIng);
    EXPECT_FALSE(GlobalData::Manager->bInputDisable);
    EXPECT_EQ(m_Gm->m_uiLevelUp->CurrentTransition(), engine::PanelTransition::Dismiss);
    // Leaving is a transition too: the banner stays active while it plays and is switched off
    // about two seconds later.
    EXPECT_TRUE(banner->ActiveSelf());
    RunFor(2.0f);
    EXPECT_FALSE(banner->ActiveSelf());
    // Level 2 brings neither a boss time nor a crystal.
    EXPECT_FALSE(m_Gm->IsInvoking("BossTimeStart"));
    EXPECT_EQ(Crystals(), 0);
}

TEST_F(Levels, OddLevelsScheduleTheBossTimeEvenLevelsDropACrystal) {
    m_Profile->m_level = 2;
    ASSERT_TRUE(m_Gm->LevelUp());
    FinishLevelUp();
    EXPECT_EQ(m_Profile->Level(), 3);
    EXPECT_TRUE(m_Gm->IsInvoking("BossTimeStart"));
    EXPECT_EQ(Crystals(), 0);

    // A boss time left scheduled could start during the next presentation, and would also make the
    // check for level 4 fail.
    m_Gm->CancelInvoke("BossTimeStart");
    ASSERT_TRUE(m_Gm->LevelUp());
    FinishLevelUp();
    EXPECT_EQ(m_Profile->Level(), 4);
    EXPECT_FALSE(m_Gm->IsInvoking("BossTimeStart"));
    ASSERT_EQ(Crystals(), 1);
    EXPECT_EQ(engine::SceneManager::Get().FindGameObjectsWithTag("t_itm")[0]->Name(), "gitm");
}

TEST_F(Levels, ALevelUpWaitsForTheBossTimeAndTheJackpot) {
    // Sets exactly one of the three obstacles in each pass, so that each is shown to be enough by
    // itself.
    for (int block = 0; block < 3; ++block) {
        m_Gm->m_bBossMode = block == 0;
        m_Gm->m_bJackPotStart = block == 1;
        m_Gm->m_status =
            block == 2 ? eGameManagerStatus::GamePlayToJackPot : eGameManagerStatus::GamePlay;
        EXPECT_FALSE(m_Gm->LevelUp()) << block;
    }
    m_Gm->m_bBossMode = m_Gm->m_bJackPotStart = false;
    m_Gm->m_status = eGameManagerStatus::GamePlay;
    EXPECT_EQ(m_Profile->Level(), 1);
    // The overflowed gauge stays overflowed: the next paid coin levels up.
    m_Profile->m_exp = 31.0f;
    m_Gm->m_bBossMode = true;
    PayDefaultCoin();
    EXPECT_EQ(m_Profile->Level(), 1);
    m_Gm->m_bBossMode = false;
    PayDefaultCoin();
    EXPECT_EQ(m_Profile->Level(), 2);
}

TEST_F(Levels, AchievementsAreReportedOnlyWhenSignedInAndPayACrystalOnce) {
    m_Profile->m_level = 11;
    const int cash = m_Profile->Cash;
    ASSERT_TRUE(m_Gm->LevelUp());
    FinishLevelUp();
    // Without a sign-in the level-up to 12 still happens but reports nothing, so neither the flag
    // nor the crystal comes.
    EXPECT_EQ(m_Gm->aLevelup, 0);
    EXPECT_EQ(m_Profile->Cash, cash);

    bool signedIn = false;
    Games().Authenticate([&](bool ok) { signedIn = ok; });
    Frames(2);
    ASSERT_TRUE(signedIn);
    ASSERT_TRUE(m_Gm->LevelUp());
    FinishLevelUp();
    Frames(2);
    EXPECT_EQ(m_Gm->aLevelup, 1);
    // Level 13 is already past 10, yet this level-up brings the first achievement alone; the
    // second follows with the next level-up.
    EXPECT_EQ(m_Gm->aLevel10, 0);
    EXPECT_EQ(engine::PrefStore::Get().GetInt("Achieve1"), 1);
    EXPECT_EQ(m_Profile->Cash, cash + 1);

    ASSERT_TRUE(m_Gm->LevelUp());
    FinishLevelUp();
    Frames(2);
    EXPECT_EQ(m_Gm->aLevel10, 1);
    EXPECT_EQ(engine::PrefStore::Get().GetInt("Achieve2"), 1);
    EXPECT_EQ(m_Profile->Cash, cash + 2);
    // A late second answer pays nothing more.
    m_Gm->OnAchieveLevelUp(true);
    EXPECT_EQ(m_Profile->Cash, cash + 2);
}

}  // namespace
