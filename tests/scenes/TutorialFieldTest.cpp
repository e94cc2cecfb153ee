// The tutorial field on the real tutorial scene: its shot and hearts, its own coin counter,
// the edges, the one fixed puzzle and its payout, the tutorial monsters, and the saved field
// that the tutorial leaves alone.
#include "effects/SoundManager.h"
#include "field/DropCoinScript.h"
#include "field/Monster.h"
#include "platform/core/Handle.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/UIPanel.h"
#include "puzzle/JewelMachine.h"
#include "scenes/TutorialMonster.h"
#include "scenes/TutorialSceneFixture.h"

using namespace engine;

namespace {

class TutorialFieldTest : public TutorialSceneFixture {
protected:
    void SetUp() override {
        TutorialSceneFixture::SetUp();
        StartTutorial();
    }
    void Shoot() { GM().TutorialShotCoin(glm::vec3(0.0f), glm::vec3(0.0f, 7.0f, -3.0f)); }
    // A coin dropped just above an edge detector of the cabinet.
    void DropCoinOn(const char* edge, eCoinType type = eCoinType::eCoinType_def) {
        GameObject* detector = SceneManager::Get().Find(std::string("/house/") + edge);
        ASSERT_NE(detector, nullptr) << edge;
        DropCoinScript* coin = GM().GetEmptyMedal();
        ASSERT_NE(coin, nullptr);
        coin->DropStart(detector->GetTransform().Position() + glm::vec3(0.0f, 1.0f, 0.0f), type);
        Frames(60);
    }
    static const JewelMachine& Puzzle() { return *GM().m_SlotMachine; }
    static std::vector<TutorialMonster*> Monsters() {
        std::vector<TutorialMonster*> out;
        for (TutorialMonster* m : GM().m_tmonlist) {
            if (m) {
                out.push_back(m);
            }
        }
        return out;
    }
};

TEST_F(TutorialFieldTest, StartsInTheTutorialStatusWithFourHeartsAndAHundredCoins) {
    EXPECT_EQ(GM().m_status, eGameManagerStatus::Tutorial);
    EXPECT_EQ(GM().m_shotcoin_cannum, 4);
    EXPECT_EQ(GM().m_shotcoin_canmax, 4);
    for (int i = 0; i < GameManager::shotcoin_max; ++i) {
        ASSERT_NE(GM().m_heartarray[i], nullptr);
        EXPECT_EQ(GM().m_heartarray[i]->ActiveSelf(), i < 4) << i;
    }
    ASSERT_NE(GM().m_uiUserCoin, nullptr);
    EXPECT_EQ(GM().m_uiUserCoin->Text(), "100");
}

TEST_F(TutorialFieldTest, ShotsSpendTutorialCoinsAndHeartsNeverThePlayersCoins) {
    const int coins = User().CoinNum;
    for (int i = 0; i < 4; ++i) {
        Shoot();
    }
    EXPECT_EQ(GM().m_shotcoin_cannum, 0);
    EXPECT_EQ(GM().m_tutorialCoin, 96);
    EXPECT_EQ(User().CoinNum, coins);
    Frames(1);
    EXPECT_EQ(GM().m_uiUserCoin->Text(), "96");
    // The fifth touch finds no heart: the empty-stock notice, nothing spent.
    Shoot();
    EXPECT_EQ(GM().m_tutorialCoin, 96);
    ASSERT_NE(GM().m_heartempty, nullptr);
    EXPECT_NE(GM().m_heartempty->State(), PanelState::Dismissed);
    // Each heart comes back 2.5 s after its shot.
    GameSeconds(2.4);
    EXPECT_EQ(GM().m_shotcoin_cannum, 0);
    GameSeconds(0.2);
    EXPECT_EQ(GM().m_shotcoin_cannum, 4);
    EXPECT_TRUE(GM().m_heartarray[3]->ActiveSelf());
    // The counter never runs out: from 1, a shot sets it to 100.
    GM().m_tutorialCoin = 1;
    Shoot();
    EXPECT_EQ(GM().m_tutorialCoin, 100);
}

TEST_F(TutorialFieldTest, OnlyTheFrontEdgeStartsTheFixedPuzzleAndOnlyOnce) {
    const int coins = User().CoinNum;
    DropCoinOn("hit_side_l");
    EXPECT_EQ(GM().m_tutorialCoin, 100);
    EXPECT_EQ(Puzzle().m_record.deals, 0);
    EXPECT_FALSE(GlobalData::Manager->bInputDisable);

    DropCoinOn("hit_ok", eCoinType::eCoinType_2coin);
    EXPECT_EQ(GM().m_tutorialCoin, 102);
    EXPECT_EQ(Puzzle().m_record.deals, 1);
    EXPECT_TRUE(Puzzle().m_bTutorial);
    EXPECT_TRUE(GlobalData::Manager->bInputDisable);
    EXPECT_EQ(User().CoinNum, coins);

    DropCoinOn("hit_ok", eCoinType::eCoinType_big);
    EXPECT_EQ(GM().m_tutorialCoin, 112);
    EXPECT_EQ(Puzzle().m_record.deals, 1);
}

TEST_F(TutorialFieldTest, TheFixedPuzzlePaysOneGroupOfThreeAndEndsExerciseTwo) {
    Scene()->TutorialGo2();
    ASSERT_EQ(Monsters().size(), 8u);
    DropCoinOn("hit_ok");
    // The board as dealt: column 3 holds kind 3 three times, touching, from the bottom.
    for (int y = 0; y < 3; ++y) {
        EXPECT_EQ(Puzzle().m_jewelarray[3][JewelMachine::SY - 1 - y], 3);
    }
    ASSERT_TRUE(FramesUntil([] { return Scene()->m_exercise == 0; }, 10.0));
    EXPECT_EQ(Puzzle().m_record.groups, 1);
    // Kind 3 pays a five-coin, made from a coin already on the field.
    EXPECT_EQ(Puzzle().m_record.coinschanged, 1);
    EXPECT_EQ(Puzzle().m_record.itemsqueued, 0);
    EXPECT_EQ(Step(), 6);
    for (TutorialMonster* m : Monsters()) {
        EXPECT_FALSE(m->GetGameObject()->ActiveSelf());
    }
    // The guide comes back a second later, with input on again.
    GameSeconds(1.1);
    EXPECT_TRUE(Scene()->TalkShown());
    EXPECT_FALSE(GlobalData::Manager->bInputDisable);
}

TEST_F(TutorialFieldTest, MonstersFallAtTheirHitCount) {
    GM().TutorialGo1();
    Frames(1);
    TutorialMonster* center = SceneManager::Get().FindObjectOfType<TutorialMonster>();
    ASSERT_NE(center, nullptr);
    EXPECT_TRUE(center->m_bCenter);
    EXPECT_EQ(center->GetGameObject()->GetComponent<Monster>(), nullptr);
    const float x = center->m_pos.x;
    GameSeconds(1.0);
    EXPECT_EQ(center->m_pos.x, x) << "the centre monster stands still";
    const Handle<GameObject> centerObject = center->GetGameObject();
    center->OnHit();
    EXPECT_FALSE(center->m_bLive);
    // Once its "die" clip ends it is gone.
    GameSeconds(3.0);
    EXPECT_EQ(centerObject.Get(), nullptr);

    GM().TutorialGo2();
    for (TutorialMonster* m : Monsters()) {
        const int hits = m->m_index + 2;  // kind 0: 2 hits, kind 1: 3 hits
        for (int h = 1; h <= hits; ++h) {
            EXPECT_TRUE(m->m_bLive) << "kind " << m->m_index << " before hit " << h;
            m->OnHit();
        }
        EXPECT_FALSE(m->m_bLive) << "kind " << m->m_index;
    }
    // Each hit queued one coin at the monster's x.
    EXPECT_GT(GM().NormalQueueCount(), 0);
}

TEST_F(TutorialFieldTest, TheTutorialNeverWritesTheSavedField) {
    PrefStore::Get().SetString("ct", "saved-field");
    GM().SaveGame();
    GlobalData::Manager->GameEnd();
    EXPECT_EQ(PrefStore::Get().GetString("ct"), "saved-field");
}

}  // namespace
