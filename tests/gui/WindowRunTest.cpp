// The game in a real window: Xvfb with Mesa's software rasterizer. Skipped where xvfb-run is
// not installed.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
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
    // Runs the game in a 720x1280 virtual display with extra environment settings; returns its
    // exit status.
    int RunGame(const std::string& env, const std::string& args) {
        // The X and GL libraries keep caches for the process lifetime that the leak checker
        // would report; the dummy sound driver keeps the log free of sound-card noise. A game
        // that never ends is stopped (and fails) after two minutes.
        const std::string command =
            "xvfb-run -a -s '-screen 0 720x1280x24' env SDL_AUDIODRIVER=dummy "
            "ASAN_OPTIONS=detect_leaks=0 LIBGL_ALWAYS_SOFTWARE=1 " +
            env + " timeout 120 '" PUSHER_BINARY "' " + args + " --data-dir '" +
            (m_Dir / "data").string() + "' > '" + (m_Dir / "log.txt").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Writes the test scene "GuiScene" and its materials; returns the assets folder.
    fs::path WriteScene();
    void CheckScene(const std::string& env);

    fs::path m_Dir;
};

// Two cameras (the second in the upper-right quarter, drawn later, seeing only layer 5) and
// unlit and lit shapes whose colours the screenshot must show at the places the content puts
// them: +x to the right, the culling mask honoured, the viewport and clear colour honoured, a
// negative scale mirroring without turning the quad's face away, a particle burst facing the
// camera.
// Over them an orthographic UI camera (one unit per logical pixel) with a sprite, a label with
// a colour run and a sprite inside a panel that starts dismissed.
constexpr const char* kScene = R"({"objects": [
  {"name": "FieldCamera", "position": [0, 0, -10], "components": [
    {"type": "Camera", "clearFlags": "color", "backgroundColor": [0, 0, 1, 1],
     "cullingMask": -33}]},
  {"name": "CornerCamera", "position": [0, -3.5, -5], "components": [
    {"type": "Camera", "depth": 1, "clearFlags": "color", "backgroundColor": [1, 1, 0, 1],
     "viewport": [0.75, 0.75, 0.25, 0.25], "cullingMask": 32}]},
  {"name": "red", "scale": [2, 2, 2], "components": [
    {"type": "MeshRenderer", "mesh": "box", "material": "red"}]},
  {"name": "green", "position": [-2, 0, 0], "components": [
    {"type": "MeshRenderer", "mesh": "box", "material": "green"}]},
  {"name": "ball", "position": [-2, 3, 0], "components": [
    {"type": "MeshRenderer", "mesh": "sphere", "material": "white_lit"}]},
  {"name": "checker", "position": [2, -2.2, 0], "scale": 2, "components": [
    {"type": "MeshRenderer", "mesh": "quad", "material": "checker"}]},
  {"name": "shifted", "position": [2, -4.4, 0], "scale": 2, "components": [
    {"type": "MeshRenderer", "mesh": "quad", "material": "checker_shifted"}]},
  {"name": "flipped", "position": [-2, -2.2, 0], "scale": [-2, 2, 2], "components": [
    {"type": "MeshRenderer", "mesh": "quad", "material": "checker"}]},
  {"name": "sparks", "position": [1.5, 2, 0], "components": [
    {"type": "ParticleSystem", "looping": false, "duration": 1, "startLifetime": 100,
     "startSpeed": 0, "startSize": 1, "startColor": [0, 1, 1, 1], "emissionRate": 0,
     "bursts": [0, 3]}]},
  {"name": "hidden", "layer": 5, "position": [0, -3.5, 0], "components": [
    {"type": "MeshRenderer", "mesh": "box", "material": "magenta"}]},
  {"name": "UICamera", "position": [100, 0, -10], "components": [
    {"type": "Camera", "orthographic": true, "orthographicSize": 480, "depth": 2,
     "clearFlags": "depth", "cullingMask": 512}], "children": [
    {"name": "badge", "layer": 9, "position": [-170, -380, 10], "components": [
      {"type": "UISprite", "size": [100, 50], "color": [1, 0.5, 0, 1]}]},
    {"name": "caption", "layer": 9, "position": [100, -380, 10], "components": [
      {"type": "UILabel", "text": "[#00ff00]GO[#ffffff]AL", "characterSize": 60}]},
    {"name": "ClosedPanel", "layer": 9, "position": [0, -250, 10], "components": [
      {"type": "UIPanel", "startHidden": true}], "children": [
      {"name": "inside", "layer": 9, "components": [
        {"type": "UISprite", "size": [80, 80], "color": [1, 1, 1, 1]}]}]}]}
]})";

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

struct Rgb {
    int r, g, b;
};

