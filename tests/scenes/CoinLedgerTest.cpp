// The coin ledger under autoplay on the real scene: every coin gained or spent is explained.
#include "scenes/CoinLedger.h"

#include "scenes/GameSceneFixture.h"

using namespace engine;

namespace {

using CoinLedgerTest = GameSceneFixture;

TEST_F(CoinLedgerTest, AutoplayBalancesAndACoinFromNowhereIsCaught) {
    AutoplayBot::Pace pace;
    pace.itemMin = pace.itemMax = 1.0e9;  // no shop yet: the items would only be used up
    pace.backMin = 6.0;
    pace.backMax = 8.0;
    pace.awayMin = pace.awayMax = 1.0e9;
    GetEngine().SetInput(
        std::make_unique<BotInputBackend>(std::make_unique<AutoplayBot>(3, pace), nullptr));
    User().CoinNum = 40;  // runs out on the way: refusals and regeneration are in the account
    CoinLedger::Reset();  // the account opens with these coins
    GameSeconds(30.0);

    const CoinLedger::Totals& t = CoinLedger::Current();
    ASSERT_TRUE(t.started);
    EXPECT_GT(t.shots, 20);
    EXPECT_EQ(t.unexplained, 0);
    EXPECT_EQ(t.end, User().CoinNum);
    EXPECT_EQ(t.start + t.paid + t.regenerated + t.gifts - t.shots, t.end);

    User().CoinNum += 5;  // no payout, no sound: not the game's doing
    Frames(1);
    EXPECT_EQ(CoinLedger::Current().unexplained, 5);
    EXPECT_EQ(CoinLedger::Current().unexplainedFrames, 1);
}

TEST_F(CoinLedgerTest, ShopPurchasesAreInTheAccount) {
    User().Cash = 100;
    CoinLedger::Reset();
    Frames(1);
    User().BuyCoinByCash(10, 200);   // a coin pack
    User().BuyItemByCoin(50, 1, 2);  // two walls for coins
    Frames(1);
    const CoinLedger::Totals& t = CoinLedger::Current();
    EXPECT_EQ(t.unexplained, 0);
    EXPECT_EQ(t.bought, 200);
    EXPECT_EQ(t.spent, 50);
    EXPECT_EQ(t.start + t.paid + t.regenerated + t.gifts + t.bought - t.shots - t.spent, t.end);
}

}  // namespace
