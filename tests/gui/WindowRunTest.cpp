// The game in a real window: Xvfb with Mesa's software rasterizer. Skipped where xvfb-run is
// not installed.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (!dir.empty() && ::access((fs::path(dir) / program).c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class WindowRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!OnPath("xvfb-run")) {
            GTEST_SKIP() << "xvfb-run is not installed";
        }
        m_Dir = fs::path(PUSHER_TEST_TMP) / ("gui." + std::to_string(::getpid()));
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir);
    }
    void TearDown() override {
        if (!HasFailure() && !m_Dir.empty()) {
            fs::remove_all(m_Dir);
        }
    }
    // Runs the game in a 720x1280 virtual display; returns its exit status.
    int RunGame(const std::string& args) {
        // The X and GL libraries keep caches for the process lifetime that the leak checker
        // would report; the dummy sound driver keeps the log free of sound-card noise.
        const std::string command =
            "xvfb-run -a -s '-screen 0 720x1280x24' env SDL_AUDIODRIVER=dummy "
            "ASAN_OPTIONS=detect_leaks=0 LIBGL_ALWAYS_SOFTWARE=1 '" PUSHER_BINARY "' " +
            args + " --data-dir '" + (m_Dir / "data").string() + "' > '" +
            (m_Dir / "log.txt").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path m_Dir;
};

TEST_F(WindowRunTest, RunsInAWindowAndSavesANonBlankScreenshot) {
    const fs::path shot = m_Dir / "shot.png";
    ASSERT_EQ(RunGame("--seconds 2 --screenshot '" + shot.string() + "'"), 0)
        << ReadFile(m_Dir / "log.txt");
    const std::string log = ReadFile(m_Dir / "log.txt");
    EXPECT_EQ(log.find("running headless"), std::string::npos) << log;

    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(shot.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(pixels, nullptr) << "no screenshot: " << log;
    // The picture has the logical size, whatever the window's.
    EXPECT_EQ(w, 1080);
    EXPECT_EQ(h, 1920);
    size_t differing = 0, lit = 0;
    const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* p = pixels + i * 4;
        differing += (std::abs(p[0] - pixels[0]) + std::abs(p[1] - pixels[1]) +
                      std::abs(p[2] - pixels[2])) > 48;
        lit += (p[0] + p[1] + p[2]) > 0;
    }
    stbi_image_free(pixels);
    EXPECT_GT(lit, count / 2) << "mostly black";
    EXPECT_GT(differing, 500u) << "one flat colour";
}

}  // namespace