// Runs the scene with extra environment settings and checks its screenshot.
fs::path WindowRunTest::WriteScene() {
    const fs::path assets = m_Dir / "assets";
    Write(assets / "scenes" / "GuiScene.json", kScene);
    Write(assets / "materials" / "red.json", R"({"shader": "unlit", "color": [1, 0, 0, 1]})");
    Write(assets / "materials" / "green.json", R"({"shader": "unlit", "color": [0, 1, 0, 1]})");
    Write(assets / "materials" / "magenta.json", R"({"shader": "unlit", "color": [1, 0, 1, 1]})");
    // A 2 x 2 picture: red, green over blue, white (as an image viewer shows it).
    const unsigned char checker[] = {255, 0, 0,   255, 0,   255, 0,   255,
                                     0,   0, 255, 255, 255, 255, 255, 255};
    fs::create_directories(assets / "textures");
    EXPECT_NE(stbi_write_png((assets / "textures" / "checker.png").c_str(), 2, 2, 4, checker, 8),
              0);
    Write(assets / "materials" / "checker.json",
          R"({"shader": "unlit", "mainTexture": "checker"})");
    Write(assets / "materials" / "checker_shifted.json",
          R"({"shader": "unlit", "textures": {"_MainTex": {"texture": "checker",
              "offset": [0.5, 0], "scale": [1, 1]}}})");
    Write(assets / "materials" / "white_lit.json",
          R"({"shader": "Legacy Shaders/Diffuse", "color": [1, 1, 1, 1]})");
    return assets;
}

void WindowRunTest::CheckScene(const std::string& env) {
    const fs::path assets = WriteScene();
    ASSERT_FALSE(HasFatalFailure());
    const fs::path shot = m_Dir / "shot.png";
    ASSERT_EQ(RunGame(env + " PUSHER_ASSETS='" + assets.string() + "'",
                      "--scene GuiScene --screen 540x960 --seconds 0.3 --screenshot '" +
                          shot.string() + "'"),
              0)
        << ReadFile(m_Dir / "log.txt");
    const std::string log = ReadFile(m_Dir / "log.txt");
    EXPECT_EQ(log.find("running headless"), std::string::npos) << log;

    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(shot.c_str(), &w, &h, &channels, 3);
    ASSERT_NE(pixels, nullptr) << "no screenshot: " << log;
    // The picture has the logical size, whatever the window's.
    ASSERT_EQ(w, 540);
    ASSERT_EQ(h, 960);
    // x from the left, y from the top, as image viewers count.
    const auto at = [&](int x, int y) {
        const unsigned char* p = pixels + (static_cast<size_t>(y) * w + x) * 3;
        return Rgb{p[0], p[1], p[2]};
    };
    const auto near = [](Rgb a, Rgb b) {
        return std::abs(a.r - b.r) <= 12 && std::abs(a.g - b.g) <= 12 && std::abs(a.b - b.b) <= 12;
    };
    struct Probe {
        const char* what;
        int x, y;
        Rgb expected;
    };
    const Probe probes[] = {
        {"red box in the middle", 270, 480, {255, 0, 0}},
        {"green box left of it", 104, 480, {0, 255, 0}},
        {"background, lower left", 10, 950, {0, 0, 255}},
        {"layer 5 hidden from the field camera", 270, 771, {0, 0, 255}},
        {"corner camera's own background", 410, 5, {255, 255, 0}},
        {"layer 5 seen by the corner camera", 472, 120, {255, 0, 255}},
        {"UI sprite", 100, 860, {255, 128, 0}},
        {"particles, standing where they were born", 395, 314, {0, 255, 255}},
        {"sprite of a dismissed panel", 270, 730, {0, 0, 255}},
        // The picture upright and unmirrored on a quad facing the camera...
        {"texture, top left", 395, 621, {255, 0, 0}},
        {"texture, top right", 478, 621, {0, 255, 0}},
        {"texture, bottom left", 395, 705, {0, 0, 255}},
        {"texture, bottom right", 478, 705, {255, 255, 255}},
        // ...mirrored by a negative scale, and still facing the camera...
        {"flipped texture, top left", 63, 621, {0, 255, 0}},
        {"flipped texture, top right", 146, 621, {255, 0, 0}},
        // ...and shifted half its width by the material's offset, wrapping round.
        {"offset texture, top left", 395, 804, {0, 255, 0}},
        {"offset texture, top right", 478, 804, {255, 0, 0}},
    };
    for (const Probe& p : probes) {
        const Rgb got = at(p.x, p.y);
        EXPECT_TRUE(near(got, p.expected))
            << p.what << ": got " << got.r << "," << got.g << "," << got.b;
    }
    // The label: "GO" in green, "AL" in the label's white, around its centre (370, 860).
    int green = 0, white = 0;
    for (int y = 830; y < 890; ++y) {
        for (int x = 290; x < 450; ++x) {
            const Rgb p = at(x, y);
            green += p.g > 200 && p.r < 80 && p.b < 80;
            white += p.r > 200 && p.g > 200 && p.b > 200;
        }
    }
    EXPECT_GT(green, 100);
    EXPECT_GT(white, 100);
    // The lit ball: neutral grey, lighter on the side towards the light (above the camera, to
    // its left) than on the far side.
    const Rgb lit = at(88, 214), unlit = at(124, 256);
    for (const Rgb& p : {lit, unlit}) {
        EXPECT_GT(p.r, 60) << "not the blue background";
        EXPECT_NEAR(p.r, p.g, 12);
        EXPECT_NEAR(p.r, p.b, 24);
    }
    EXPECT_GT(lit.r, unlit.r + 30);
    stbi_image_free(pixels);
}

