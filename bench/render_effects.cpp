// What the effects cost on the real game scene under Mesa's software rasterizer: 300 coins on
// the field, first with no effect running, then at the busiest moment the game has - a
// combo of 20 hits and more at the fastest the shots allow (three shots every 0.2 s under
// multi shot: a hit mark every 4 frames, a death burst every 20, the combo counter), a coin
// shower and a jackpot shower paying out (a coin pop-up with the flash every 0.1 s, a coin
// turning big or five-coin every 0.2 s) and an item and a figure paying out every 2 s. Reports
// drawing-only and whole-frame times, draw calls, and the effect pool's size per id (it must stay
// within its set size). Needs a display: without one it runs itself again under xvfb-run.
// `bench_render_effects FILE` saves the busy picture.
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "RenderBench.h"
#include "effects/EffectCoinDrop.h"
#include "effects/EffectManager.h"
#include "effects/EffectMonsterHitText.h"
#include "effects/EffectMoveAutoDelete.h"
#include "field/DropCoinScript.h"
#include "field/GameManager.h"
#include "platform/app/Engine.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/SceneRenderSource.h"
#include "platform/storage/PrefStore.h"
#include "platform/time/Time.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kLogicalW = 1080, kLogicalH = 1920;
constexpr int kWarmupFrames = 30, kFrames = 240;
constexpr int kCoins = 300;
constexpr float kStep = 1.0f / 60.0f;

int LayCoins(int count) {
    GameManager* gm = GameManager::Manager;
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
        coin->SetTable(glm::vec3(-3.15f + 0.9f * static_cast<float>(cell % 8),
                                 0.117f + 0.21f * layer,
                                 1.4f + 0.95f * static_cast<float>(cell / 8)));
        ++laid;
    }
    return laid;
}

// One frame's share of the busiest moment, frame number f.
void DriveEffects(int f) {
    GameManager* gm = GameManager::Manager;
    const float now = static_cast<float>(Time::GameTime());
    const float x = -3.0f + 0.37f * static_cast<float>(f % 17);
    if (f % 4 == 0) {
        if (EffectMoveAutoDelete* e = gm->PopEffect(1)) {
            e->SetStart(true, x);
        }
        if (gm->m_eff_monhittext) {
            gm->m_eff_monhittext->HitMonster(true);
        }
    }
    if (f % 20 == 0) {
        if (EffectMoveAutoDelete* e = gm->PopEffect(0)) {
            e->SetStart(true, -x);
        }
    }
    if (f % 12 == 0) {
        if (EffectMoveAutoDelete* e = gm->PopEffect(2 + (f / 12) % 2)) {
            e->SetStartBottom(glm::vec3(x, 0.0f, 3.0f + static_cast<float>(f % 5)));
        }
    }
    if (gm->m_eff_coindrop) {
        if (f % 6 == 0) {
            gm->m_eff_coindrop->CoinDropEffectStart(now, 10, x * 0.5f, (f / 6) % 2 == 0);
        }
        if (f % 120 == 0) {
            gm->m_eff_coindrop->ObjDropEffectStart(now, (f / 120) % 8);
        } else if (f % 120 == 60) {
            gm->m_eff_coindrop->FigureDropEffectStart(now, (f / 120) % 10);
        }
    }
}

template <typename F>
bench::FrameTimes TimeFrames(F&& frame) {
    std::vector<double> ms;
    for (int f = 0; f < kWarmupFrames + kFrames; ++f) {
        const auto t0 = Clock::now();
        frame(f);
        glFinish();
        if (f >= kWarmupFrames) {
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        }
    }
    return bench::Summarize(ms);
}

}  // namespace

