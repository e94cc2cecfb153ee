// The profile's rules: levels, currencies, items, figures with their achievements, abilities
// and the jackpot.
#include "profile/UserInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "profile/ProfileFixture.h"

namespace {

// Gives each test a new profile on the fixture's store. The expected sums count on its starting
// values of 300 coins and 5 crystals.
class UserInfoTest : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        // Built only after the base SetUp, because the constructor already reads and writes the
        // store.
        m_User = std::make_unique<UserInfo>();
        Prefs().Commit();  // what construction wrote is not what the tests look at
    }
    void TearDown() override {
        // The reverse order of SetUp: the profile goes before the fixture it was built on.
        m_User.reset();
        ProfileFixture::TearDown();
    }
    UserInfo& User() { return *m_User; }
    // User() must not be called after this, as it would dereference null. The reset in TearDown is
    // harmless on an empty pointer.
    void TearDownProfileOnly() { m_User.reset(); }
    // Authenticate gets no callback; the frame afterwards lets the sign-in take effect before the
    // test goes on.
    void SignIn() {
        Games().Authenticate(nullptr);
        Frames(1);
    }

private:
    std::unique_ptr<UserInfo> m_User;
};

TEST_F(UserInfoTest, PublishesItselfAsTheProfile) {
    EXPECT_EQ(UserInfo::Manager, &User());
}

TEST_F(UserInfoTest, MonsterKindsByLevel) {
    // Most pairs sit on both sides of a step, such as 14 and 15 or 79 and 80. Level 500 shows that
    // the count stays at 10.
    const std::pair<int, int> cases[] = {{1, 2},  {3, 2},  {4, 3},   {7, 4},   {10, 5},
                                         {14, 5}, {15, 6}, {20, 7},  {35, 8},  {54, 8},
                                         {55, 9}, {79, 9}, {80, 10}, {500, 10}};
    for (auto [level, kinds] : cases) {
        User().m_level = level;
        EXPECT_EQ(User().GetMonsterMax(), kinds) << "level " << level;
    }
}

TEST_F(UserInfoTest, ExperienceExactlyFullWaitsForTheNextGain) {
    // m_nextexp is the reciprocal of the experience needed, so Experience is a fraction of the
    // level: 8 x 0.125 = 1.0, exact in binary and therefore fit for EXPECT_EQ.
    User().m_nextexp = 0.125f;  // 8 to go
    EXPECT_FALSE(User().AddExp(8.0f));
    EXPECT_EQ(User().Experience, 1.0f);
    // Only going past full reports a level-up: 8.5 x 0.125 = 1.0625.
    EXPECT_TRUE(User().AddExp(0.5f));
    // Gaining experience leaves the store alone; LevelUp is what writes it.
    EXPECT_FALSE(Prefs().HasPendingChanges());
}

TEST_F(UserInfoTest, LevelUpDropsSurplusAndWritesLevelAndExperience) {
    User().m_level = 2;
    User().m_exp = 50.0f;
    EXPECT_EQ(User().LevelUp(), 3);
    EXPECT_EQ(User().m_exp, 0.0f);
    EXPECT_EQ(User().Experience, 0.0f);
    EXPECT_FLOAT_EQ(User().m_nextexp, 1.0f / 50.0f);  // 10 x old + 30
    // Level 3 still allows two kinds, the same number GetMonsterMax gives.
    EXPECT_EQ(User().CanMonsterLevel, 2);
    EXPECT_EQ(Prefs().GetInt("l"), 3);
    // The stored experience is 0, which a missing key could also read as, so the key itself is
    // looked for.
    EXPECT_TRUE(Prefs().HasKey("e"));
}

TEST_F(UserInfoTest, PurchasesWriteTheirKeys) {
    // The double chance turns the 55 coins bought into 110, and the price of 5 uses up all the
    // crystals.
    User().bTimeDC = true;
    User().BuyCoinByCash(5, 55);
    EXPECT_EQ(User().CoinNum, 300 + 110);
    EXPECT_EQ(User().Cash, 0);
    EXPECT_EQ(Prefs().GetInt("c"), 410);
    EXPECT_EQ(Prefs().GetInt("g"), 0);

    // The arguments are price, row and count; row 0 stands for one of every item.
    User().BuyItemByCash(20, 0, 1);
    for (int n = 0; n < UserInfo::kItems; ++n) {
        EXPECT_EQ(User().m_item_itm[n], 1);
        EXPECT_EQ(Prefs().GetInt("i" + std::to_string(n)), 1);
    }
    // Rows count from 1 here, and the two bought join the one from the full set: 1 + 2 = 3.
    User().BuyItemByCash(4, 3, 2);  // row 3 is item 2
    EXPECT_EQ(Prefs().GetInt("i2"), 3);
    // Buying with coins takes the item's own index, not a row: item 7 goes from 1 to 2, and 410 -
    // 80 leaves 330 coins.
    User().BuyItemByCoin(80, 7, 1);
    EXPECT_EQ(Prefs().GetInt("i7"), 2);
    EXPECT_EQ(Prefs().GetInt("c"), 330);
}

