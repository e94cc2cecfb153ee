// Pictures of the puzzle's door on its way open, for looking at its clipping to the puzzle
// frame: a moment into the slide, half way, and at rest (open, slid off the board), in a window
// of the given size. Writes FILE-1.png, FILE-2.png, FILE-3.png. Not timed.
//   bench_render_door_shots FILE [WIDTH HEIGHT]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "RenderBench.h"
#include "field/GameManager.h"
#include "platform/app/Engine.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/SceneRenderSource.h"
#include "platform/storage/PrefStore.h"
#include "puzzle/JewelMachine.h"

using namespace engine;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_render_door_shots FILE [W H]\n");
        return 2;
    }
    const std::string base = argv[1];
    int w = 0, h = 0;
    if (!bench::ShotSize(argc, argv, 2, "bench_render_door_shots", w, h)) {
        return 2;
    }
    if (!bench::HasDisplayOrRelaunches("bench_render_door_shots", argv)) {
        return 0;
    }
    bench::BenchWindow window;
    if (!window.Open("bench_render_door_shots", w, h)) {
        return 1;
    }
    PrefStore::Install(PrefStore::OpenInMemory());
    EngineConfig config;
    config.headless = true;
    config.seed = 3;
    config.screenWidth = w;
    config.screenHeight = h;
    int rc = 1;
    {
        Engine engine(config);
        SceneLoader::InstallAsSceneBuilder();
        auto owned = std::make_unique<GlRenderer>(window, w, h);
        GlRenderer& renderer = *owned;
        renderer.SetSource(std::make_unique<SceneRenderSource>());
        engine.SetRenderer(std::move(owned));
        if (!SceneManager::Get().LoadSceneNow("SceneGame")) {
            return 1;
        }
        auto run = [&](int frames) {
            for (int f = 0; f < frames; ++f) {
                engine.Frame(1.0f / 60.0f);
            }
        };
        run(120);
        if (!GameManager::Manager || !GameManager::Manager->m_SlotMachine) {
            return 1;
        }
        GameManager::Manager->m_SlotMachine->DoLever();  // opens the door (0.3 s slide)
        rc = 0;
        int n = 0;
        for (int frames : {5, 5, 20}) {
            run(frames);
            const std::string file = base + "-" + std::to_string(++n) + ".png";
            rc |= renderer.SaveScreenshot(file) ? 0 : 1;
        }
        SceneManager::Get().SetSceneBuilder({});
    }
    PrefStore::Install(nullptr);
    return rc;
}
