/*
 * Checks that an address reaches the desktop's opener program as one untouched argument, and that
 * a refused address or a missing opener is reported as failure. The fixture puts a small script
 * first on PATH, so a real process is started and what it received can be read back from a file.
 * The opener runs on its own after OpenUrl returns, so the tests poll with a time limit for its
 * log and for its end. PATH belongs to the whole process and is put back after each test.
 */
#include "platform/sdl/DesktopAppServices.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A stand-in opener on PATH that writes its arguments, one per line, to a file.
class DesktopOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's directory.
        m_Dir = fs::path(PUSHER_TEST_TMP) / ("opener." + std::to_string(::getpid()));
        fs::create_directories(m_Dir);
        m_Log = m_Dir / "args.txt";
        const fs::path script = m_Dir / "fake-open";
        // The script writes to a temporary name and then renames it, so a log that exists is
        // complete. The unnamed stream closes at the end of this statement, before anything runs
        // the script.
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                              << m_Log.string() << ".tmp'\nmv '" << m_Log.string() << ".tmp' '"
                              << m_Log.string() << "'\n";
        ::chmod(script.c_str(), 0755);
        const char* path = std::getenv("PATH");
        m_OldPath = path ? path : "";
        // The old PATH stays behind the new entry because the script itself needs mv.
        setenv("PATH", (m_Dir.string() + ":" + m_OldPath).c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", m_OldPath.c_str(), 1);
        fs::remove_all(m_Dir);
    }
    std::string WaitForLog() {
        // Waits 2 s at most. If no log appears the result is an empty string, so the comparison
        // fails instead of hanging.
        for (int i = 0; i < 200 && !fs::exists(m_Log); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::ifstream in(m_Log);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path m_Dir;
    fs::path m_Log;
    std::string m_OldPath;
};

TEST_F(DesktopOpenerTest, AddressIsTheOnlyArgumentAndNoShellReadsIt) {
    DesktopAppServices services("fake-open");
    // Characters a shell would act on, but legal in an address.
    const std::string url = "https://example.com/p;q?a=1&b=$HOME|x";
    ASSERT_TRUE(services.OpenUrl(url));
    EXPECT_EQ(WaitForLog(), url + "\n");
    // The log is in place before the script has exited, so its end needs a wait of its own.
    for (int i = 0; i < 200 && services.RunningOpeners() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(services.RunningOpeners(), 0u) << "the opener is reaped";
}

TEST_F(DesktopOpenerTest, RefusedAddressesStartNothingAndAMissingOpenerFails) {
    DesktopAppServices services("fake-open");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(services.OpenUrl("file:///etc/passwd"));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(services.RunningOpeners(), 0u);
    EXPECT_FALSE(fs::exists(m_Log));

    DesktopAppServices nowhere("no-such-opener-here");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(nowhere.OpenUrl("https://example.com"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot start"), std::string::npos);
}

}  // namespace
