// The game binary without a display: it says so and runs headless instead of failing.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

TEST(NoDisplay, WindowRunFallsBackToHeadless) {
    const fs::path dir = fs::path(PUSHER_TEST_TMP) / ("nodisplay." + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path log = dir / "log.txt";
    // Unsetting the variables hides the display of a desktop the test may run on. The short
    // --seconds lets the run end by itself, and 2>&1 brings error output into the log too.
    const std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '" PUSHER_BINARY
        "' --seconds 0.2 --data-dir '" +
        (dir / "data").string() + "' > '" + log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    // WEXITSTATUS means something only after a normal exit, so this is asserted first.
    ASSERT_TRUE(WIFEXITED(status)) << text.str();
    EXPECT_EQ(WEXITSTATUS(status), 0) << text.str();
    EXPECT_NE(text.str().find("running headless"), std::string::npos) << text.str();
    fs::remove_all(dir);
}

}  // namespace
