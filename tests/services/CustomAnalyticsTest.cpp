// The game's analytics events as they reach the JSON-lines sink.
#include "services/CustomAnalytics.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/services/Analytics.h"
#include "platform/services/JsonLinesAnalyticsSink.h"
#include "platform/storage/PrefStore.h"
#include "platform/storage/StorageTestSupport.h"
#include "platform/time/Clock.h"

using namespace engine;

namespace {

// Sends game events through the JSON-lines sink into a temporary file and parses that file back,
// one JSON object per line in the order written. SetUp installs a fixed clock and the sink; a test
// fires CustomAnalytics calls and compares what ReadEvents returns. Clock, sink and preference
// store are process-wide, so TearDown removes them all, and a test may replace the sink for its
// own case.
std::vector<nlohmann::json> ReadEvents(const std::filesystem::path& file) {
    std::vector<nlohmann::json> events;
    std::istringstream in(storage_test::ReadFile(file));
    for (std::string line; std::getline(in, line);) {
        events.push_back(nlohmann::json::parse(line));  // throws (fails the test) on bad JSON
    }
    return events;
}

class CustomAnalyticsTest : public testing::Test {
protected:
    // The fixed clock makes the time field predictable: 1 May 2024, 9 o'clock, is written as
    // 2024-05-01T09:00:00.0000000.
    void SetUp() override {
        Clock::Install(std::make_unique<FixedClockSource>(*DateTime::FromParts(2024, 5, 1, 9)));
        m_File = m_Dir / "events.jsonl";
        Analytics::Install(std::make_unique<JsonLinesAnalyticsSink>(m_File));
    }
    // Runs before m_Dir is destroyed, so the sink is uninstalled while its folder still exists.
    // The store is cleared as well because one test installs it.
    void TearDown() override {
        Analytics::Install(nullptr);
        Clock::Install(nullptr);
        PrefStore::Install(nullptr);
    }
    storage_test::TempDir m_Dir;
    std::filesystem::path m_File;
};

TEST_F(CustomAnalyticsTest, EventsAndTheirParameters) {
    CustomAnalytics::LevelStart(3);
    CustomAnalytics::LevelFail(3);
    CustomAnalytics::LevelComplete(4);
    CustomAnalytics::JackpotComplete(4);
    CustomAnalytics::AvatarUse("panda");
    // The sink is still installed here, so an event must be in the file by the time its call
    // returns.
    const auto events = ReadEvents(m_File);
    ASSERT_EQ(events.size(), 5u);
    const char* names[] = {"level_start", "level_fail", "level_complete", "jackpot", "use_avatar"};
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i]["event"], names[i]);
        // The first three are standard events; jackpot and use_avatar are custom ones.
        EXPECT_EQ(events[i]["standard"], i < 3);
        EXPECT_EQ(events[i]["time"], "2024-05-01T09:00:00.0000000");
    }
    EXPECT_EQ(events[2]["params"]["level_index"], 4);
    // Comparing the whole object also rules out extra parameters. The key here is level, not the
    // level_index of the standard events.
    EXPECT_EQ(events[3]["params"], nlohmann::json({{"level", 4}}));
    EXPECT_EQ(events[4]["params"], nlohmann::json({{"avatarname", "panda"}}));
}

TEST_F(CustomAnalyticsTest, TextIsEscaped) {
    // The newline has to be escaped, or the record would break into two lines. The lone byte FF is
    // not valid UTF-8 and comes back as U+FFFD, encoded EF BF BD.
    CustomAnalytics::AvatarUse("a \"quoted\"\nname\\ \xFF");
    const auto events = ReadEvents(m_File);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["params"]["avatarname"], "a \"quoted\"\nname\\ \xEF\xBF\xBD");
}

TEST_F(CustomAnalyticsTest, WriteFailureIsReportedOnceAndChangesNothing) {
    // The folder "missing" is never created, so the file cannot be opened.
    Analytics::Install(std::make_unique<JsonLinesAnalyticsSink>(m_Dir / "missing" / "e.jsonl"));
    // Capturing starts after the sink is built, so the message has to come from an event, not from
    // the constructor.
    testing::internal::CaptureStderr();
    CustomAnalytics::LevelComplete(3);
    CustomAnalytics::LevelComplete(5);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("cannot write"), std::string::npos);
    // The first and the last occurrence coincide, so two failed events gave one message.
    EXPECT_EQ(err.find("cannot write"), err.rfind("cannot write"));
}

TEST_F(CustomAnalyticsTest, DefaultSinkFollowsTheDataFolder) {
    // Without an installed sink, events go to a default one that looks for the preference store's
    // folder.
    Analytics::Install(nullptr);
    PrefStore::Install(PrefStore::OpenInMemory());
    CustomAnalytics::LevelComplete(3);  // no data folder: nowhere, silently

    PrefStore::Install(PrefStore::OpenInFolder(m_Dir.Path()));
    CustomAnalytics::LevelComplete(6);
    const auto events = ReadEvents(m_Dir / JsonLinesAnalyticsSink::kFileName);
    // One record means that the event for level 3 was dropped, not held back until a folder
    // appeared.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["params"]["level_index"], 6);
}

}  // namespace
