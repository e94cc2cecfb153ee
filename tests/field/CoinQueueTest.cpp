/*
 * Checks how coins enter the field, change their type and go back to the pool. Hits push an x
 * position into the normal queue, which releases coins 0.2 s apart, while special coins and items
 * go through a second queue that releases one entry per frame. The tests push entries, run frames
 * and compare the coins found on the field with those there before. Conversions work on coins
 * already lying there and fall back to the special queue when none is eligible.
 */
#include <algorithm>
#include <set>

#include "field/DropGameItem.h"
#include "field/FieldFixture.h"
#include "platform/render/MeshRenderer.h"

namespace {

class CoinQueue : public FieldFixture {
protected:
    // Runs frame by frame and records, for each coin that enters the field, the game time and
    // its drop position.
    struct Drop {
        float time;
        glm::vec3 pos;
    };
    std::vector<Drop> RecordDrops(float seconds) {
        // The coins already lying on the field are entered first, so only newcomers are recorded.
        // Coins are told apart by pointer, so one that left the field and was handed out again by
        // the pool in the meantime would not count as a new drop.
        std::set<DropCoinScript*> seen;
        for (DropCoinScript* c : CoinsOnField()) {
            seen.insert(c);
        }
        std::vector<Drop> drops;
        const double end = engine::Time::GameTime() + seconds;
        while (engine::Time::GameTime() < end) {
            // Physics steps before the frame update, so a coin dropped in this frame has not
            // moved yet.
            Frames(1);
            for (DropCoinScript* c : CoinsOnField()) {
                if (seen.insert(c).second) {
                    drops.push_back({Now(), c->GetTransform().LocalPosition()});
                }
            }
        }
        return drops;
    }
};

TEST_F(CoinQueue, ANewFieldHoldsSixteenDefaultCoinsInAGrid) {
    const std::vector<DropCoinScript*> coins = CoinsOnField();
    ASSERT_EQ(coins.size(), 16u);
    std::set<std::pair<float, float>> cells;
    for (DropCoinScript* c : coins) {
        EXPECT_EQ(c->CoinType(), eCoinType::eCoinType_def);
        EXPECT_FALSE(c->m_bInitCollision);
        const glm::vec3 p = c->GetTransform().LocalPosition();
        EXPECT_FLOAT_EQ(p.y, 0.117f);
        // A set drops duplicates, so 16 entries mean that no two coins share a cell. The corners
        // looked up below are exact binary fractions, which lets them be found without a
        // tolerance.
        cells.insert({p.x, p.z});
    }
    EXPECT_EQ(cells.size(), 16u);
    EXPECT_TRUE(cells.count({2.25f, 1.75f}));
    EXPECT_TRUE(cells.count({-2.25f, 6.25f}));
}

TEST_F(CoinQueue, AHitQueuesACoinAtTheClampedXAndQueuedCoinsDropAFifthOfASecondApart) {
    // 5.0 and -7.0 lie outside the drop range and are clamped to 3.3 and -3.3; 1.25 passes through
    // unchanged.
    m_Gm->pushNormalCoin(5.0f);
    m_Gm->pushNormalCoin(-7.0f);
    m_Gm->pushNormalCoin(1.25f);
    const std::vector<Drop> drops = RecordDrops(1.0f);
    ASSERT_EQ(drops.size(), 3u);
    EXPECT_EQ(drops[0].pos, glm::vec3(3.3f, GameManager::coindrop_y, GameManager::coindrop_z));
    EXPECT_FLOAT_EQ(drops[1].pos.x, -3.3f);
    EXPECT_FLOAT_EQ(drops[2].pos.x, 1.25f);
    for (size_t i = 1; i < drops.size(); ++i) {
        const float gap = drops[i].time - drops[i - 1].time;
        EXPECT_GE(gap, 0.2f - 1e-4f);
        // A coin can drop only on a frame, so the gap may run over 0.2 s by up to one frame but
        // must not fall short of it.
        EXPECT_LT(gap, 0.2f + 1.0f / 60.0f + 1e-4f);
    }
}

TEST_F(CoinQueue, ABurstOfHitsLosesNoCoinAndKeepsItsOrder) {
    std::vector<float> xs;
    for (int i = 0; i < 15; ++i) {
        // The positions run from -3.0 to 2.6, inside the clamp and all different, so each x
        // identifies its coin and the order can be checked.
        xs.push_back(-3.0f + 0.4f * static_cast<float>(i));
        m_Gm->pushNormalCoin(xs.back());
    }
    EXPECT_EQ(m_Gm->NormalQueueCount(), 15);
    // 15 coins at 0.2 s apart need about 3 s; the rest is slack.
    const std::vector<Drop> drops = RecordDrops(4.0f);
    ASSERT_EQ(drops.size(), 15u);
    for (size_t i = 0; i < drops.size(); ++i) {
        EXPECT_FLOAT_EQ(drops[i].pos.x, xs[i]);
    }
    EXPECT_EQ(m_Gm->NormalQueueCount(), 0);
    EXPECT_EQ(CoinsOnField().size(), 16u + 15u);
}

TEST_F(CoinQueue, TheSpecialQueueDrainsOneEntryPerFrameAndKeepsABurstWhole) {
    for (int i = 0; i < 12; ++i) {
        m_Gm->pushSpecialCoin(i % 2 ? eCoinType::eCoinType_10xp : eCoinType::eCoinType_2coin);
    }
    m_Gm->pushSpecialCoin(static_cast<eCoinType>(55));  // not a coin or an item: discarded
    // Half a frame is added so that rounding cannot decide how many frames run: it is 14, enough
    // for the 12 coins and the discarded entry.
    const std::vector<Drop> drops = RecordDrops(13.5f / 60.0f);
    ASSERT_EQ(drops.size(), 12u);
    for (size_t i = 1; i < drops.size(); ++i) {
        EXPECT_NEAR(drops[i].time - drops[i - 1].time, 1.0f / 60.0f, 1e-4f);
    }
    for (const Drop& d : drops) {
        EXPECT_FLOAT_EQ(d.pos.y, GameManager::itemdrop_y);
        EXPECT_LE(std::abs(d.pos.x), GameManager::itemdrop_x);
        EXPECT_GE(d.pos.z, 0.0f);
        EXPECT_LE(d.pos.z, GameManager::itemdrop_z);
    }
    EXPECT_EQ(m_Gm->SpecialQueueCount(), 0);
    int xp = 0;
    for (DropCoinScript* c : CoinsOnField()) {
        xp += c->CoinType() == eCoinType::eCoinType_10xp;
    }
    // The odd values of i from 0 to 11 pushed this type, which makes 6; fewer would mean that a
    // burst overwrote its own entries.
    EXPECT_EQ(xp, 6);
}

TEST_F(CoinQueue, ABigCoinIsOneAndAHalfTimesLargerUntilItLeavesTheField) {
    m_Gm->pushSpecialCoin(eCoinType::eCoinType_big);
    Frames(1);
    DropCoinScript* big = nullptr;
    for (DropCoinScript* c : CoinsOnField()) {
        if (c->CoinType() == eCoinType::eCoinType_big) {
            big = c;
        }
    }
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->GetTransform().LocalScale(), glm::vec3(1.5f));
    EXPECT_EQ(
        big->GetGameObject()->GetComponentInChildren<engine::MeshRenderer>(true)->SharedMaterial(),
        m_Gm->GetCommonMaterial(8));
    // Leaving the field has to undo both the scale and the material, because the pool gives the
    // same object out again as some other coin.
    m_Gm->FallObject(big->GetGameObject(), false);
    EXPECT_FALSE(big->GetGameObject()->ActiveSelf());
    EXPECT_EQ(big->GetTransform().LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(
        big->GetGameObject()->GetComponentInChildren<engine::MeshRenderer>(true)->SharedMaterial(),
        big->m_srcmaterial);
    // The pool hands out the coin it got back last.
    EXPECT_EQ(m_Gm->GetEmptyMedal(), big);
}

TEST_F(CoinQueue, OnlyADefaultCoinInTheSafeRegionConverts) {
    struct Case {
        glm::vec3 pos;
        bool converts;
    };
    // The cases sit on the edges: x of 3.0 and -3.0 still converts but 3.01 does not, z must stay
    // below 6.8, and y must be above 0.
    const Case cases[] = {
        {{3.0f, 0.1f, 6.79f}, true}, {{0.0f, 0.1f, 6.8f}, false}, {{3.01f, 0.1f, 1.0f}, false},
        {{-3.0f, 0.1f, 1.0f}, true}, {{0.0f, 0.0f, 1.0f}, false},
    };
    DropCoinScript* coin = CoinsOnField()[0];
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pos.x << " " << c.pos.y << " " << c.pos.z);
        // Makes the coin a default one again, since an earlier case may have turned it into a five
        // coin and it would then be refused for its type.
        coin->SetTable(c.pos);
        coin->GetTransform().SetLocalPosition(c.pos);
        EXPECT_EQ(coin->Change5Coin(), c.converts);
        EXPECT_EQ(coin->CoinType(),
                  c.converts ? eCoinType::eCoinType_5coin : eCoinType::eCoinType_def);
    }
    coin->m_cointype = eCoinType::eCoinType_2coin;
    // The position is well inside the region, so the refusal can come only from the coin's type.
    coin->GetTransform().SetLocalPosition({0.0f, 0.1f, 1.0f});
    EXPECT_FALSE(coin->ChangeBigCoin());
}

