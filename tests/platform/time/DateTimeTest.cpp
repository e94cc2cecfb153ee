/*
 * Checks calendar dates kept as a tick count: building from parts, ISO text in both directions,
 * and differences. Parsing and building return an empty result for bad input. The last test also
 * swaps the global clock, so it must put the default back.
 */
#include "platform/time/DateTime.h"

#include <gtest/gtest.h>

#include "platform/time/Clock.h"

using engine::DateTime;

TEST(DateTime, PartsRoundTripAndKnownTicks) {
    // 0001-01-01 is tick 0; 2000-01-01 is 730119 days later.
    EXPECT_EQ(DateTime::FromParts(1, 1, 1)->Ticks(), 0);
    // 1999 years of 365 days give 729,635, and 484 leap days make 730,119.
    EXPECT_EQ(DateTime::FromParts(2000, 1, 1)->Ticks(), 730119LL * DateTime::TicksPerDay);
    auto t = *DateTime::FromParts(2024, 2, 29, 23, 59, 58, 250);
    EXPECT_EQ(t.Year(), 2024);
    EXPECT_EQ(t.Month(), 2);
    EXPECT_EQ(t.Day(), 29);
    EXPECT_EQ(t.Hour(), 23);
    EXPECT_EQ(t.Minute(), 59);
    EXPECT_EQ(t.Second(), 58);
    EXPECT_EQ(t.Millisecond(), 250);
    EXPECT_FALSE(DateTime::FromParts(2023, 2, 29));
    EXPECT_FALSE(DateTime::FromParts(2023, 13, 1));
}

TEST(DateTime, IsoTextRoundTripsAndRejectsJunk) {
    // A fraction of seven digits uses the full precision of the text form, so a lost digit would
    // show.
    auto t = DateTime(*DateTime::FromParts(2021, 3, 5, 14, 7, 9)).AddSeconds(0.1234567);
    EXPECT_EQ(t.ToIsoString(), "2021-03-05T14:07:09.1234567");
    EXPECT_EQ(DateTime::ParseIso(t.ToIsoString()), t);
    EXPECT_EQ(DateTime::ParseIso("2021-03-05 14:07:09"), DateTime::FromParts(2021, 3, 5, 14, 7, 9));
    for (const char* bad : {"", "2021-03-05", "2021-02-30T00:00:00", "2021-03-05T14:07:09.",
                            "2021-03-05T14:07:09Z", "3/5/2021 2:07:09 PM", "２０２１"}) {
        EXPECT_FALSE(DateTime::ParseIso(bad)) << bad;
    }
}

TEST(DateTime, DifferencesAndFixedClock) {
    auto a = *DateTime::FromParts(2026, 12, 31, 23, 0, 0);
    // 23:00 plus two hours is 01:00 on 1 January 2027.
    auto b = a.AddMinutes(120);
    EXPECT_EQ(b.Year(), 2027);
    EXPECT_DOUBLE_EQ(b.MinutesSince(a), 120.0);
    EXPECT_DOUBLE_EQ(a.SecondsSince(b), -7200.0);

    engine::Clock::Install(std::make_unique<engine::FixedClockSource>(a));
    EXPECT_EQ(engine::Clock::Now(), a);
    engine::Clock::SetSeedTicks(42);
    EXPECT_EQ(engine::Clock::SeedTicks(), 42);
    // Without an explicit seed, the ticks of the current time are used.
    engine::Clock::SetSeedTicks(std::nullopt);
    EXPECT_EQ(engine::Clock::SeedTicks(), a.Ticks());
    engine::Clock::Install(nullptr);
    EXPECT_GT(engine::Clock::Now().Year(), 2000);
}
