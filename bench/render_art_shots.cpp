// Pictures of the game's models where a player meets them, for looking at the art: the rail
// with several kinds walking, a boss fight, the jackpot's curtains closed and its roulette
// mid-spin, in a window of the given size. Not timed.
//   bench_render_art_shots rail|boss|curtains|roulette FILE.png [WIDTH HEIGHT]
#include <epoxy/gl.h>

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
#include "platform/render/Camera.h"
#include "platform/storage/PrefStore.h"
#include "scenes/SceneGameWithPuzzle.h"

using namespace engine;

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: bench_render_art_shots rail|boss|curtains|roulette FILE.png [W H]\n");
        return 2;
    }
    const std::string what = argv[1];
    int w = 0, h = 0;
    if (!bench::ShotSize(argc, argv, 3, "bench_render_art_shots", w, h)) {
        return 2;
    }
    if (!bench::HasDisplayOrRelaunches("bench_render_art_shots", argv)) {
        return 0;
    }
    bench::BenchWindow window;
    if (!window.Open("bench_render_art_shots", w, h)) {
        return 1;
    }
    PrefStore::Install(PrefStore::OpenInMemory());
    PrefStore::Get().SetInt("l", 10);  // a level with every kind on the rail
    EngineConfig config;
    config.headless = true;
    config.seed = 11;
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
        auto run = [&](float seconds) {
            for (int f = 0; f < static_cast<int>(seconds * 60.0f); ++f) {
                engine.Frame(1.0f / 60.0f);
            }
        };
        run(5.0f);
        if (what == "boss" && GameManager::Manager) {
            GameManager::Manager->BossTimeStart();
            run(6.0f);
        } else if (what == "curtains" && SceneGameWithPuzzle::ms_pkInstance) {
            // the banner's zoom (1 s), then the curtains close (0.5 s) and stay for a while
            SceneGameWithPuzzle::ms_pkInstance->EventJackPot();
            run(2.2f);
        } else if (what == "roulette" && SceneGameWithPuzzle::ms_pkInstance) {
            SceneGameWithPuzzle::ms_pkInstance->EventJackPot();
            bool up = false;
            for (int f = 0; f < 900 && !up; ++f) {
                engine.Frame(1.0f / 60.0f);
                for (const Camera* cam : Camera::ActiveCameras()) {
                    up = up || cam->GetGameObject()->Name() == "jackpot_camera";
                }
            }
            run(1.5f);
        }
        rc = renderer.SaveScreenshot(argv[2]) ? 0 : 1;
        SceneManager::Get().SetSceneBuilder({});
    }
    PrefStore::Install(nullptr);
    return rc;
}