TEST_F(CoinQueue, ChangeCoinWithNoEligibleCoinQueuesANewOne) {
    for (DropCoinScript* c : CoinsOnField()) {
        c->m_cointype = eCoinType::eCoinType_10xp;
    }
    m_Gm->ChangeCoin(eCoinType::eCoinType_5coin);
    EXPECT_EQ(m_Gm->SpecialQueueCount(), 1);
    EXPECT_EQ(m_Gm->m_sc_list[0], eCoinType::eCoinType_5coin);
    m_Gm->ChangeCoin(eCoinType::eCoinType_wall);  // only five and big coins convert
    EXPECT_EQ(m_Gm->SpecialQueueCount(), 1);

    // With one default coin back, the request is met by changing that coin in place, so the queue
    // does not grow.
    CoinsOnField()[3]->m_cointype = eCoinType::eCoinType_def;
    m_Gm->ChangeCoin(eCoinType::eCoinType_big);
    EXPECT_EQ(m_Gm->SpecialQueueCount(), 1);
    int big = 0;
    for (DropCoinScript* c : CoinsOnField()) {
        big += c->CoinType() == eCoinType::eCoinType_big;
    }
    EXPECT_EQ(big, 1);
}

TEST_F(CoinQueue, AnItemEntryDropsTheItemNotACoin) {
    // The count is taken before the push, because an item shares the special queue with the coins
    // but must not add to them.
    const size_t coins = CoinsOnField().size();
    m_Gm->pushSpecialCoin(eCoinType::DoubleCoin);
    Frames(1);
    EXPECT_EQ(CoinsOnField().size(), coins);
    const std::vector<engine::GameObject*> items =
        engine::SceneManager::Get().FindGameObjectsWithTag("t_itm");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->GetComponent<DropGameItem>()->Index, ToInt(eGameItem::DoubleCoin));
    EXPECT_FLOAT_EQ(items[0]->GetTransform().LocalPosition().y, GameManager::itemdrop_y);
}

}  // namespace