TEST_F(UserInfoTest, UsingAnItemNeedsOne) {
    EXPECT_FALSE(User().UseGameItem(4));
    EXPECT_FALSE(Prefs().HasPendingChanges());
    User().AddGameItem(4, 1);
    EXPECT_TRUE(User().UseGameItem(4));
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(Prefs().GetInt("i4", -1), 0);
    // The list is the live array, not a copy, so callers see later changes.
    EXPECT_EQ(&User().GetItemList(), &User().m_item_itm);
}

TEST_F(UserInfoTest, BadIndicesAreRefused) {
    testing::internal::CaptureStderr();
    User().AddGameItem(8, 1);
    User().AddFigure(-1, false);
    // Row 9 would be item 8, one past the last. The refusal comes before payment, which is why
    // Cash is still 5 below.
    User().BuyItemByCash(1, 9, 1);
    EXPECT_FALSE(User().UseGameItem(99));
    EXPECT_EQ(User().GetMonCount(10, 0), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("refused"), std::string::npos);
    EXPECT_EQ(User().Cash, 5);
    EXPECT_FALSE(Prefs().HasPendingChanges());
}

struct AbilityCase {
    eMonsterAbility ability;
    int normal;
    int boss;
    float value;
};

TEST_F(UserInfoTest, AbilityFormulas) {
    const AbilityCase cases[] = {
        {eMonsterAbility::WallTime, 0, 0, 30.0f},
        {eMonsterAbility::WallTime, 3, 2, 53.0f},
        {eMonsterAbility::JackpotPoint, 0, 0, 0.001f},
        {eMonsterAbility::JackpotPoint, 30, 2, 0.02f},  // 0.021 capped
        {eMonsterAbility::BossTime, 1, 1, 38.0f},
        {eMonsterAbility::BonusExp, 4, 1, 5.0f},
        {eMonsterAbility::CoinShower, 5, 1, 25.0f},
        {eMonsterAbility::CoinShower, 50, 9, 100.0f},
        {eMonsterAbility::ShotCoinWaitTime, 20, 0, 0.5f},
        {eMonsterAbility::ShotCoinWaitTime, 5, 1, 1.5f},
        {eMonsterAbility::IceTime, 2, 0, 32.0f},
        {eMonsterAbility::OfflineCoinMax, 2, 1, 340.0f},
        {eMonsterAbility::ArrowPower, 10, 2, 3.0f},
        {eMonsterAbility::CoinRegenerationTime, 10, 3, 15.0f},
        {eMonsterAbility::CoinRegenerationTime, 100, 0, 4.0f},
    };
    for (const auto& c : cases) {
        // One number serves as figure kind and as ability: the figures of kind i feed ability i.
        const int i = ToInt(c.ability);
        User().m_item_mon[i] = c.normal;
        User().m_item_boss[i] = c.boss;
        // The counts were put straight into the arrays, so the stored ability is out of date until
        // this call. AddFigure does it by itself.
        User().CalcAbility(i);
        EXPECT_FLOAT_EQ(User().GetAbility(i), c.value)
            << "ability " << i << " with " << c.normal << " + " << c.boss;
    }
}

TEST_F(UserInfoTest, AbilityTextsReadOnePercentWithoutFigures) {
    for (int i = 0; i < ToInt(eMonsterAbility::Max); ++i) {
        EXPECT_EQ(User().GetAbilityExplain(i), "+ 1.00%") << "ability " << i;
    }
    User().m_item_mon[0] = 3;
    User().CalcAbility(0);
    EXPECT_EQ(User().GetAbilityExplain(0), "+ 1.10%");
}

