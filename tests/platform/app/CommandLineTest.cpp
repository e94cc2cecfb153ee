// The game seconds a run is given on the command line.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/app/CommandLine.h"

namespace {

engine::ParseResult Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "pusher");
    testing::internal::CaptureStderr();
    auto result = engine::ParseCommandLine(static_cast<int>(args.size()), args.data());
    testing::internal::GetCapturedStderr();
    return result;
}

TEST(CommandLine, SecondsOfPlay) {
    struct Case {
        const char* value;  // nullptr: no --seconds
        std::optional<double> seconds;
        int exitCode;
    };
    const Case cases[] = {
        {nullptr, std::nullopt, 0},
        {"120", 120.0, 0},
        {"0.5", 0.5, 0},
        {"0", 0.0, 0},  // one frame: start on the save and quit
        {"-1", std::nullopt, 2},
        {"soon", std::nullopt, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(none)");
        std::vector<const char*> args = {"--headless"};
        if (c.value) {
            args.insert(args.end(), {"--seconds", c.value});
        }
        const engine::ParseResult r = Parse(args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        ASSERT_EQ(r.config.has_value(), c.exitCode == 0);
        if (r.config) {
            EXPECT_EQ(r.config->seconds, c.seconds);
        }
    }
}

}  // namespace
