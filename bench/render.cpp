// What drawing costs under Mesa's software rasterizer at 720x1280: frame time (mean, p99),
// draw calls and triangles per frame for a cabinet scene with N coins (mesh renderers in three
// materials, drawn instanced), and the time from main() to the first frame on screen. Needs a
// display: without one it runs itself again under xvfb-run, or says it skipped. `bench_render FILE`
// also saves the last picture.
#include <SDL.h>
#include <epoxy/gl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/SceneRenderSource.h"
#include "platform/storage/Resources.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kWidth = 720, kHeight = 1280;
constexpr int kWarmupFrames = 20, kFrames = 200;
constexpr int kCoinCounts[] = {0, 300, 1000, 3000};

class BenchWindow : public GlSurface {
public:
    bool Open() {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            std::fprintf(stderr, "bench_render: no display (%s)\n", SDL_GetError());
            return false;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        m_Window = SDL_CreateWindow("bench_render", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
        m_Context = m_Window ? SDL_GL_CreateContext(m_Window) : nullptr;
        if (!m_Context) {
            std::fprintf(stderr, "bench_render: no GL 3.3 context (%s)\n", SDL_GetError());
            return false;
        }
        SDL_GL_SetSwapInterval(0);  // measure drawing, not the display's rate
        return true;
    }
    ~BenchWindow() override {
        if (m_Context) {
            SDL_GL_DeleteContext(m_Context);
        }
        if (m_Window) {
            SDL_DestroyWindow(m_Window);
        }
        SDL_Quit();
    }
    glm::ivec2 DrawableSize() const override {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(m_Window, &w, &h);
        return {w, h};
    }
    void Present() override { SDL_GL_SwapWindow(m_Window); }

private:
    SDL_Window* m_Window = nullptr;
    SDL_GLContext m_Context = nullptr;
};

// The cabinet as the game frames it, as a scene file: a field camera looking down at the
// pusher shelf, and coins in piles on it in three materials.
std::string CoinScene(int coins) {
    std::string json = R"({"objects": [
  {"name": "FieldCamera", "position": [0, 9, 17], "rotation": [28, 180, 0], "components": [
    {"type": "Camera", "fieldOfView": 45, "clearFlags": "color",
     "backgroundColor": [0.1, 0.12, 0.2, 1]}]},
  {"name": "floor", "position": [0, -0.5, 4], "scale": [8, 1, 16], "components": [
    {"type": "MeshRenderer", "mesh": "box", "material": "floor"}]},
  {"name": "pusher", "position": [0, 0.6, 0], "scale": [7, 1.2, 5], "components": [
    {"type": "MeshRenderer", "mesh": "box", "material": "pusher"}]},
  {"name": "wall_l", "position": [-4.2, 1, 4], "scale": [0.4, 3, 16], "components": [
    {"type": "MeshRenderer", "mesh": "box", "material": "wall"}]},
  {"name": "wall_r", "position": [4.2, 1, 4], "scale": [0.4, 3, 16], "components": [
    {"type": "MeshRenderer", "mesh": "box", "material": "wall"}]})";
    for (int i = 0; i < coins; ++i) {
        // Rows of piles across the shelf, four coins high.
        const int pile = i / 4, level = i % 4;
        char node[320];
        std::snprintf(node, sizeof node,
                      R"(,
  {"name": "neo", "tag": "t_coin", "position": [%.2f, %.2f, %.2f], "rotation": [%d, 0, 0],
   "scale": [0.5, 0.1, 0.5], "components": [
    {"type": "MeshRenderer", "mesh": "cylinder", "material": "coin%d"}]})",
                      -3.2 + 0.55 * (pile % 12), 0.1 + 0.2 * level, 1.0 + 0.55 * ((pile / 12) % 22),
                      level * 3, i % 3);
        json += node;
    }
    return json + "]}";
}

void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// Content for the run, in a folder of its own.
std::filesystem::path WriteContent() {
    const auto root =
        std::filesystem::temp_directory_path() / ("bench_render." + std::to_string(::getpid()));
    const char* materials[][2] = {
        {"floor", "[0.3, 0.25, 0.4, 1]"}, {"pusher", "[0.7, 0.7, 0.75, 1]"},
        {"wall", "[0.5, 0.2, 0.3, 1]"},   {"coin0", "[1, 0.8, 0.2, 1]"},
        {"coin1", "[0.8, 0.8, 0.85, 1]"}, {"coin2", "[1, 0.5, 0.3, 1]"},
    };
    for (const auto& m : materials) {
        WriteFile(root / "materials" / (std::string(m[0]) + ".json"),
                  std::string(R"({"shader": "Legacy Shaders/Diffuse", "color": )") + m[1] + "}");
    }
    for (int coins : kCoinCounts) {
        WriteFile(root / "scenes" / ("Coins" + std::to_string(coins) + ".json"), CoinScene(coins));
    }
    return root;
}

