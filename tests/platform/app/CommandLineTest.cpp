// The flags a player or a test gives the game: seconds of play, the logical screen and the
// reachability setting.
#include "platform/app/CommandLine.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Runs the parser on the given flags with a program name put in front, since argv[0] is not a
// flag. What it prints is swallowed to keep the test log quiet. GoogleTest allows one capture of
// each stream at a time, so a test that wants to read the messages has to call ParseCommandLine
// itself.
ParseResult Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "pusher");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    ParseResult r = ParseCommandLine(static_cast<int>(args.size()), args.data());
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    return r;
}

TEST(CommandLine, SecondsOfPlay) {
    struct Case {
        const char* value;  // nullptr: no --seconds
        std::optional<double> seconds;
        int exitCode;
    };
    // A missing flag and a zero are different answers: the first leaves seconds without a value,
    // the second stores 0.0. 1e999 is too large for a double and is refused just like a written
    // inf.
    const Case cases[] = {
        {nullptr, std::nullopt, 0},
        {"120", 120.0, 0},
        {"0.5", 0.5, 0},
        {"0", 0.0, 0},  // one frame: start on the save and quit
        {"-1", std::nullopt, 2},
        {"soon", std::nullopt, 2},
        {"nan", std::nullopt, 2},
        {"inf", std::nullopt, 2},
        {"-inf", std::nullopt, 2},
        {"1e999", std::nullopt, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(none)");
        std::vector<const char*> args = {"--headless"};
        if (c.value) {
            args.insert(args.end(), {"--seconds", c.value});
        }
        const ParseResult r = Parse(args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        // A config is present exactly when the exit code is 0. Stopping here on a mismatch keeps
        // the later checks from blaming the value.
        ASSERT_EQ(r.config.has_value(), c.exitCode == 0);
        if (r.config) {
            // Compares two optionals, so for the case without the flag it checks that no value was
            // stored.
            EXPECT_EQ(r.config->seconds, c.seconds);
        }
    }
}

TEST(CommandLine, ScreenSizeIsTheLogicalScreenAndBadSizesAreRefused) {
    struct Case {
        const char* text;
        int width, height;  // 0: refused
    };
    // The null row gives the default screen of 1080 by 1920. A capital X separates as well as a
    // small one, but both sides must be plain whole numbers: 7e2 is refused although it would mean
    // 700. 63 and 99999 are numbers too, yet fall outside the accepted sizes.
    const Case cases[] = {
        {nullptr, 1080, 1920}, {"720x1280", 720, 1280}, {"480X800", 480, 800}, {"720", 0, 0},
        {"x1280", 0, 0},       {"720x", 0, 0},          {"720x1280x3", 0, 0},  {"63x1280", 0, 0},
        {"720x99999", 0, 0},   {"-720x1280", 0, 0},     {"7e2x1280", 0, 0},
    };
    for (const Case& c : cases) {
        const ParseResult r = c.text ? Parse({"--screen", c.text}) : Parse({});
        // A zero width marks a refused row. There is no config to look into then, so the loop
        // moves on. The null text never gets here, as its row has a width.
        if (c.width == 0) {
            EXPECT_FALSE(r.config) << c.text;
            EXPECT_EQ(r.exitCode, 2) << c.text;
            continue;
        }
        ASSERT_TRUE(r.config) << (c.text ? c.text : "default");
        EXPECT_EQ(r.config->screenWidth, c.width);
        EXPECT_EQ(r.config->screenHeight, c.height);
    }
}

TEST(CommandLine, TheInternetIsUnreachableUnlessAskedFor) {
    const ParseResult plain = Parse({"--headless"});
    ASSERT_TRUE(plain.config);
    EXPECT_FALSE(plain.config->online);
    const ParseResult online = Parse({"--headless", "--online"});
    ASSERT_TRUE(online.config);
    EXPECT_TRUE(online.config->online);
}

TEST(CommandLine, ServerAddressIsHttpsOrThisMachine) {
    EXPECT_FALSE(Parse({"--headless"}).config->server);
    const struct {
        const char* url;
        // The address as it should be stored, which may differ from what was typed: a trailing
        // slash is dropped. Plain http is kept for the loopback address and refused for another
        // host, and an address without a scheme is refused as well.
        const char* kept;  // nullptr: refused with status 2
    } cases[] = {
        {"https://checkin.example.com/", "https://checkin.example.com"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"", ""},
        {"http://checkin.example.com", nullptr},
        {"checkin.example.com", nullptr},
        {"https://a b", nullptr},
    };
    for (const auto& c : cases) {
        const ParseResult r = Parse({"--headless", "--server", c.url});
        if (c.kept) {
            // Stops the test when the config is missing, as the next line reads through it.
            ASSERT_TRUE(r.config) << c.url;
            EXPECT_EQ(r.config->server, c.kept) << c.url;
        } else {
            EXPECT_FALSE(r.config) << c.url;
            EXPECT_EQ(r.exitCode, 2) << c.url;
        }
    }
}

TEST(CommandLine, SafeAreaInsetsAreFourPixelCountsWithinHalfTheScreen) {
    struct Case {
        const char* text;
        std::array<int, 4> insets;
        bool ok;
    };
    const Case cases[] = {
        {"0,88,0,34", {0, 88, 0, 34}, true},
        {"10,0,10,0", {10, 0, 10, 0}, true},
        {"1,2,3", {}, false},
        {"1,2,3,4,5", {}, false},
        {"a,0,0,0", {}, false},
        {"-1,0,0,0", {}, false},
        {"0,,0,0", {}, false},
        {"0,600,0,600", {}, false},  // more than half
    };
    for (const Case& c : cases) {
        // The limit depends on the screen, so its size is fixed here. 600 + 600 = 1200 is over
        // half of either side, 360 or 800, while 88 + 34 = 122 is under both.
        const ParseResult r = Parse({"--screen", "720x1600", "--safe-area", c.text});
        EXPECT_EQ(r.config.has_value(), c.ok) << c.text;
        EXPECT_EQ(r.exitCode, c.ok ? 0 : 2) << c.text;
        if (r.config) {
            // The four counts are stored in the order they were typed.
            EXPECT_EQ(r.config->safeArea, c.insets) << c.text;
        }
    }
}

TEST(CommandLine, AScreenshotWithoutAWindowIsRefusedRatherThanSilentlySkipped) {
    const ParseResult r = Parse({"--headless", "--screenshot", "x.png"});
    EXPECT_FALSE(r.config);
    EXPECT_EQ(r.exitCode, 2);
    // The same flag passes once --headless is gone, so it is the combination that is refused and
    // not the screenshot.
    EXPECT_TRUE(Parse({"--screenshot", "x.png"}).config);
}

}  // namespace

// Bad values give the usage with status 2 and say plainly what was wrong.
TEST(CommandLine, BadTimesAndEmptyFoldersAreRefusedReadably) {
    struct Case {
        std::vector<const char*> args;
        // Part of the expected message. Each one for a bad number quotes the text as typed, so a
        // player can see which value was meant.
        const char* message;
    };
    const Case cases[] = {
        {{"--frame-step", "nan"}, "'nan' is not a finite number of seconds"},
        {{"--frame-step", "-0.01"}, "'-0.01' is outside 0.001 to 0.25 seconds"},
        {{"--frame-step", "1"}, "'1' is outside 0.001 to 0.25 seconds"},
        {{"--seconds", "nan"}, "'nan' is not a finite number of seconds"},
        {{"--data-dir", ""}, "an empty folder name is not a folder"},
        {{"--assets", ""}, "an empty folder name is not a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The table row is const, so the program name goes into a copy.
        std::vector<const char*> args = c.args;
        args.insert(args.begin(), "pusher");
        // Captured here and not through Parse, which would throw away the messages this test is
        // about.
        testing::internal::CaptureStderr();
        const ParseResult r = ParseCommandLine(static_cast<int>(args.size()), args.data());
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(r.config);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        // The usage must go to the same stream as the reason, as only stderr is searched.
        EXPECT_NE(err.find("Usage"), std::string::npos) << err;
    }
    // 0.1 lies within 0.001 to 0.25, so the same flags work with good values.
    const ParseResult ok = Parse({"--frame-step", "0.1", "--assets", "/x"});
    ASSERT_TRUE(ok.config);
    EXPECT_FLOAT_EQ(ok.config->frameStep, 0.1f);
    EXPECT_EQ(ok.config->assets, "/x");
}