TEST_F(UserInfoTest, FigureCountsAndViewing) {
    User().AddFigure(3, false);
    User().AddFigure(3, true);
    User().AddFigure(3, true);
    // The second argument selects normal figures with 0, boss figures with 1 and their sum with 2.
    EXPECT_EQ(User().GetMonCount(3, 0), 1);
    EXPECT_EQ(User().GetMonCount(3, 1), 2);
    EXPECT_EQ(User().GetMonCount(3, 2), 3);
    EXPECT_EQ(Prefs().GetInt("m3"), 1);
    EXPECT_EQ(Prefs().GetInt("b3"), 2);
    EXPECT_FLOAT_EQ(User().GetAbility(eMonsterAbility::BonusExp), 6.5f);
    // A new profile's level allows two kinds, 0 and 1, so figure 1 can be viewed without owning
    // it.
    EXPECT_TRUE(User().IsCanFigureView(1));   // unlocked by the level
    EXPECT_TRUE(User().IsCanFigureView(3));   // collected
    EXPECT_FALSE(User().IsCanFigureView(5));  // neither
}

TEST_F(UserInfoTest, NoAchievementCrystalsWithoutSignIn) {
    User().AddFigure(0, false);
    User().AddFigure(1, true);
    // Gives an answer time to arrive, so the zeros below mean that none came.
    Frames(2);
    EXPECT_EQ(User().aOneFigure, 0);
    EXPECT_EQ(User().aBossFigure, 0);
    EXPECT_EQ(User().Cash, 5);
    EXPECT_FALSE(Prefs().HasKey("Achieve5"));

    // Reported on a later figure once signed in.
    SignIn();
    // This call pays 1 for the first figure only; the boss figure won before the sign-in brings
    // nothing here.
    User().AddFigure(2, false);
    Frames(1);
    EXPECT_EQ(User().aOneFigure, 1);
    EXPECT_EQ(Prefs().GetInt("Achieve5"), 1);
    EXPECT_EQ(User().Cash, 6);
}

TEST_F(UserInfoTest, FigureAchievementsPayOnTheirAnswer) {
    SignIn();
    User().AddFigure(4, true);
    EXPECT_EQ(User().Cash, 5);  // the answer comes later
    // Answers are delivered with the frame update, so flag, key and crystals change together here.
    Frames(1);
    EXPECT_EQ(User().aBossFigure, 1);
    EXPECT_EQ(Prefs().GetInt("Achieve6"), 1);
    EXPECT_EQ(User().Cash, 7);
    EXPECT_EQ(Prefs().GetInt("g"), 7);

    for (int n = 0; n < UserInfo::kMonsters; ++n) {
        User().AddFigure(n, false);
        // A frame per figure lets each answer arrive before the next AddFigure looks at the
        // achievement flags.
        Frames(1);
    }
    // The first figure pays 1; the all-figures check waits for a later call and pays 10.
    EXPECT_EQ(User().aOneFigure, 1);
    EXPECT_EQ(User().aAllFigure, 1);
    EXPECT_EQ(Prefs().GetInt("Achieve7"), 1);
    // 5 at the start, 2 for the boss figure, 1 for the first and 10 for the full set make 18.
    EXPECT_EQ(User().Cash, 18);
    const auto list = Games().Achievements();
    EXPECT_EQ(std::count_if(list.begin(), list.end(), [](auto& a) { return a.completed; }), 3);
}

TEST_F(UserInfoTest, FirstAndAllFiguresAreNotReportedInOneCall) {
    // Nine kinds are collected while signed out, so none of them sends a report and both
    // achievements are still open.
    for (int n = 1; n < UserInfo::kMonsters; ++n) {
        User().AddFigure(n, false);
    }
    SignIn();
    User().AddFigure(0, false);  // completes the set, but first-figure goes first
    Frames(1);
    EXPECT_EQ(User().aOneFigure, 1);
    EXPECT_EQ(User().aAllFigure, 0);
    // A second copy adds nothing to the set, but the call runs the check again, and now the full
    // set has its turn.
    User().AddFigure(0, false);
    Frames(1);
    EXPECT_EQ(User().aAllFigure, 1);
}

TEST_F(UserInfoTest, TwoFiguresBeforeTheAnswerRewardOnce) {
    SignIn();
    User().AddFigure(0, false);
    // The first answer is still on its way, so aOneFigure is 0 in this call as well; the reward
    // must nevertheless be paid once, 5 + 1.
    User().AddFigure(1, false);
    Frames(2);
    EXPECT_EQ(User().Cash, 6);
}

