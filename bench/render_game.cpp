// The real game scene under Mesa's software rasterizer at 720x1280 (the default 1080x1920
// logical screen, scaled down): time from process start to the first frame of "SceneGame",
// then, with N coins laid on the field in piles (one in ten of a special type), the frame time
// of drawing alone and of whole game frames (scripts, physics, drawing), with draw calls and
// triangles per frame, and last the drawing of the jackpot's roulette view. Needs a display:
// without one it runs itself again under xvfb-run.
// `bench_render_game FILE` also saves the picture with the most coins.
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "RenderBench.h"
#include "definitions/Enums.h"
#include "field/DropCoinScript.h"
#include "field/GameManager.h"
#include "platform/app/Engine.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/SceneRenderSource.h"
#include "platform/render/Camera.h"
#include "platform/storage/PrefStore.h"
#include "scenes/SceneGameWithPuzzle.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kLogicalW = 1080, kLogicalH = 1920;
constexpr int kWarmupFrames = 20, kFrames = 200;
constexpr int kCoinCounts[] = {16, 300};
constexpr float kStep = 1.0f / 60.0f;

// Special looks for every tenth coin, so each coin material is on the field.
constexpr eCoinType kSpecials[] = {
    eCoinType::eCoinType_2coin, eCoinType::eCoinType_10xp,       eCoinType::eCoinType_30xp,
    eCoinType::eCoinType_wall,  eCoinType::eCoinType_coinshower, eCoinType::eCoinType_ice,
    eCoinType::eCoinType_Q,     eCoinType::eCoinType_5coin,      eCoinType::eCoinType_big,
};

// `count` coins on the table in front of the pusher: an 8 x 6 grid, layer over layer, the
// coins already there reused first.
int LayCoins(int count) {
    GameManager* gm = GameManager::Manager;
    if (!gm) {
        return 0;
    }
    std::vector<DropCoinScript*> coins;
    for (GameObject* g : SceneManager::Get().FindGameObjectsWithTag("t_coin")) {
        if (auto* c = g->GetComponent<DropCoinScript>()) {
            coins.push_back(c);
        }
    }
    int laid = 0;
    for (int i = 0; i < count; ++i) {
        DropCoinScript* coin = i < static_cast<int>(coins.size()) ? coins[i] : gm->GetEmptyMedal();
        if (!coin) {
            break;
        }
        const int layer = i / 48, cell = i % 48;
        const glm::vec3 at(-3.15f + 0.9f * static_cast<float>(cell % 8), 0.117f + 0.21f * layer,
                           1.4f + 0.95f * static_cast<float>(cell / 8));
        if (i % 10 == 9) {
            coin->DropStart(at, kSpecials[(i / 10) % std::size(kSpecials)]);
        } else {
            coin->SetTable(at);
        }
        ++laid;
    }
    return laid;
}

template <typename F>
bench::FrameTimes Time(F&& frame) {
    std::vector<double> ms;
    for (int f = 0; f < kWarmupFrames + kFrames; ++f) {
        const auto t0 = Clock::now();
        frame();
        glFinish();
        if (f >= kWarmupFrames) {
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        }
    }
    return bench::Summarize(ms);
}

}  // namespace

int main(int argc, char** argv) {
    const double beforeMain = bench::SecondsSinceProcessStart();
    const auto start = Clock::now();
    if (!bench::HasDisplayOrRelaunches("bench_render_game", argv)) {
        return 0;
    }
    bench::BenchWindow window;
    if (!window.Open("bench_render_game")) {
        return 1;
    }
    PrefStore::Install(PrefStore::OpenInMemory());
    EngineConfig config;
    config.headless = true;  // fixed frame step, no sound
    config.screenWidth = kLogicalW;
    config.screenHeight = kLogicalH;
    int rc = 0;
    {
        Engine engine(config);
        SceneLoader::InstallAsSceneBuilder();
        auto owned = std::make_unique<GlRenderer>(window, kLogicalW, kLogicalH);
        GlRenderer& renderer = *owned;
        renderer.SetSource(std::make_unique<SceneRenderSource>());
        engine.SetRenderer(std::move(owned));

        if (!SceneManager::Get().LoadSceneNow("SceneGame")) {
            std::fprintf(stderr, "bench_render_game: no SceneGame\n");
            return 1;
        }
        engine.Frame(kStep);
        glFinish();
        const double firstFrameMs =
            beforeMain * 1000.0 +
            std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        std::printf("GL: %s, %s\n", glGetString(GL_RENDERER), glGetString(GL_VERSION));
        std::printf(
            "process start to the first frame of SceneGame: %.0f ms (%.0f ms before "
            "main)\n",
            firstFrameMs, beforeMain * 1000.0);
        std::printf("%6s %9s | %23s | %23s | %11s %10s\n", "coins", "", "drawing only",
                    "whole game frame", "", "");
        std::printf("%6s %9s | %11s %11s | %11s %11s | %11s %10s\n", "asked", "on field", "mean ms",
                    "p99 ms", "mean ms", "p99 ms", "draw calls", "triangles");
        for (int coins : kCoinCounts) {
            const int laid = LayCoins(coins);
            engine.Frame(kStep);
            const bench::FrameTimes draw = Time([&] { renderer.RenderFrame(); });
            const DrawStats stats = renderer.LastFrameStats();
            const bench::FrameTimes whole = Time([&] { engine.Frame(kStep); });
            const size_t left = SceneManager::Get().FindGameObjectsWithTag("t_coin").size();
            std::printf("%6d %4d->%-4zu | %11.2f %11.2f | %11.2f %11.2f | %11d %10lld\n", coins,
                        laid, left, draw.mean, draw.p99, whole.mean, whole.p99, stats.drawCalls,
                        stats.triangles);
        }
        if (argc > 1) {
            LayCoins(kCoinCounts[std::size(kCoinCounts) - 1]);
            engine.Frame(kStep);
            rc = renderer.SaveScreenshot(argv[1]) ? 0 : 1;
        }
        // The jackpot's roulette camera in place of the field's: the frame after the curtains.
        if (SceneGameWithPuzzle* scene = SceneGameWithPuzzle::ms_pkInstance) {
            scene->EventJackPot();
            bool roulette = false;
            for (int f = 0; f < 600 && !roulette; ++f) {
                engine.Frame(kStep);
                for (const Camera* cam : Camera::ActiveCameras()) {
                    roulette = roulette || cam->GetGameObject()->Name() == "jackpot_camera";
                }
            }
            if (roulette) {
                const bench::FrameTimes draw = Time([&] { renderer.RenderFrame(); });
                const DrawStats stats = renderer.LastFrameStats();
                std::printf("%16s | %11.2f %11.2f | %23s | %11d %10lld\n", "roulette view",
                            draw.mean, draw.p99, "", stats.drawCalls, stats.triangles);
            } else {
                std::printf("the roulette camera never came up\n");
            }
        }
        SceneManager::Get().SetSceneBuilder({});
    }
    PrefStore::Install(nullptr);
    return rc;
}
