/*
 * Fires coins through the game manager's ShotCoin and checks what a shot costs, where it and its
 * companions start, what a hit drops and when a shot object is free for reuse. Shooting runs no
 * frames, so what is read straight after Shoot is the launch state; only Frames and RunFor let
 * shots fly, hearts return and coins land. Both limits, coins in the profile and hearts in the
 * manager, are set or switched off by each test as it needs.
 */
#include <algorithm>
#include <cmath>

#include "field/FieldFixture.h"
#include "platform/physics/RigidBody.h"
#include "ui/MsgScript.h"

namespace {

class Shooting : public FieldFixture {
protected:
    // Only x varies here: height and depth are passed as zero, yet the shot starts at shotstartz,
    // as the double shot test checks.
    void Shoot(float x) { m_Gm->ShotCoin(glm::vec3(x, 0, 0), glm::vec3(x, 0, 0)); }

    bool HeartShown(int i) const { return m_Gm->m_heartarray[i]->ActiveSelf(); }

    std::vector<glm::vec3> ShotPositions() const {
        std::vector<glm::vec3> out;
        for (ShotObject* s : ShotsInFlight()) {
            out.push_back(s->GetTransform().LocalPosition());
        }
        return out;
    }

    // Sorted, so that expected values can be listed from left to right whatever order the shots
    // were launched in.
    static std::vector<float> Xs(const std::vector<glm::vec3>& positions) {
        std::vector<float> xs;
        for (const glm::vec3& p : positions) {
            xs.push_back(p.x);
        }
        std::sort(xs.begin(), xs.end());
        return xs;
    }
};

TEST_F(Shooting, AShotSpendsOneCoinAndOneHeartThatReturnsAfterTheWait) {
    const int coins = m_Profile->CoinNum;
    ASSERT_EQ(m_Gm->m_shotcoin_cannum, 4);  // the profile's default of four hearts
    // Hearts are indexed from zero: with four of them, 3 is the last one lit and 4 is dark.
    EXPECT_TRUE(HeartShown(3));
    EXPECT_FALSE(HeartShown(4));

    Shoot(0.0f);
    EXPECT_EQ(m_Profile->CoinNum, coins - 1);
    EXPECT_EQ(m_Gm->m_shotcoin_cannum, 3);
    EXPECT_FALSE(HeartShown(3));
    EXPECT_TRUE(HeartShown(2));
    ASSERT_EQ(ShotsInFlight().size(), 1u);
    const glm::vec3 v =
        ShotsInFlight()[0]->GetGameObject()->GetComponent<engine::RigidBody>()->Velocity();
    EXPECT_NEAR(glm::length(v), GameManager::shotpower, 1e-3f);
    EXPECT_LT(v.z, 0.0f);

    const float wait = m_Gm->m_userShotCoinWaitTime;
    EXPECT_FLOAT_EQ(wait, 2.5f);
    // Checks both sides of the 2.5 s wait: at 2.4 s the heart is still missing, at 2.6 s it is
    // back.
    RunFor(wait - 0.1f);
    EXPECT_EQ(m_Gm->m_shotcoin_cannum, 3);
    RunFor(0.2f);
    EXPECT_EQ(m_Gm->m_shotcoin_cannum, 4);
    EXPECT_TRUE(HeartShown(3));
    // The shot flew to the back and ended in the trigger there.
    EXPECT_TRUE(ShotsInFlight().empty());
}

TEST_F(Shooting, WithoutHeartsNothingIsFiredAndNoCoinIsSpent) {
    for (int i = 0; i < 4; ++i) {
        Shoot(0.0f);
    }
    EXPECT_FALSE(HeartShown(0));
    const int coins = m_Profile->CoinNum;
    EXPECT_TRUE(m_Gm->m_bInitHeartReload);
    // The refused fifth shot costs nothing, but it clears m_bInitHeartReload and brings up the
    // message about waiting.
    Shoot(0.0f);
    EXPECT_EQ(m_Profile->CoinNum, coins);
    EXPECT_FALSE(m_Gm->m_bInitHeartReload);
    ASSERT_NE(m_Gm->m_msgobj, nullptr);
    EXPECT_EQ(m_Gm->m_msgobj->Text(),
              GlobalData::Manager->GetString(eStrIndex::MsgWaitHeartReload));
    EXPECT_EQ(ShotsInFlight().size(), 4u);
    // One wait of 2.5 s is enough to bring the count from none back to four.
    RunFor(2.6f);
    EXPECT_EQ(m_Gm->m_shotcoin_cannum, 4);
}

TEST_F(Shooting, TheLastCoinFiresAndThenNothing) {
    m_Profile->CoinNum = 1;
    Shoot(0.0f);
    EXPECT_EQ(m_Profile->CoinNum, 0);
    Shoot(0.0f);
    EXPECT_EQ(m_Profile->CoinNum, 0);
    EXPECT_EQ(ShotsInFlight().size(), 1u);
    // Only the first shot took a heart; the one refused for lack of coins left the other three
    // alone.
    EXPECT_EQ(m_Gm->m_shotcoin_cannum, 3);
}

TEST_F(Shooting, UnlimitedShotSpendsCoinsButNoHearts) {
    m_Gm->m_bUnlimited = true;
    const int coins = m_Profile->CoinNum;
    for (int i = 0; i < 6; ++i) {
        Shoot(0.0f);
    }
    EXPECT_EQ(m_Profile->CoinNum, coins - 6);
    EXPECT_EQ(m_Gm->m_shotcoin_cannum, 4);
    EXPECT_EQ(ShotsInFlight().size(), 6u);
}

// Companions start 2 units to either side and are dropped at the guides. From x 0.5 the right one
// at 2.5 is kept; from x 1 it would be at 3 and is left out. The double shot adds one coin on the
// middle line only, so both items together give four shots, not six.
TEST_F(Shooting, CompanionShotsStayStrictlyInsideTheGuides) {
    struct Case {
        float x;
        bool multi;
        bool dbl;
        std::vector<float> xs;
    };
    const Case cases[] = {
        {0.0f, true, false, {-2.0f, 0.0f, 2.0f}}, {1.0f, true, false, {-1.0f, 1.0f}},
        {-1.0f, true, false, {-1.0f, 1.0f}},      {0.5f, true, false, {-1.5f, 0.5f, 2.5f}},
        {0.0f, false, true, {0.0f, 0.0f}},        {0.0f, true, true, {-2.0f, 0.0f, 0.0f, 2.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "x " << c.x << " multi " << c.multi << " double " << c.dbl);
        // No frame runs between the cases, so the previous case's shots would still count as in
        // flight.
        for (ShotObject* s : m_Gm->m_shotlist) {
            s->bUsed = false;
        }
        m_Gm->m_bUnlimited = true;
        m_Gm->m_bMultiShot = c.multi;
        m_Gm->m_bDoubleShot = c.dbl;
        Shoot(c.x);
        EXPECT_EQ(Xs(ShotPositions()), c.xs);
    }
}

TEST_F(Shooting, TheDoubleShotStartsTwoUnitsAheadOfTheFirst) {
    m_Gm->m_bDoubleShot = true;
    Shoot(1.0f);
    std::vector<glm::vec3> pos = ShotPositions();
    ASSERT_EQ(pos.size(), 2u);
    // Shots fly towards smaller z, so descending order puts the first shot before the one ahead of
    // it.
    std::sort(pos.begin(), pos.end(),
              [](const glm::vec3& a, const glm::vec3& b) { return a.z > b.z; });
    EXPECT_FLOAT_EQ(pos[0].z, GameManager::shotstartz);
    EXPECT_NEAR(glm::length(pos[1] - pos[0]), 2.0f, 1e-4f);
    const glm::vec3 aim(1.0f, GameManager::shotendy, GameManager::mon_startz);
    // The second shot must lie on the line from the first to the aim point, so unit directions are
    // compared, not just the distance.
    const glm::vec3 dir = glm::normalize(aim - pos[0]);
    EXPECT_NEAR(glm::length(glm::normalize(pos[1] - pos[0]) - dir), 0.0f, 1e-4f);
    // One coin and one heart, whatever the items add.
    EXPECT_EQ(m_Gm->m_shotcoin_cannum, 3);
}

TEST_F(Shooting, AShotThatHitsAMonsterDropsACoinBehindItOnTheField) {
    m_Gm->m_bUnlimited = true;
    const size_t coins = CoinsOnField().size();
    DropCoinScript* dropped = nullptr;
    for (int frame = 0; frame < 600 && !dropped; ++frame) {
        // A shot every 12 frames, a fifth of a second, gives up to 50 tries at the monsters.
        if (frame % 12 == 0) {
            Shoot(0.0f);
        }
        Frames(1);
        if (CoinsOnField().size() > coins) {
            for (DropCoinScript* c : CoinsOnField()) {
                // The flag stays set until a coin lands, which tells the new coin from those
                // already lying on the field.
                if (c->m_bInitCollision) {
                    dropped = c;
                }
            }
        }
    }
    ASSERT_NE(dropped, nullptr) << "no shot hit a monster in 10 s";
    const glm::vec3 p = dropped->GetTransform().LocalPosition();
    EXPECT_LT(std::abs(p.x), 2.0f);  // where the monster was, near the aim
    EXPECT_FLOAT_EQ(p.y, GameManager::coindrop_y);
    EXPECT_FLOAT_EQ(p.z, GameManager::coindrop_z);
    // It lands on the field and stays there.
    RunFor(2.0f);
    EXPECT_TRUE(dropped->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(dropped->m_bInitCollision);
    EXPECT_LT(dropped->GetTransform().LocalPosition().y, 1.0f);
}

TEST_F(Shooting, ShotsAreReusedOnceTheyHaveEnded) {
    Shoot(0.0f);
    RunFor(1.5f);
    ASSERT_TRUE(ShotsInFlight().empty());
    Shoot(0.0f);
    EXPECT_EQ(m_Gm->m_shotlist.size(), 1u);
}

}  // namespace

namespace {

TEST_F(Shooting, AShotKnockedOffTheFieldEndsAsAMissAndComesBack) {
    // A coin falling through its path can turn a shot away from every trigger; it must not
    // fly on for ever, keeping its place in the pool.
    Shoot(0.0f);
    ASSERT_EQ(ShotsInFlight().size(), 1u);
    ShotObject* shot = ShotsInFlight().front();
    // Upwards and towards positive z, the reverse of the launch direction, so the shot leaves the
    // trigger at the back behind.
    shot->GetGameObject()->GetComponent<engine::RigidBody>()->SetVelocity({0.0f, 5.0f, 25.0f});
    RunFor(3.0f);
    EXPECT_TRUE(ShotsInFlight().empty());
    Shoot(0.0f);
    // Still one object in the list: the stray shot was given back and fired again.
    EXPECT_EQ(m_Gm->m_shotlist.size(), 1u);
}

}  // namespace
