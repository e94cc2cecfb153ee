// Loading, regenerating, saving and the options of the stored profile.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "profile/ProfileDates.h"
#include "profile/ProfileFixture.h"
#include "profile/UserInfo.h"

namespace {

// Each test writes raw values into an in-memory store under their short keys, then constructs a
// UserInfo, whose constructor does the loading, and checks both its fields and what the load or a
// later save wrote back. The store has to be filled before that construction, since later changes
// to it would not be seen as a start. Time comes from a fixed clock standing at StartTime, so time
// away and play time are exact numbers. Table-driven tests empty the store for each case, and the
// last two tests check the date formats alone, without a profile.
class ProfileStorageTest : public ProfileFixture {
protected:
    // A stored profile: the level key marks it as not new.
    void StoreProfile(int level, int coins) {
        Prefs().SetInt("l", level);
        Prefs().SetInt("c", coins);
        // Read back as Cash, where 7 can be told from the 5 of a new profile.
        Prefs().SetInt("g", 7);
    }
    // The clock stands at StartTime during the load, so minutesAgo is exactly the time away that
    // the constructor sees. Fractions count: 4.99 stays just short of a five-minute step.
    void StoreLastSave(double minutesAgo) {
        Prefs().SetString("et", ProfileDates::Format(StartTime().AddMinutes(-minutesAgo)));
    }
    // Runs fn with stderr captured and returns what it printed.
    template <class F>
    static std::string Stderr(F&& fn) {
        // Only one stderr capture can be active at a time, so fn must not start another one or
        // call this helper again.
        testing::internal::CaptureStderr();
        fn();
        return testing::internal::GetCapturedStderr();
    }
};

TEST_F(ProfileStorageTest, FirstRun) {
    UserInfo user;
    EXPECT_EQ(user.Level(), 1);
    EXPECT_EQ(user.CoinNum, 300);
    EXPECT_EQ(user.Cash, 5);
    EXPECT_EQ(user.m_playcount, 1);
    EXPECT_EQ(user.TodayChargeCoin, 0);
    for (int n = 0; n < UserInfo::kItems; ++n) {
        EXPECT_EQ(user.m_item_itm[n], 0);
    }
    for (int n = 0; n < UserInfo::kMonsters; ++n) {
        EXPECT_EQ(user.m_item_mon[n], 0);
        EXPECT_EQ(user.m_item_boss[n], 0);
    }
    EXPECT_FLOAT_EQ(user.GetAbility(eMonsterAbility::OfflineCoinMax), 300.0f);
    // The day comes before the month: 1 May gives 01-05.
    EXPECT_EQ(user.userID, "2024-01-05-12-00-00.00");
    EXPECT_EQ(Prefs().GetString("id"), user.userID);
    // Only the id is stored by a first load. Without the level key the profile still counts as new
    // until something saves it.
    EXPECT_FALSE(Prefs().HasKey("et"));
    EXPECT_FALSE(Prefs().HasKey("l"));
    EXPECT_FLOAT_EQ(user.m_nextexp, 1.0f / 30.0f);
}

TEST_F(ProfileStorageTest, StoredIdIsKept) {
    Prefs().SetString("id", "2020-01-01-01-01-01.01");
    UserInfo user;
    EXPECT_EQ(user.userID, "2020-01-01-01-01-01.01");
}

// The figure count is stored under "m7". expectCharged is what the time away added and expectCoins
// the total after it.
struct RegenCase {
    double minutesAway;
    int coins;
    int monster7Figures;
    int expectCoins;
    int expectCharged;
};

TEST_F(ProfileStorageTest, OfflineRegeneration) {
    // 120 minutes hold 24 steps, so 100 becomes 124. Two days hold 576 steps, but 250 coins leave
    // room for only 50 under the cap of 300. Two figures lift that cap to 310. 1e9 minutes is
    // about 1900 years, far more seconds than a 32-bit int can hold.
    const RegenCase cases[] = {
        {120.0, 100, 0, 124, 24},       // one coin per five minutes
        {2 * 1440.0, 250, 0, 300, 50},  // up to the cap
        {2 * 1440.0, 310, 0, 310, 0},   // above the cap: nothing
        {4.99, 100, 0, 100, 0},         // only whole five-minute steps
        {1e9, 0, 2, 310, 310},          // years away; figures of monster 7 raise the cap
    };
    for (const auto& c : cases) {
        // The previous load wrote its own id and time stamp, which must not leak into this case.
        Prefs().DeleteAll();
        StoreProfile(3, c.coins);
        Prefs().SetInt("m7", c.monster7Figures);
        StoreLastSave(c.minutesAway);
        UserInfo user;
        EXPECT_EQ(user.CoinNum, c.expectCoins) << c.minutesAway << " min, " << c.coins;
        EXPECT_EQ(user.TodayChargeCoin, c.expectCharged) << c.minutesAway << " min";
        // The load moves the stamp to the present even when no coin was due, so the same absence
        // is not paid twice. The 4.99 minutes of the fourth case are used up as well.
        EXPECT_EQ(Prefs().GetString("et"), ProfileDates::Format(StartTime()));
    }
}

TEST_F(ProfileStorageTest, StoredProfileLoads) {
    StoreProfile(2, 40);
    Prefs().SetFloat("e", 30.0f);
    Prefs().SetFloat("j", 0.25f);
    Prefs().SetInt("b2", 1);
    Prefs().SetInt("i5", 3);
    Prefs().SetInt("p", 9);
    Prefs().SetInt("st", 600);
    Prefs().SetInt("Achieve6", 1);
    // Kept as text because the number is too large for a 32-bit int preference.
    Prefs().SetString("uidx", "9000000000");
    UserInfo user;
    EXPECT_EQ(user.Level(), 2);
    // The stored 30 points load as a share of the 35 that level 2 needs, not as a raw count.
    EXPECT_FLOAT_EQ(user.Experience, 30.0f / 35.0f);
    EXPECT_EQ(user.Cash, 7);
    EXPECT_FLOAT_EQ(user.JackPotPoint, 0.25f);
    EXPECT_FLOAT_EQ(user.GetAbility(eMonsterAbility::BossTime), 37.0f);
    EXPECT_EQ(user.m_item_itm[5], 3);
    // The load counts the current start on top of the stored 9.
    EXPECT_EQ(user.m_playcount, 10);
    EXPECT_EQ(user.m_playtimesec, 600);
    EXPECT_EQ(user.aBossFigure, 1);
    EXPECT_EQ(user.userdbid, 9000000000);
    EXPECT_EQ(user.TodayChargeCoin, 0);  // no "et": nothing regenerates
}

TEST_F(ProfileStorageTest, UnreadableStoredValuesRecoverAndSayItOnce) {
    struct Case {
        const char* et;
        const char* dc;
        const char* uidx;
        const char* message;  // nullptr: nothing to report
        int charged;
        int64_t id;
    };
    // Ten o'clock is two hours before StartTime, hence 24 coins. A last save that is unreadable or
    // lies in the future gives none. A bad id loads as 0: trailing letters, a leading space and 20
    // digits, beyond 64 bits, are refused, while a minus sign is accepted. One bad value leaves
    // the others in use, so a broken id still gets its 24 coins.
    const Case cases[] = {
        {"2024-05-01T10:00:00", "", "12", nullptr, 24, 12},
        {"next tuesday", "", "12", "cannot be read", 0, 12},
        {"2024-05-01T13:00:00", "", "12", "in the future", 0, 12},  // clock set back an hour
        {"2024-05-01T10:00:00", "", "12ab", "not a number", 24, 0},
        {"2024-05-01T10:00:00", "", "", "not a number", 24, 0},
        {"2024-05-01T10:00:00", "", " 12", "not a number", 24, 0},
        {"2024-05-01T10:00:00", "", "99999999999999999999", "not a number", 24, 0},
        {"2024-05-01T10:00:00", "", "-7", nullptr, 24, -7},
        {"2024-05-01T10:00:00", "31/31/2024 99:00", "12", "double-chance", 24, 12},
        {"2024-05-01T10:00:00", "soon", "12", "double-chance", 24, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.et << " | " << c.dc << " | " << c.uidx);
        Prefs().DeleteAll();
        StoreProfile(3, 100);
        Prefs().SetString("et", c.et);
        Prefs().SetString("dc", c.dc);
        Prefs().SetString("uidx", c.uidx);
        std::unique_ptr<UserInfo> user;
        const std::string err = Stderr([&] { user = std::make_unique<UserInfo>(); });
        if (c.message) {
            // One line break means one message, so a fault reported twice fails here.
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
            EXPECT_NE(err.find(c.message), std::string::npos) << err;
        } else {
            EXPECT_EQ(err, "");
        }
        EXPECT_EQ(user->TodayChargeCoin, c.charged);
        EXPECT_EQ(user->CoinNum, 100 + c.charged);
        EXPECT_EQ(user->userdbid, c.id);
        EXPECT_FALSE(user->bTimeDC);
        // The load writes a good time back, so the next start reads again.
        EXPECT_EQ(Prefs().GetString("et"), ProfileDates::Format(StartTime()));
    }
}

// The month is read first. Taken as 5 January, the same text would fill the coins to the cap, a
// charge of 200 instead of 24.
TEST_F(ProfileStorageTest, LastSaveInAnOlderRegionalForm) {
    StoreProfile(3, 100);
    Prefs().SetString("et", "5/1/2024 10:00:00 AM");
    UserInfo user;
    EXPECT_EQ(user.TodayChargeCoin, 24);
}

TEST_F(ProfileStorageTest, DoubleChancePeriod) {
    // "dc" holds the moment the period ends, and the load turns it into seconds left.
    Prefs().SetString("dc", ProfileDates::Format(StartTime().AddSeconds(90)));
    {
        UserInfo user;
        EXPECT_TRUE(user.bTimeDC);
        EXPECT_FLOAT_EQ(user.fTimeDC, 90.0f);
    }
    Prefs().SetString("dc", ProfileDates::Format(StartTime().AddSeconds(-1)));
    EXPECT_FALSE(UserInfo().bTimeDC);
    Prefs().SetString("dc", "");
    EXPECT_FALSE(UserInfo().bTimeDC);
    Prefs().SetString("dc", "31/31/2024 99:00");
    std::string err = Stderr([] { EXPECT_FALSE(UserInfo().bTimeDC); });
    EXPECT_NE(err.find("double-chance"), std::string::npos);
}

TEST_F(ProfileStorageTest, SavesAddPlayTimeAndStamp) {
    UserInfo user;
    Clock().AdvanceSeconds(60.4);
    user.Save();
    Clock().AdvanceSeconds(60.0);
    user.CoinNum = 123;
    user.Save();
    // The second save adds only the time since the first. Counting from the load again would give
    // 60 + 120 = 180. The total is in whole seconds, while the stamp below keeps the fraction.
    EXPECT_EQ(Prefs().GetInt("st"), 120);
    EXPECT_EQ(Prefs().GetInt("c"), 123);
    // Saving twice in one run still counts as one play.
    EXPECT_EQ(Prefs().GetInt("p"), 1);
    EXPECT_EQ(Prefs().GetInt("l"), 1);
    EXPECT_EQ(Prefs().GetString("et"), ProfileDates::Format(StartTime().AddSeconds(120.4)));
    EXPECT_FALSE(Prefs().HasKey("m0"));  // counts are not part of the full save

    Clock().AdvanceSeconds(-3600.0);  // clock set back: no negative play time
    user.Save();
    EXPECT_EQ(Prefs().GetInt("st"), 120);

    // The next run starts from what was saved.
    UserInfo next;
    EXPECT_EQ(next.m_playcount, 2);
    EXPECT_EQ(next.m_playtimesec, 120);
    // 123 is below the cap, but no time has passed since the last save, so nothing regenerates.
    EXPECT_EQ(next.CoinNum, 123);
}

TEST_F(ProfileStorageTest, SimpleSaveWritesCountsButNoTimes) {
    UserInfo user;
    user.m_item_mon[9] = 4;
    user.m_item_boss[0] = 2;
    user.m_item_itm[7] = 5;
    user.SimpleSave();
    EXPECT_EQ(Prefs().GetInt("m9"), 4);
    EXPECT_EQ(Prefs().GetInt("b0"), 2);
    EXPECT_EQ(Prefs().GetInt("i7"), 5);
    EXPECT_TRUE(Prefs().HasKey("j"));
    // With the time stamp untouched, regeneration at the next start still counts from the last
    // full save.
    EXPECT_FALSE(Prefs().HasKey("p"));
    EXPECT_FALSE(Prefs().HasKey("st"));
    EXPECT_FALSE(Prefs().HasKey("et"));
}

struct OptionCase {
    int width;
    int opt1;  // -1: absent
    int opt3;  // -1: absent
    bool bgm;
    bool hq;
    GameQuality quality;
};

TEST_F(ProfileStorageTest, OptionsFromScreenAndStore) {
    // With "opt3" absent, a screen up to 720 wide starts without music even when "opt1" is 1. Once
    // "opt3" is stored, "opt1" is honoured there, as the two 720 rows with different "opt3" show.
    // At 1080 "opt1" counts either way.
    const OptionCase cases[] = {
        {1080, -1, -1, true, true, GameQuality::High},
        {480, -1, -1, false, false, GameQuality::Low},
        {720, 1, -1, false, false, GameQuality::Middle},  // small screens start plain
        {720, 1, 1, true, true, GameQuality::High},
        {400, 1, 0, true, false, GameQuality::Low},
        {600, 0, 0, false, false, GameQuality::Middle},
        // Music defaults on only when wider than 480; a stored "opt3" = 0 reads as Low up to
        // 480 and Middle above.
        {480, -1, 1, false, true, GameQuality::High},
        {481, -1, 1, true, true, GameQuality::High},
        {480, -1, 0, false, false, GameQuality::Low},
        {481, -1, 0, true, false, GameQuality::Middle},
        {721, -1, -1, true, true, GameQuality::High},
        {1080, 0, -1, false, true, GameQuality::High},
    };
    for (const auto& c : cases) {
        Prefs().DeleteAll();
        SetScreenWidth(c.width);
        // The quality is a process-wide variable that the previous case may have changed. It must
        // be set before the load, which keeps or replaces it.
        PickStartupQuality(c.width);
        if (c.opt1 >= 0) {
            Prefs().SetInt("opt1", c.opt1);
        }
        if (c.opt3 >= 0) {
            Prefs().SetInt("opt3", c.opt3);
        }
        UserInfo user;
        EXPECT_EQ(user.bOnBGM, c.bgm) << c.width << " px";
        EXPECT_EQ(user.bHQ, c.hq) << c.width << " px";
        EXPECT_EQ(GameDefine::rtProgramQuality, c.quality) << c.width << " px";
        EXPECT_TRUE(user.bOnSound);
    }
}

// At width 400, switching high quality off gives Middle, yet the next load reads the stored 0 as
// Low. Loading has its limit at 480, while the toggle's lies between 320 and 400.
TEST_F(ProfileStorageTest, QualityToggleUsesItsOwnWidthLimit) {
    SetScreenWidth(400);
    PickStartupQuality(400);
    Prefs().SetInt("opt3", 1);
    {
        UserInfo user;
        user.SetToggleOption(2);
        EXPECT_FALSE(user.bHQ);
        EXPECT_EQ(Prefs().GetInt("opt3", -1), 0);
        EXPECT_EQ(GameDefine::rtProgramQuality, GameQuality::Middle);
    }
    // Stands in for a new process, where start-up picks the quality before the profile loads.
    PickStartupQuality(400);
    UserInfo restarted;
    EXPECT_EQ(GameDefine::rtProgramQuality, GameQuality::Low);

    // The same object is used on, so the toggle must read the screen width when called, not
    // remember it from the load.
    SetScreenWidth(320);
    restarted.SetToggleOption(2);
    EXPECT_EQ(GameDefine::rtProgramQuality, GameQuality::High);
    restarted.SetToggleOption(2);
    EXPECT_EQ(GameDefine::rtProgramQuality, GameQuality::Low);
}

TEST_F(ProfileStorageTest, SoundTogglesFlipAndStore) {
    UserInfo user;
    user.SetToggleOption(0);
    user.SetToggleOption(1);
    // A number without an option must leave both flags as the two calls before it set them.
    user.SetToggleOption(7);
    EXPECT_FALSE(user.bOnBGM);
    EXPECT_FALSE(user.bOnSound);
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(Prefs().GetInt("opt1", -1), 0);
    EXPECT_EQ(Prefs().GetInt("opt2", -1), 0);
    user.SetToggleOption(1);
    EXPECT_EQ(Prefs().GetInt("opt2"), 1);
}

// The order is year, day, month, then a 12-hour clock in which 14 becomes 02 and midnight 12.
// Milliseconds are cut to hundredths, not rounded: 259 gives 25.
TEST(ProfileDates, PlayerIdFormat) {
    const auto t = *engine::DateTime::FromParts(2021, 3, 5, 14, 7, 9, 259);
    EXPECT_EQ(ProfileDates::PlayerId(t), "2021-05-03-02-07-09.25");
    EXPECT_EQ(ProfileDates::PlayerId(*engine::DateTime::FromParts(2021, 12, 31, 0, 0, 0)),
              "2021-31-12-12-00-00.00");
}

TEST(ProfileDates, ReadsIsoAndRegionalForms) {
    const auto expect = *engine::DateTime::FromParts(2021, 3, 5, 14, 7, 9);
    // All are 5 March: slashes put the month first, dots the day.
    const char* good[] = {
        "2021-03-05T14:07:09.0000000", "2021-03-05 14:07:09", "3/5/2021 2:07:09 PM",
        "03/05/2021 14:07:09",         "05.03.2021 14:07:09", "2021/03/05 14:07:09",
        "  3/5/2021 2:07:09 pm ",
    };
    for (const char* text : good) {
        EXPECT_EQ(ProfileDates::Parse(text), expect) << text;
    }
    // 25 cannot be a month, so the day is taken first here despite the slashes.
    EXPECT_EQ(ProfileDates::Parse("25/12/2021 08:00"),
              engine::DateTime::FromParts(2021, 12, 25, 8, 0));
    EXPECT_EQ(ProfileDates::Parse("12/25/2021 12:30:00 AM"),
              engine::DateTime::FromParts(2021, 12, 25, 0, 30));
    // Refused are month 13, hour 13 with PM, mixed separators, 30 February and an unknown half-day
    // mark.
    const char* bad[] = {
        "",          "yesterday",        "2021-13-05 10:00", "3/5/2021 13:00 PM", "3/5-2021 10:00",
        "2/30/2021", "3/5/2021 10:00 XM"};
    for (const char* text : bad) {
        EXPECT_FALSE(ProfileDates::Parse(text)) << text;
    }
    // Format must keep the milliseconds, because play stamps are compared and read back as this
    // text.
    const auto now = *engine::DateTime::FromParts(2024, 2, 29, 23, 59, 59, 999);
    EXPECT_EQ(ProfileDates::Parse(ProfileDates::Format(now)), now);
}

}  // namespace