TEST_F(UserInfoTest, RefusedReportChangesNothingAndIsRetried) {
    SignIn();
    Games().SetAvailable(false);
    User().AddFigure(0, true);
    Frames(1);
    // The flag stays 0 after a refusal, and that is what lets the next figure report again.
    EXPECT_EQ(User().aBossFigure, 0);
    EXPECT_EQ(User().Cash, 5);
    Games().SetAvailable(true);
    User().AddFigure(0, true);
    Frames(1);
    EXPECT_EQ(User().aBossFigure, 1);
    EXPECT_EQ(User().Cash, 7);
}

TEST_F(UserInfoTest, AnswerAfterTheProfileIsGoneIsIgnored) {
    SignIn();
    User().AddFigure(0, false);
    // The profile is deleted between the report and its answer, while the store lives on and can
    // show whether anything was written.
    TearDownProfileOnly();
    Frames(1);  // must not touch the deleted profile
    EXPECT_FALSE(Prefs().HasKey("Achieve5"));
}

TEST_F(UserInfoTest, JackpotGaugeFillsToExactlyOne) {
    User().JackPotPoint = 0.995f;
    // Set directly, so the step is known whatever the figures: 0.995 + 0.01 would be 1.005, and
    // the gauge stops at 1.
    User().m_ability[ToInt(eMonsterAbility::JackpotPoint)] = 0.01f;
    EXPECT_TRUE(User().AddJackPot(false));
    EXPECT_EQ(User().JackPotPoint, 1.0f);
    EXPECT_EQ(Prefs().GetFloat("j"), 1.0f);

    User().JackPotPoint = 0.2f;
    // Clears the write made by the full gauge, so the next check sees only the call after it. That
    // one reaches about 0.21, is not full and saves nothing.
    Prefs().Commit();
    EXPECT_FALSE(User().AddJackPot(false));
    EXPECT_FALSE(Prefs().HasPendingChanges());
    // With true the gauge fills at once, however low it stands.
    EXPECT_TRUE(User().AddJackPot(true));
}

TEST_F(UserInfoTest, JackpotPrizes) {
    User().JackPotPoint = 1.0f;
    // A coin shower prize empties the gauge in memory only: the coins do not change and nothing is
    // written yet.
    User().SetJackPotGift(eLotteSlot::DropCoin_30);
    EXPECT_EQ(User().JackPotPoint, 0.0f);
    EXPECT_EQ(User().CoinNum, 300);
    EXPECT_FALSE(Prefs().HasPendingChanges());

    User().SetJackPotGift(eLotteSlot::GetCoin_400);
    EXPECT_EQ(User().CoinNum, 700);
    EXPECT_EQ(Prefs().GetInt("c"), 700);
    // The emptied gauge reaches the store together with the coins; the fallback of -1 proves that
    // the 0 was written.
    EXPECT_EQ(Prefs().GetFloat("j", -1.0f), 0.0f);
    EXPECT_TRUE(Prefs().HasKey("b9"));  // the simple save writes every count

    const std::pair<eLotteSlot, eGameItem> items[] = {
        {eLotteSlot::ItemWall, eGameItem::Wall},
        {eLotteSlot::ItemDoubleShot, eGameItem::DoubleShot},
        {eLotteSlot::ItemMultiShot, eGameItem::MultiShot},
        {eLotteSlot::ItemIce, eGameItem::Ice},
        {eLotteSlot::ItemUnlimitedShot, eGameItem::Unlimited},
        {eLotteSlot::ItemDoubleCoin, eGameItem::DoubleCoin},
        {eLotteSlot::RandomCollection, eGameItem::RandomItem},
    };
    for (auto [slot, item] : items) {
        User().SetJackPotGift(slot);
        // Each item appears once in the table, so its count goes from 0 to exactly 1.
        EXPECT_EQ(User().m_item_itm[ToInt(item)], 1) << "slot " << ToInt(slot);
        EXPECT_EQ(Prefs().GetInt("i" + std::to_string(ToInt(item))), 1);
    }
    EXPECT_EQ(User().m_item_itm[ToInt(eGameItem::Lucky)], 0);
}

TEST_F(UserInfoTest, ScoreAndText) {
    User().m_level = 12;
    User().m_exp = 34.9f;
    // The score is the level times 1000 plus the whole part of the experience: 12000 + 34, with
    // 34.9 cut, not rounded.
    EXPECT_EQ(User().GetLeaderBoardScore(), 12034);
    EXPECT_EQ(User().ToString(), "Ver:263, Lv:12");
    // Converting NaN to an integer is undefined in C++, so the score has to treat it as no
    // experience.
    User().m_exp = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(User().GetLeaderBoardScore(), 12000);
}

}  // namespace
