// What drawing costs under Mesa's software rasterizer at 720x1280: frame time (mean, p99),
// draw calls and triangles per frame for a cabinet scene with N coins (mesh renderers in three
// materials, drawn instanced), and the time from main() to the first frame on screen. Needs a
// display: without one it runs itself again under xvfb-run, or says it skipped. `bench_render FILE`
// also saves the last picture.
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

#include "RenderBench.h"
#include "platform/app/Engine.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/SceneRenderSource.h"
#include "platform/storage/Resources.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

using bench::kHeight;
using bench::kWidth;
constexpr int kWarmupFrames = 20, kFrames = 200;
constexpr int kCoinCounts[] = {0, 300, 1000, 3000};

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

}  // namespace

int main(int argc, char** argv) {
    const auto start = Clock::now();
    const double beforeMain = bench::SecondsSinceProcessStart();
    if (!bench::HasDisplayOrRelaunches("bench_render", argv)) {
        return 0;
    }
    bench::BenchWindow window;
    if (!window.Open("bench_render")) {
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
        const bench::FrameTimes t = bench::Summarize(ms);
        const DrawStats& s = renderer.LastFrameStats();
        std::printf("%8d %10.2f %10.2f %11d %12lld\n", coins, t.mean, t.p99, s.drawCalls,
                    s.triangles);
    }
    // bench_render FILE: the last picture, to look at.
    const bool saved = argc < 2 || renderer.SaveScreenshot(argv[1]);
    std::filesystem::remove_all(content);
    return saved ? 0 : 1;
}