// Seconds from the kernel starting this process to now (10 ms steps): what a player waits
// before main() even runs (loading the shared libraries).
double SecondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');  // the command name may hold spaces
    std::istringstream fields(close == std::string::npos ? "" : text.substr(close + 2));
    // Field 22 (the pid is field 1, the name field 2): the start, in clock ticks since boot.
    std::string field;
    for (int i = 3; i <= 22; ++i) {
        fields >> field;
    }
    double uptime = 0.0;
    std::ifstream("/proc/uptime") >> uptime;
    const double started = std::atof(field.c_str()) / static_cast<double>(sysconf(_SC_CLK_TCK));
    return uptime - started;
}

bool HasDisplayOrRelaunches(char** argv) {
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) {
        return true;
    }
    if (std::getenv("PUSHER_BENCH_UNDER_XVFB")) {
        std::printf("bench_render: no display even under xvfb-run; skipped\n");
        return false;
    }
    setenv("PUSHER_BENCH_UNDER_XVFB", "1", 1);
    static char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
        return false;
    }
    self[n] = '\0';
    std::vector<char*> args = {const_cast<char*>("xvfb-run"), const_cast<char*>("-a"),
                               const_cast<char*>("-s"), const_cast<char*>("-screen 0 720x1280x24"),
                               self};
    for (int i = 1; argv[i]; ++i) {
        args.push_back(argv[i]);
    }
    args.push_back(nullptr);
    execvp("xvfb-run", args.data());
    std::printf("bench_render: no display and no xvfb-run; skipped\n");
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const auto start = Clock::now();
    const double beforeMain = SecondsSinceProcessStart();
    if (!HasDisplayOrRelaunches(argv)) {
        return 0;
    }
    BenchWindow window;
    if (!window.Open()) {
        return 1;
    }
    const auto content = WriteContent();
    Resources::SetRoot(content);
    EngineConfig config;
    config.headless = true;
    config.screenWidth = kWidth;
    config.screenHeight = kHeight;
    Engine engine(config);
    SceneLoader::InstallAsSceneBuilder();
    auto owned = std::make_unique<GlRenderer>(window, kWidth, kHeight);
    GlRenderer& renderer = *owned;
    renderer.SetSource(std::make_unique<SceneRenderSource>());
    engine.SetRenderer(std::move(owned));

    SceneManager::Get().LoadSceneNow("Coins300");
    engine.Frame(1.0f / 60.0f);
    glFinish();
    const double firstFrameMs =
        std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    std::printf("GL: %s, %s\n", glGetString(GL_RENDERER), glGetString(GL_VERSION));
    std::printf("process start to main(): %.0f ms (10 ms steps)\n", beforeMain * 1000.0);
    std::printf("main() to first frame (window, context, shaders, scene of 300 coins): %.1f ms\n",
                firstFrameMs);
    std::printf("%8s %10s %10s %11s %12s   (render only, the scene walk included)\n", "coins",
                "mean ms", "p99 ms", "draw calls", "triangles");
    for (int coins : kCoinCounts) {
        SceneManager::Get().LoadSceneNow("Coins" + std::to_string(coins));
        std::vector<double> ms;
        for (int f = 0; f < kWarmupFrames + kFrames; ++f) {
            const auto t0 = Clock::now();
            renderer.RenderFrame();
            glFinish();
            if (f >= kWarmupFrames) {
                ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            }
        }
        std::sort(ms.begin(), ms.end());
        const double mean = std::accumulate(ms.begin(), ms.end(), 0.0) / double(ms.size());
        const double p99 = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
        const DrawStats& s = renderer.LastFrameStats();
        std::printf("%8d %10.2f %10.2f %11d %12lld\n", coins, mean, p99, s.drawCalls, s.triangles);
    }
    // bench_render FILE: the last picture, to look at.
    const bool saved = argc < 2 || renderer.SaveScreenshot(argv[1]);
    std::filesystem::remove_all(content);
    return saved ? 0 : 1;
}
