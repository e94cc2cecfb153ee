// The simulator's invariants on the real game scene: a sound field passes, and each kind of
// planted fault is caught and named: a coin made from nothing, a NaN transform, a coin sunk
// into the table or inside the pusher, an overfull pool, and memory that keeps growing.
#include "scenes/FieldInvariants.h"

#include <cmath>
#include <functional>
#include <limits>

#include "field/DropCoinScript.h"
#include "platform/core/SceneManager.h"
#include "scenes/CoinLedger.h"
#include "scenes/GameSceneFixture.h"

using namespace engine;

namespace {

class FieldInvariantsTest : public GameSceneFixture {
protected:
    static GameObject* SomeCoin() {
        const auto coins = FieldInvariants::FieldCoins();
        return coins.empty() ? nullptr : coins.front();
    }
};

TEST_F(FieldInvariantsTest, ASoundFieldPassesAndEachPlantedFaultIsNamed) {
    // Some play first, so that coins lie on the field.
    GM().StartShowerCoin(10);
    GameSeconds(5.0);
    ASSERT_NE(SomeCoin(), nullptr);
    FieldInvariants sound;
    EXPECT_EQ(sound.Check(), std::nullopt) << sound.Check().value_or("");

    struct Plant {
        const char* what;
        std::function<void()> plant;
        const char* named;  // a part of the message
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Plant plants[] = {
        {"a coin from nothing",
         [] {
             User().CoinNum += 5;
             CoinLedger::Observe();
         },
         "coin ledger does not balance"},
        {"a NaN position",
         [&] {
             SomeCoin()->GetTransform().SetLocalPosition({0, nan, 0});
         },
         "is not finite"},
        {"a coin stuck in the table",
         [] {
             SomeCoin()->GetTransform().SetPosition({0.5f, -0.6f, 2.0f});
         },
         "stuck inside the table"},
        {"a coin fallen through the table",
         [] {
             SomeCoin()->GetTransform().SetPosition({0.5f, -1.6f, 2.0f});
         },
         "fell through the table"},
        {"a coin inside the pusher",
         [] {
             const glm::vec3 p =
                 SceneManager::Get().Find("/house/pusher")->GetTransform().Position();
             SomeCoin()->GetTransform().SetPosition(p);
         },
         "stuck inside the pusher"},
    };
    for (const Plant& p : plants) {
        SCOPED_TRACE(p.what);
        p.plant();
        FieldInvariants invariants;
        // Pressed in for a moment is not stuck: the second look decides.
        auto breach = invariants.Check();
        if (!breach) {
            breach = invariants.Check();
        }
        ASSERT_TRUE(breach.has_value());
        EXPECT_NE(breach->find(p.named), std::string::npos) << *breach;
        // Put the field right again for the next plant: the coin goes back to the pool, the
        // ledger starts a new account.
        if (GameObject* coin = SomeCoin()) {
            coin->GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
            GM().FallObject(coin, false);
        }
        CoinLedger::Reset();
        CoinLedger::Observe();
    }

    // A coin that fell off the front and drops past the table's edge is on its way to a
    // catcher, not a fault.
    if (GameObject* coin = SomeCoin()) {
        coin->GetTransform().SetPosition({0.0f, -2.0f, 7.4f});
        FieldInvariants invariants;
        EXPECT_EQ(invariants.CheckCoinPlaces(), std::nullopt);
        EXPECT_EQ(invariants.CheckCoinPlaces(), std::nullopt);
    }

    FieldInvariants::Limits small;
    small.coinPool = 1;
    EXPECT_NE(FieldInvariants(small).CheckPools().value_or("").find("coin pool holds"),
              std::string::npos);
}

TEST(FieldInvariantsMemory, FlatAfterTheFirstHourWithinTenPercent) {
    FieldInvariants invariants;
    EXPECT_EQ(invariants.CheckMemory(100.0, 1000), std::nullopt);    // still settling
    EXPECT_EQ(invariants.CheckMemory(3600.0, 50000), std::nullopt);  // the baseline
    EXPECT_EQ(invariants.CheckMemory(5000.0, 54999), std::nullopt);
    const auto grown = invariants.CheckMemory(6000.0, 55001);
    ASSERT_TRUE(grown.has_value());
    EXPECT_NE(grown->find("memory grew from 50000 kB to 55001 kB"), std::string::npos);
    EXPECT_GT(FieldInvariants::ResidentKilobytes(), 0);
}

}  // namespace
