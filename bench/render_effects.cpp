// What the effects cost on the real game scene under Mesa's software rasterizer: 300 coins on
// the field, first with no effect running, then at the busiest moment the game has - a
// combo of 20 hits and more at the fastest the shots allow (three shots every 0.2 s under
// multi shot: a hit mark every 4 frames, a death burst every 20, the combo counter), a coin
// shower and a jackpot shower paying out (a coin pop-up with the flash every 0.1 s, a coin
// turning big or five-coin every 0.2 s) and an item and a figure paying out every 2 s. Reports
// drawing-only and whole-frame times, draw calls, and the effect pool's size per id (it must stay
// within its set size). The two cases are measured in short blocks that alternate over several
// rounds (which comes first alternates too), and each is summed up by the median of all its
// frames, so a neighbour's load or a clock change on the machine falls on both alike and one
// slow stretch cannot make the difference. Needs a display: without one it runs itself again
// under xvfb-run.
// `bench_render_effects FILE` saves the busy picture.
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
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
// Rounds of one quiet and one busy block; each block times kBlockFrames whole frames, then as
// many drawing-only frames of the same moment.
constexpr int kRounds = 8, kBlockFrames = 60;
// Untimed frames before a block: the last busy block's effects die out before a quiet one;
// the combo and the showers build up to their busiest before a busy one.
constexpr int kSettleFrames = 180, kRampFrames = 90;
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

// Per-frame times of one case, gathered over all its blocks.
struct Samples {
    std::vector<double> draw, whole;
    int minCalls = 1 << 30, maxCalls = 0;
};

template <typename F>
void TimeFrames(int frames, std::vector<double>& into, F&& frame) {
    for (int f = 0; f < frames; ++f) {
        const auto t0 = Clock::now();
        frame();
        glFinish();
        into.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
}

// The machine's one-minute load average, or -1 where it cannot be read: llvmpipe spreads its
// fill over the free cores, so the effects' share of the frame grows as the machine fills up.
double LoadAverage() {
    double load = -1.0;
    if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1) {
            load = -1.0;
        }
        std::fclose(f);
    }
    return load;
}

double Median(std::vector<double> v) {
    if (v.empty()) {
        return 0.0;
    }
    const size_t mid = v.size() / 2;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(mid), v.end());
    return v[mid];
}

// The busy case's cost over the quiet one's in each round, in per cent, from the medians of
// the two neighbouring blocks of that round: both met the same load on the machine.
std::vector<double> RoundOverheads(const std::vector<double>& busy,
                                   const std::vector<double>& quiet) {
    std::vector<double> out;
    for (size_t at = 0; at + kBlockFrames <= busy.size() && at + kBlockFrames <= quiet.size();
         at += kBlockFrames) {
        const auto slice = [&](const std::vector<double>& v) {
            const auto from = v.begin() + static_cast<std::ptrdiff_t>(at);
            return std::vector<double>(from, from + kBlockFrames);
        };
        out.push_back(100.0 * (Median(slice(busy)) / Median(slice(quiet)) - 1.0));
    }
    return out;
}

double P99(std::vector<double> v) {
    if (v.empty()) {
        return 0.0;
    }
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, v.size() * 99 / 100)];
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
        Samples quiet, busy;
        int frame = 0;
        const double loadBefore = LoadAverage();
        const auto quietBlock = [&] {
            for (int f = 0; f < kSettleFrames; ++f) {
                engine.Frame(kStep);
            }
            TimeFrames(kBlockFrames, quiet.whole, [&] { engine.Frame(kStep); });
            TimeFrames(kBlockFrames, quiet.draw, [&] { renderer.RenderFrame(); });
            const int calls = renderer.LastFrameStats().drawCalls;
            quiet.minCalls = std::min(quiet.minCalls, calls);
            quiet.maxCalls = std::max(quiet.maxCalls, calls);
        };
        const auto busyBlock = [&] {
            for (int f = 0; f < kRampFrames; ++f) {
                DriveEffects(frame++);
                engine.Frame(kStep);
            }
            TimeFrames(kBlockFrames, busy.whole, [&] {
                DriveEffects(frame++);
                engine.Frame(kStep);
            });
            TimeFrames(kBlockFrames, busy.draw, [&] { renderer.RenderFrame(); });
            const int calls = renderer.LastFrameStats().drawCalls;
            busy.minCalls = std::min(busy.minCalls, calls);
            busy.maxCalls = std::max(busy.maxCalls, calls);
        };
        for (int round = 0; round < kRounds; ++round) {
            if (round % 2 == 0) {
                quietBlock();
                busyBlock();
            } else {
                busyBlock();
                quietBlock();
            }
        }
        std::printf("coins laid: %d; %d rounds of %d + %d frames per case, medians\n", laid,
                    kRounds, kBlockFrames, kBlockFrames);
        const char* threads = std::getenv("LP_NUM_THREADS");
        std::printf("machine load %.1f before, %.1f after; %d cores; LP_NUM_THREADS %s\n",
                    loadBefore, LoadAverage(),
                    static_cast<int>(std::thread::hardware_concurrency()),
                    threads ? threads : "unset");
        std::printf("%-22s | %11s %11s | %11s %11s | %12s\n", "", "draw ms", "p99", "frame ms",
                    "p99", "draw calls");
        const auto row = [](const char* name, const Samples& s) {
            std::printf("%-22s | %11.2f %11.2f | %11.2f %11.2f | %5d..%-6d\n", name, Median(s.draw),
                        P99(s.draw), Median(s.whole), P99(s.whole), s.minCalls, s.maxCalls);
        };
        row("300 coins, no effects", quiet);
        row("busiest effects", busy);
        std::printf("effects add %d draw calls (at most), %+.1f %% drawing, %+.1f %% whole frame\n",
                    busy.maxCalls - quiet.minCalls,
                    100.0 * (Median(busy.draw) / Median(quiet.draw) - 1.0),
                    100.0 * (Median(busy.whole) / Median(quiet.whole) - 1.0));
        for (const bool whole : {false, true}) {
            const auto rounds = whole ? RoundOverheads(busy.whole, quiet.whole)
                                      : RoundOverheads(busy.draw, quiet.draw);
            if (!rounds.empty()) {
                std::printf("  round by round, %s: median %+.1f %%, %+.1f .. %+.1f %%\n",
                            whole ? "whole frame" : "drawing", Median(rounds),
                            *std::min_element(rounds.begin(), rounds.end()),
                            *std::max_element(rounds.begin(), rounds.end()));
            }
        }
        if (GameManager* gm = GameManager::Manager; gm && gm->m_effectmanager) {
            const auto stats = EffectManager::Stats();
            for (int id = 0; id < EffectManager::poolids; ++id) {
                int peak = 0;
                long long starts = 0;
                for (const auto& st : stats) {
                    if (st.id == id) {
                        peak = st.peak;
                        starts = st.starts;
                    }
                }
                std::printf("pool id %d: %d effects, peak %d in use, %lld starts (set size %d)\n",
                            id, gm->m_effectmanager->PoolCount(id), peak, starts,
                            EffectManager::poolmax);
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
