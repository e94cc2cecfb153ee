/*
 * Checks what the player gets when something leaves the field. Nearly everything goes through
 * FallObject, whose flag says whether the object went over the front, which pays, or over a side,
 * which does not. Coins go back to the manager's pool for reuse, while items, crystals and figures
 * are destroyed. The credit goes to the profile at once, and the counters on screen are only
 * flagged for a later redraw. Most tests call FallObject directly; one lets real coins fall, to
 * cover the way through the physics.
 */
#include <algorithm>

#include "field/DropGameItem.h"
#include "field/FieldFixture.h"
#include "field/FigureMonster.h"
#include "field/PayFlier.h"
#include "platform/physics/RigidBody.h"

namespace {

class Payout : public FieldFixture {
protected:
    // Takes a coin from the pool and starts it with the given type. The default position suits
    // tests that pay the coin by hand before a frame can move it.
    DropCoinScript* CoinOfType(eCoinType type, const glm::vec3& pos = {1.0f, 0.117f, 7.5f}) {
        DropCoinScript* coin = m_Gm->GetEmptyMedal();
        coin->DropStart(pos, type);
        return coin;
    }
};

TEST_F(Payout, EachCoinTypePaysItsCoinsAndExperience) {
    struct Case {
        eCoinType type;
        bool doubleCoin;
        int coins;
        float exp;
    };
    // Double coin doubles the coins but not the experience: a 30xp coin gives 4 either way while
    // its coins go from 1 to 2. The experience types add 1 and 3 to the usual 1. The wall, ice and
    // shower types pay like a plain coin, whatever else they set off.
    const Case cases[] = {
        {eCoinType::eCoinType_def, false, 1, 1.0f},
        {eCoinType::eCoinType_2coin, false, 2, 1.0f},
        {eCoinType::eCoinType_5coin, false, 5, 1.0f},
        {eCoinType::eCoinType_10xp, false, 1, 2.0f},
        {eCoinType::eCoinType_30xp, false, 1, 4.0f},
        {eCoinType::eCoinType_big, false, 10, 1.0f},
        {eCoinType::eCoinType_def, true, 2, 1.0f},
        {eCoinType::eCoinType_big, true, 20, 1.0f},
        {eCoinType::eCoinType_30xp, true, 2, 4.0f},
        {eCoinType::eCoinType_wall, false, 1, 1.0f},
        {eCoinType::eCoinType_ice, false, 1, 1.0f},
        {eCoinType::eCoinType_coinshower, true, 2, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << ToInt(c.type) << " double " << c.doubleCoin);
        m_Gm->m_bDoubleCoin = c.doubleCoin;
        // Emptied so that the gauge afterwards is this coin's experience alone.
        m_Profile->m_exp = 0.0f;
        const int before = m_Profile->CoinNum;
        DropCoinScript* coin = CoinOfType(c.type);
        m_Gm->FallObject(coin->GetGameObject(), true);
        EXPECT_EQ(m_Profile->CoinNum - before, c.coins);
        EXPECT_FLOAT_EQ(m_Profile->m_exp, c.exp);
        EXPECT_FALSE(coin->GetGameObject()->ActiveSelf());
        // The paid coin goes to the end of the pool, where later coins are taken from.
        EXPECT_EQ(m_Gm->m_medallist.back(), coin);
        EXPECT_EQ(m_Gm->m_nUIIndicator & (GameManager::kUICoin | GameManager::kUIExp),
                  GameManager::kUICoin | GameManager::kUIExp);
        // Cleared so that the next case has to raise both flags itself.
        m_Gm->m_nUIIndicator = 0;
    }
}

TEST_F(Payout, AQCoinPaysTwoToTenCoinsDoubledUnderDoubleCoin) {
    for (bool doubleCoin : {false, true}) {
        m_Gm->m_bDoubleCoin = doubleCoin;
        int lowest = 1000;
        int highest = 0;
        // With nine possible amounts drawn evenly, 200 coins would miss one of the ends about once
        // in ten billion runs, so both limits can be checked exactly.
        for (int i = 0; i < 200; ++i) {
            const int before = m_Profile->CoinNum;
            m_Gm->FallObject(CoinOfType(eCoinType::eCoinType_Q)->GetGameObject(), true);
            // Takes the doubling out again, so both passes expect the same range: 2 to 10 drawn, 4
            // to 20 paid when doubled.
            const int paid = (m_Profile->CoinNum - before) / (doubleCoin ? 2 : 1);
            lowest = std::min(lowest, paid);
            highest = std::max(highest, paid);
        }
        EXPECT_EQ(lowest, 2);
        EXPECT_EQ(highest, 10);
    }
}

TEST_F(Payout, APaidCoinRestartsTheRegenerationCountdownAndRaisesTheGauge) {
    // Long enough for several steps, so the return to 20 below can be told from a count that had
    // not moved.
    RunFor(5.05f);
    EXPECT_LT(m_Gm->m_nGiveCoinTimeCount, 20);
    const float gauge = m_Profile->JackPotPoint;
    m_Gm->FallObject(CoinOfType(eCoinType::eCoinType_def)->GetGameObject(), true);
    EXPECT_EQ(m_Gm->m_nGiveCoinTimeCount, 20);
    // The next step is moved as well as the count; otherwise the first second after a payout could
    // be cut short.
    EXPECT_NEAR(m_Gm->m_fNextGiveCoinUpdateTime, Now() + 1.0f, 1e-4f);
    EXPECT_GT(m_Profile->JackPotPoint, gauge);
}

TEST_F(Payout, ACoinThatFallsOverTheFrontEdgePaysAndOverASidePaysNothing) {
    const int before = m_Profile->CoinNum;
    const size_t pooled = m_Gm->m_medallist.size();
    // Placed past the front edge and left to fall, so the detector calls FallObject here and not
    // the test. The 10 coins of the big type cannot be mistaken for a regenerated coin.
    DropCoinScript* front = CoinOfType(eCoinType::eCoinType_big, {0.0f, 2.0f, 10.5f});
    RunFor(2.0f);
    EXPECT_FALSE(front->GetGameObject()->ActiveSelf());
    EXPECT_EQ(m_Profile->CoinNum, before + 10);
    EXPECT_EQ(m_Gm->m_medallist.size(), pooled + 1);

    // Emptied because the front coin has just added experience, and the side coin must add none.
    m_Profile->m_exp = 0.0f;
    DropCoinScript* side = CoinOfType(eCoinType::eCoinType_wall, {-7.0f, 2.0f, 3.0f});
    RunFor(2.0f);
    EXPECT_FALSE(side->GetGameObject()->ActiveSelf());
    EXPECT_EQ(m_Profile->CoinNum, before + 10);
    EXPECT_FLOAT_EQ(m_Profile->m_exp, 0.0f);
    EXPECT_EQ(m_Gm->m_medallist.size(), pooled + 1);
}

TEST_F(Payout, AnObjectTouchingBothDetectorsInOneStepCountsOnce) {
    const int before = m_Profile->CoinNum;
    DropCoinScript* coin = CoinOfType(eCoinType::eCoinType_5coin);
    m_Gm->FallObject(coin->GetGameObject(), true);
    // No frame runs between the three calls, as when both detectors report in one physics step.
    // The first call decides, so the coin pays its 5 once.
    m_Gm->FallObject(coin->GetGameObject(), false);
    m_Gm->FallObject(coin->GetGameObject(), true);
    EXPECT_EQ(m_Profile->CoinNum, before + 5);
    // Being in the pool twice would let the same coin be handed out twice while it is in use.
    EXPECT_EQ(std::count(m_Gm->m_medallist.begin(), m_Gm->m_medallist.end(), coin), 1);
}

TEST_F(Payout, AFullGaugeFlagsTheJackpotOnlyInPlayWithoutALevelUp) {
    // The gauge is already full, so the two calls below differ in nothing but the level-up flag. A
    // jackpot refused during a level-up is not lost: the next call flags it.
    m_Profile->JackPotPoint = 1.0f;
    m_Gm->m_bLevelUpIng = true;
    m_Gm->addJackPotPoint(false);
    EXPECT_FALSE(m_Gm->m_bJackPotStart);
    m_Gm->m_bLevelUpIng = false;
    m_Gm->addJackPotPoint(false);
    EXPECT_TRUE(m_Gm->m_bJackPotStart);
    EXPECT_TRUE(m_Gm->m_nUIIndicator & GameManager::kUIJackPot);
}

TEST_F(Payout, AGiftOfCrystalsRefreshesTheCrystalCounter) {
    const int cash = m_Profile->Cash;
    m_Gm->GiftCrystal(3);
    EXPECT_EQ(m_Profile->Cash, cash + 3);
    EXPECT_TRUE(m_Gm->m_nUIIndicator & GameManager::kUICash);
}

TEST_F(Payout, CoinsPaidInHighQualityStartFlyUpSpritesATenthOfASecondApart) {
    m_Gm->FallObject(CoinOfType(eCoinType::eCoinType_5coin)->GetGameObject(), true);
    std::vector<float> delays;
    for (PayFlier* f : m_Gm->m_payflierlist) {
        if (f->bUsed) {
            // At frame index 0 a sprite still waits for its start time, so the delay is what is
            // left of that; one already past it has started and counts as 0.
            delays.push_back(f->m_frameindex == 0 ? f->m_fNextTime - Now() : 0.0f);
        }
    }
    // The sprites need not stand in the list in the order they start. Sorted, five coins give 0,
    // 0.1, 0.2, 0.3 and 0.4 seconds.
    std::sort(delays.begin(), delays.end());
    ASSERT_EQ(delays.size(), 5u);
    for (size_t i = 0; i < delays.size(); ++i) {
        EXPECT_NEAR(delays[i], 0.1f * static_cast<float>(i), 1e-4f);
    }
    // The last sprite starts 0.4 seconds in, which leaves it 0.8 to finish before being freed and
    // hidden.
    RunFor(1.2f);
    for (PayFlier* f : m_Gm->m_payflierlist) {
        EXPECT_FALSE(f->bUsed);
        EXPECT_FALSE(f->GetGameObject()->ActiveSelf());
    }

    // Below high quality the coins are still paid, but no sprite is taken from the list.
    GameDefine::rtProgramQuality = GameQuality::Middle;
    m_Gm->FallObject(CoinOfType(eCoinType::eCoinType_5coin)->GetGameObject(), true);
    for (PayFlier* f : m_Gm->m_payflierlist) {
        EXPECT_FALSE(f->bUsed);
    }
}

TEST_F(Payout, ItemsCrystalsAndFiguresAreCreditedOverTheFrontAndDestroyedEitherWay) {
    const int cash = m_Profile->Cash;
    m_Gm->DropCrystal();
    m_Gm->dropGameItem({1.0f, 7.0f, 2.0f}, eCoinType::MultiShot);
    m_Gm->figureDrop(9, false);
    std::vector<engine::GameObject*> items =
        engine::SceneManager::Get().FindGameObjectsWithTag("t_itm");
    ASSERT_EQ(items.size(), 2u);
    std::vector<engine::GameObject*> figures =
        engine::SceneManager::Get().FindGameObjectsWithTag("t_fig");
    ASSERT_EQ(figures.size(), 1u);
    for (engine::GameObject* g : items) {
        // Crystals and items share a tag and a component, and the index tells them apart: the
        // jewel index is a crystal, other values are the item's own number.
        const int index = g->GetComponent<DropGameItem>()->Index;
        EXPECT_EQ(g->Name(), "gitm");
        if (index == GameManager::jewelindex) {
            EXPECT_EQ(g->GetTransform().LocalPosition(), glm::vec3(0.0f, 5.0f, 2.0f));
        } else {
            EXPECT_EQ(index, ToInt(eGameItem::MultiShot));
        }
        m_Gm->FallObject(g, true);
        // Destruction is marked at once, and no frame has run since, so the object can still be
        // asked about it.
        EXPECT_TRUE(g->IsDestroyed());
    }
    EXPECT_EQ(m_Profile->Cash, cash + 1);
    EXPECT_EQ(m_Profile->GetItemList()[ToInt(eGameItem::MultiShot)], 1);
    EXPECT_EQ(m_Gm->m_nUIIndicator & (GameManager::kUICash | GameManager::kUIItemList),
              GameManager::kUICash | GameManager::kUIItemList);

    EXPECT_EQ(
        figures[0]->GetTransform().LocalPosition(),
        glm::vec3(GameManager::figuredrop_x, GameManager::figuredrop_y, GameManager::figuredrop_z));
    m_Gm->FallObject(figures[0], true);
    EXPECT_TRUE(figures[0]->IsDestroyed());
    EXPECT_EQ(m_Profile->GetMonCount(9, 0), 1);
    // A regeneration figure shortens the countdown from its next restart on.
    EXPECT_EQ(m_Gm->m_userCoinChargeTimeSec, 19);

    m_Gm->DropCrystal();
    engine::GameObject* lost = engine::SceneManager::Get().FindGameObjectsWithTag("t_itm").back();
    m_Gm->FallObject(lost, false);
    EXPECT_TRUE(lost->IsDestroyed());
    // The total still holds the one crystal credited earlier; the one lost over the side is
    // destroyed without adding to it.
    EXPECT_EQ(m_Profile->Cash, cash + 1);
}

}  // namespace