int main(int argc, char** argv) {
    if (!bench::HasDisplayOrRelaunches("bench_render_effects", argv)) {
        return 0;
    }
    bench::BenchWindow window;
    if (!window.Open("bench_render_effects")) {
        return 1;
    }
    PrefStore::Install(PrefStore::OpenInMemory());
    EngineConfig config;
    config.headless = true;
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
            std::fprintf(stderr, "bench_render_effects: no SceneGame\n");
            return 1;
        }
        engine.Frame(kStep);
        std::printf("GL: %s\n", glGetString(GL_RENDERER));
        const int laid = LayCoins(kCoins);
        // Long enough for the start-up's own effects to die out.
        for (int f = 0; f < 120; ++f) {
            engine.Frame(kStep);
        }
        std::printf("%-22s | %11s %11s | %11s %11s | %10s\n", "", "draw ms", "p99", "frame ms",
                    "p99", "draw calls");
        const auto row = [&](const char* name, const bench::FrameTimes& draw, int calls,
                             const bench::FrameTimes& whole) {
            std::printf("%-22s | %11.2f %11.2f | %11.2f %11.2f | %10d\n", name, draw.mean, draw.p99,
                        whole.mean, whole.p99, calls);
        };
        // Quiet and busy twice, alternating, so a neighbour's load on the machine falls on
        // both; the better of each pair counts.
        bench::FrameTimes quietDraw{1e9, 1e9}, quietWhole{1e9, 1e9};
        bench::FrameTimes busyDraw{1e9, 1e9}, busyWhole{1e9, 1e9};
        int quietCalls = 0, busyCalls = 0;
        const auto keep = [](bench::FrameTimes& best, const bench::FrameTimes& t) {
            if (t.mean < best.mean) {
                best = t;
            }
        };
        int frame = 0;
        for (int round = 0; round < 2; ++round) {
            // Let the last round's effects die out first.
            for (int f = 0; f < 180; ++f) {
                engine.Frame(kStep);
            }
            keep(quietDraw, TimeFrames([&](int) { renderer.RenderFrame(); }));
            quietCalls = renderer.LastFrameStats().drawCalls;
            keep(quietWhole, TimeFrames([&](int) { engine.Frame(kStep); }));
            keep(busyWhole, TimeFrames([&](int) {
                     DriveEffects(frame++);
                     engine.Frame(kStep);
                 }));
            keep(busyDraw, TimeFrames([&](int) { renderer.RenderFrame(); }));
            busyCalls = renderer.LastFrameStats().drawCalls;
        }
        std::printf("coins laid: %d\n", laid);
        row("300 coins, no effects", quietDraw, quietCalls, quietWhole);
        row("busiest effects", busyDraw, busyCalls, busyWhole);
        std::printf("effects add %d draw calls, %+.1f %% drawing, %+.1f %% whole frame\n",
                    busyCalls - quietCalls, 100.0 * (busyDraw.mean / quietDraw.mean - 1.0),
                    100.0 * (busyWhole.mean / quietWhole.mean - 1.0));
        if (GameManager* gm = GameManager::Manager; gm && gm->m_effectmanager) {
            for (int id = 0; id < EffectManager::poolids; ++id) {
                std::printf("pool id %d: %d effects (set size %d)\n", id,
                            gm->m_effectmanager->PoolCount(id), EffectManager::poolmax);
            }
        }
        if (argc > 1) {
            // The busy picture, then the level-up and the boss banners a moment into each.
            rc = renderer.SaveScreenshot(argv[1]) ? 0 : 1;
            GameManager* gm = GameManager::Manager;
            for (int f = 0; f < 200; ++f) {
                engine.Frame(kStep);
            }
            if (gm->LevelUp()) {
                for (int f = 0; f < 40; ++f) {
                    engine.Frame(kStep);
                }
                renderer.SaveScreenshot(std::string(argv[1]) + ".levelup.png");
            }
            for (int f = 0; f < 300; ++f) {
                engine.Frame(kStep);
            }
            gm->BossTimeStart();
            for (int f = 0; f < 45; ++f) {
                engine.Frame(kStep);
            }
            renderer.SaveScreenshot(std::string(argv[1]) + ".boss.png");
        }
        SceneManager::Get().SetSceneBuilder({});
    }
    PrefStore::Install(nullptr);
    return rc;
}