// The game's own first scene, played by the bot for two seconds in a 540x960 logical screen.
// Where things are comes from the content: the coins laid on the table in the middle band of
// the screen, and the coin counter's box at (-38, 88) UI units, 26 x 8 (5 pixels a unit here).
TEST_F(WindowRunTest, PlaysTheGameSceneOnScreen) {
    const fs::path shot = m_Dir / "game.png";
    ASSERT_EQ(
        RunGame("", "--scene SceneGame --screen 540x960 --seconds 2 --autoplay --screenshot '" +
                        shot.string() + "'"),
        0)
        << ReadFile(m_Dir / "log.txt");
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(shot.c_str(), &w, &h, &channels, 3);
    ASSERT_NE(pixels, nullptr) << "no screenshot: " << ReadFile(m_Dir / "log.txt");
    ASSERT_EQ(w, 540);
    ASSERT_EQ(h, 960);
    const auto at = [&](int x, int y) {
        const unsigned char* p = pixels + (static_cast<size_t>(y) * w + x) * 3;
        return Rgb{p[0], p[1], p[2]};
    };
    const auto count = [&](int x0, int y0, int x1, int y1, auto&& test) {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                n += test(at(x, y)) ? 1 : 0;
            }
        }
        return n;
    };
    // Not blank: no colour covers most of the picture.
    const Rgb corner = at(w / 2, h / 2);
    const auto same = [&](Rgb p) {
        return std::abs(p.r - corner.r) + std::abs(p.g - corner.g) + std::abs(p.b - corner.b) < 24;
    };
    EXPECT_LT(count(0, 0, w, h, same), w * h / 2);
    // Gold coins on the table.
    const auto gold = [](Rgb p) { return p.r > 170 && p.g > 110 && p.g < 235 && p.r - p.b > 90; };
    EXPECT_GT(count(w / 5, h * 2 / 5, w * 4 / 5, h * 3 / 4, gold), 1000);
    // The counter: light glyphs on its dark box.
    const int x0 = 270 + (-38 - 13) * 5, x1 = 270 + (-38 + 13) * 5;
    const int y0 = 480 - (88 + 4) * 5, y1 = 480 - (88 - 4) * 5;
    const int light =
        count(x0, y0, x1, y1, [](Rgb p) { return p.r > 200 && p.g > 200 && p.b > 200; });
    const int dark = count(x0, y0, x1, y1, [](Rgb p) { return p.r < 90 && p.g < 90 && p.b < 90; });
    EXPECT_GT(light, 60) << "no counter text";
    EXPECT_LT(light, (x1 - x0) * (y1 - y0) / 3) << "a light block, not text";
    EXPECT_GT(dark, (x1 - x0) * (y1 - y0) / 3) << "no counter box";
    stbi_image_free(pixels);
}

// A background pause in the window: game time stands still while real time runs on, and the
// script that sent the game away brings it back and closes it.
TEST_F(WindowRunTest, TheGameStandsStillInTheBackgroundAndComesBack) {
    const fs::path assets = WriteScene();
    const fs::path script = m_Dir / "away.txt";
    Write(script, "wait 0.5\npause\nwait 1.0\nresume\nwait 0.5\nquit\n");
    const fs::path dump = m_Dir / "dump.json";
    ASSERT_EQ(RunGame("PUSHER_ASSETS='" + assets.string() + "'",
                      "--scene GuiScene --screen 540x960 --script '" + script.string() +
                          "' --dump-state '" + dump.string() + "'"),
              0)
        << ReadFile(m_Dir / "log.txt");
    const nlohmann::json state = nlohmann::json::parse(ReadFile(dump), nullptr, false);
    ASSERT_TRUE(state.contains("engine")) << ReadFile(dump);
    const double game = state["engine"].value("game_time", 0.0);
    const double real = state["engine"].value("real_time", 0.0);
    EXPECT_GE(real, 2.0);
    EXPECT_NEAR(real - game, 1.0, 0.3) << "game " << game << " s, real " << real << " s";
}

TEST_F(WindowRunTest, DrawsTheSceneItsCamerasSeeIntoTheScreenshot) {
    CheckScene("");
}

// The shaders and buffers keep to what phones' GL ES 3.0 has.
TEST_F(WindowRunTest, DrawsTheSameThroughAGlEs3Context) {
    CheckScene("PUSHER_GLES=1");
    EXPECT_NE(ReadFile(m_Dir / "log.txt").find("OpenGL ES 3"), std::string::npos)
        << ReadFile(m_Dir / "log.txt");
}

}  // namespace
