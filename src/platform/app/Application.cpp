#include "platform/app/Application.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/app/AppServices.h"
#include "platform/app/CommandLine.h"
#include "platform/app/Engine.h"
#include "platform/app/QuitSignals.h"
#include "platform/app/WindowBackend.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/input/BotInputBackend.h"
#include "platform/input/ScriptInputBackend.h"
#include "platform/services/CurlHttpClient.h"
#include "platform/services/ProductSettings.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/PrefStore.h"
#include "platform/storage/Resources.h"
#include "platform/time/Clock.h"
#include "platform/time/Time.h"

namespace engine {
namespace {

// The system clock, moved on: the game believes it was closed for longer than it was.
class AheadClockSource : public ClockSource {
public:
    explicit AheadClockSource(double seconds)
        : m_Start(Clock::Now().AddSeconds(seconds)), m_Since(std::chrono::steady_clock::now()) {}
    DateTime Now() override {
        const std::chrono::duration<double> run = std::chrono::steady_clock::now() - m_Since;
        return m_Start.AddSeconds(run.count());
    }

private:
    DateTime m_Start;
    std::chrono::steady_clock::time_point m_Since;
};

size_t CountObjects() {
    size_t n = 0;
    SceneManager::Get().ForEachObject([&n](GameObject*) { ++n; });
    return n;
}

}  // namespace

int RunApplication(int argc, const char* const* argv, const ApplicationInfo& info) {
    ParseResult parsed = ParseCommandLine(argc, argv);
    if (!parsed.config) {
        return parsed.exitCode;
    }
    EngineConfig cfg = *parsed.config;
    if (!cfg.assets.empty()) {
        Resources::SetRoot(cfg.assets);
    }
    if (std::string why; !Resources::RootHasContent(why)) {
        std::fprintf(stderr, "%s: no game content: %s (", info.name.c_str(), why.c_str());
        if (cfg.assets.empty()) {
            std::fprintf(stderr, "looked in");
            for (const auto& folder : Resources::DefaultCandidates()) {
                std::fprintf(stderr, " %s", folder.c_str());
            }
            std::fprintf(stderr, "; ");
        }
        std::fprintf(stderr, "give the content folder with --assets DIR)\n");
        return 2;
    }
    // Declared before the engine so that it outlives it: the renderer frees GL objects in the
    // window's context.
    std::unique_ptr<WindowBackend> window;
    if (!cfg.headless) {
        window = CreateWindowBackend();
        if (!window || !window->Open(cfg, info.name)) {
            // Without a window the run is headless; keep it bounded.
            std::printf("%s: no window could be opened; running headless.\n", info.name.c_str());
            window.reset();
            cfg.headless = true;
            if (!cfg.seconds) {
                cfg.seconds = 30.0;
            }
        }
    }

    // After the window: it may have set handlers of its own.
    QuitSignals::Install();

    std::optional<InputScript> script;
    if (!cfg.script.empty()) {
        std::string error;
        script = InputScript::Load(cfg.script.string(), error);
        if (!script) {
            std::fprintf(stderr, "%s: --script %s\n", info.name.c_str(), error.c_str());
            return 2;
        }
    }

    if (cfg.awayMinutes > 0.0) {
        Clock::Install(std::make_unique<AheadClockSource>(cfg.awayMinutes * 60.0));
    }
    const auto folder = DataFolder::Prepare(cfg.dataDir);
    PrefStore::Install(folder ? PrefStore::OpenInFolder(*folder) : PrefStore::OpenInMemory());

    int rc = 0;
    {
        // On the heap: in a browser the frame loop goes on after this function's stack is gone.
        const auto ownedEngine = std::make_unique<Engine>(cfg);
        Engine& engine = *ownedEngine;
        std::unique_ptr<InputBackend> input;
        if (window) {
            window->Attach(engine);
            input = window->MakeInput();
        }
        AppServices::Get().SetInternetReachable(cfg.online);
        if (cfg.server) {
            ProductSettings settings = ProductSettings::Get();
            settings.serverBaseUrl = *cfg.server;
            ProductSettings::Install(settings);
        }
#ifndef __EMSCRIPTEN__
        // (The browser's window backend installed its own fetch client.)
        HttpClient::Install(std::make_unique<CurlHttpClient>());
#endif
        if (cfg.autoplay) {
            // The bot plays over the window's input: the window still delivers quit and pause.
            if (!BotInputBackend::HasAutoplay()) {
                std::fprintf(stderr, "%s: --autoplay: this build has no bot; nobody plays\n",
                             info.name.c_str());
            }
            input = BotInputBackend::MakeAutoplay(cfg.seed.value_or(1), std::move(input));
        }
        if (script) {
            // A script over the bot: its taps and holds win while they last.
            input = std::make_unique<ScriptInputBackend>(std::move(*script), std::move(input));
        }
        if (input) {
            engine.SetInput(std::move(input));
        }
        SceneLoader::InstallAsSceneBuilder();
        engine.AddDumpSection("engine", [] {
            const nlohmann::json section = {
                {"frames", Time::FrameCount()},
                {"game_time", Time::GameTime()},
                {"real_time", Time::RealTimeSinceStartup()},
                {"scene", SceneManager::Get().ActiveScene().Name()},
                {"objects", CountObjects()},
            };
            return section.dump();
        });
        const std::string scene = cfg.scene.empty() ? info.firstScene : cfg.scene;
        if (!SceneManager::Get().LoadSceneNow(scene)) {
            // The loader said what is wrong with which file; a game without its scene cannot
            // stand, so it stops before the first frame.
            std::fprintf(stderr, "%s: scene '%s' could not be loaded; stopping\n",
                         info.name.c_str(), scene.c_str());
            PrefStore::Install(nullptr);
            return 2;
        }
        rc = window ? window->Run(engine) : engine.Run();
        if (cfg.headless) {
            const std::string summary = engine.RunSummary();
            std::fputs(summary.c_str(), stdout);
        }
        std::printf(
            "%s: %lld frames, %.2f s of game time, %d physics steps, scene '%s', %zu objects\n",
            info.name.c_str(), static_cast<long long>(Time::FrameCount()), Time::GameTime(),
            engine.FixedStepsRun(), SceneManager::Get().ActiveScene().Name().c_str(),
            CountObjects());
    }
    HttpClient::Install(nullptr);
    PrefStore::Get().Flush();
    if (folder) {
        std::printf("%s: data in %s\n", info.name.c_str(), folder->c_str());
    }
    PrefStore::Install(nullptr);
    return rc;
}

}  // namespace engine
