// The full game scene played headless by the autoplay bot: how many game seconds run per
// second of wall time on one core, what one frame costs with and without the physics step,
// and how many coins lie on the field as the game goes on.
//
//   bench_game_scene [game seconds, default 600] [seed, default 1]
//
// Physics is timed by two probe systems placed right before and right after the physics world
// in every fixed step; contact handlers of the field run inside that window and count as
// physics here.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "field/GameManager.h"
#include "platform/app/Engine.h"
#include "platform/app/EngineSystem.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/input/BotInputBackend.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/storage/PrefStore.h"
#include "platform/time/Time.h"
#include "profile/UserInfo.h"
#include "scenes/CoinLedger.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

// Set by PhysicsStart and read by PhysicsEnd in the same fixed step, so the two must run as a pair
// around the physics world.
Clock::time_point g_stepStart;
// Total over the whole run; main divides it by frames, not by fixed steps.
double g_physicsSeconds = 0.0;

class PhysicsStart : public EngineSystem {
public:
    void FixedStep(float) override { g_stepStart = Clock::now(); }
};
class PhysicsEnd : public EngineSystem {
public:
    void FixedStep(float) override {
        g_physicsSeconds += std::chrono::duration<double>(Clock::now() - g_stepStart).count();
    }
};
// One below and one above the physics world's own order. Moving either probe further out would
// count other systems as physics.
ENGINE_REGISTER_SYSTEM(PhysicsStart, PhysicsWorld::kSystemOrder - 1);
ENGINE_REGISTER_SYSTEM(PhysicsEnd, PhysicsWorld::kSystemOrder + 1);

// Searches the scene by tag, so main calls it outside the timed part of a frame.
size_t LiveCoins() {
    return SceneManager::Get().FindGameObjectsWithTag("t_coin").size();
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 600.0;
    const uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;

    // Installed before the engine exists, so the game runs on a store held in memory and not on
    // saved preferences.
    PrefStore::Install(PrefStore::OpenInMemory());
    EngineConfig cfg;
    cfg.headless = true;
    cfg.autoplay = true;
    cfg.seed = seed;
    // The game time to play; the loop below runs until the engine reports that it has quit.
    cfg.seconds = seconds;
    {
        Engine engine(cfg);
        auto bot = BotInputBackend::MakeAutoplay(seed, nullptr);
        if (!bot) {
            std::fprintf(stderr, "bench_game_scene: no autoplay bot in this build\n");
            return 1;
        }
        engine.SetInput(std::move(bot));
        SceneLoader::InstallAsSceneBuilder();
        if (!SceneManager::Get().LoadSceneNow("SceneGame")) {
            std::fprintf(stderr, "bench_game_scene: SceneGame did not load\n");
            return 1;
        }
        // Read before the first frame, to set against the coin count at the end of the run.
        const int startCoins = UserInfo::Manager ? UserInfo::Manager->CoinNum : 0;
        const float step = cfg.frameStep;
        double frameSeconds = 0.0;
        double worstFrame = 0.0;
        int64_t frames = 0;
        std::vector<std::pair<double, size_t>> coinSamples;
        double nextSample = 0.0;
        size_t peakCoins = 0;
        const auto start = Clock::now();
        // The second condition is a limit in real time for a run that is too slow or never quits:
        // 600 game seconds may take at most 600 * 4 + 60 = 2460 s.
        while (!engine.HasQuit() && Time::RealTimeSinceStartup() < seconds * 4.0 + 60.0) {
            const auto t0 = Clock::now();
            engine.Frame(step);
            const double dt = std::chrono::duration<double>(Clock::now() - t0).count();
            frameSeconds += dt;
            worstFrame = std::max(worstFrame, dt);
            ++frames;
            // Counting coins adds to the wall time behind the speed figure, but not to the frame
            // times, which were taken just above.
            const size_t coins = LiveCoins();
            peakCoins = std::max(peakCoins, coins);
            // The first sample falls on the first frame, then one follows per 60 s of game time.
            // Adding 60 to the planned time, not to the current one, keeps the samples from
            // drifting later.
            if (Time::GameTime() >= nextSample) {
                coinSamples.emplace_back(Time::GameTime(), coins);
                nextSample += 60.0;
            }
        }
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        const double game = Time::GameTime();
        // Turns a total in seconds into milliseconds per frame: 90 s over 30000 frames gives 90 *
        // 1000 / 30000 = 3 ms. The max avoids a division by zero when no frame ran.
        const double ms = 1000.0 / static_cast<double>(std::max<int64_t>(frames, 1));

        std::printf("game scene, autoplay, seed %llu, %.0f s of game time\n",
                    static_cast<unsigned long long>(seed), game);
        std::printf("  speed        %8.1f game s per wall s (%lld frames in %.2f s)\n", game / wall,
                    static_cast<long long>(frames), wall);
        std::printf("  frame        %8.3f ms mean, %.3f ms worst\n", frameSeconds * ms,
                    worstFrame * 1000.0);
        std::printf("  physics      %8.3f ms per frame (%d fixed steps)\n", g_physicsSeconds * ms,
                    engine.FixedStepsRun());
        // Found by subtraction, so whatever runs in a frame outside the two probes lands here.
        std::printf(
            "  the rest     %8.3f ms per frame (scripts, UI, animation: frame minus physics)\n",
            (frameSeconds - g_physicsSeconds) * ms);
        std::printf("  live coins   peak %zu\n", peakCoins);
        for (const auto& [at, coins] : coinSamples) {
            std::printf("    %6.0f s  %4zu coins\n", at, coins);
        }
        if (UserInfo::Manager) {
            std::printf("  profile      coins %d -> %d, level %d\n", startCoins,
                        UserInfo::Manager->CoinNum, UserInfo::Manager->m_level);
        }
        // Read while the engine is still alive. The line prints the ledger's own totals as a sum;
        // nothing is added up here.
        const CoinLedger::Totals& t = CoinLedger::Current();
        std::printf(
            "  coin ledger  %lld + %lld paid + %lld regenerated + %lld gifts - %lld shots "
            "= %lld (%lld unexplained)\n",
            static_cast<long long>(t.start), static_cast<long long>(t.paid),
            static_cast<long long>(t.regenerated), static_cast<long long>(t.gifts),
            static_cast<long long>(t.shots), static_cast<long long>(t.end),
            static_cast<long long>(t.unexplained));
    }
    // The store is taken away only after the block above has destroyed the engine, so it is still
    // installed during the engine's teardown.
    PrefStore::Install(nullptr);
    return 0;
}
