#include "platform/web/WebWindowBackend.h"

#include <GLES3/gl3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/app/AppServices.h"
#include "platform/app/Engine.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/SceneRenderSource.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlMixerAudio.h"
#include "platform/storage/PrefStore.h"
#include "platform/time/Time.h"
#include "platform/ui/WidgetLocator.h"
#include "platform/web/FetchHttpClient.h"
#include "platform/web/WebAppServices.h"

namespace engine {
namespace {

// A frame that took longer (a tab in the background, a debugger) counts as this much time.
constexpr double kLongestFrame = 0.1;

const bool s_Registered = RegisterWindowBackend(
    []() -> std::unique_ptr<WindowBackend> { return std::make_unique<WebWindowBackend>(); });

// The JavaScript in EM_JS blocks is kept out of the C++ formatter's reach.
// clang-format off
// One copy to IndexedDB at a time; a commit during a copy asks for one more after it.
EM_JS(void, pusher_sync_storage, (), {
    if (Module.pusherSyncing) {
        Module.pusherSyncAgain = true;
        return;
    }
    Module.pusherSyncing = true;
    FS.syncfs(false, function(err) {
        Module.pusherSyncing = false;
        if (err) {
            console.error("pusher: the save could not be copied to the browser storage: " + err);
        }
        Module.pusherSyncs = (Module.pusherSyncs || 0) + 1;
        if (Module.pusherSyncAgain) {
            Module.pusherSyncAgain = false;
            _pusher_sync_again();
        }
    });
});

EM_JS(void, pusher_frame_shown, (int frames), {
    Module.pusherFrames = frames;
    if (frames == 1 && Module.onFirstFrame) {
        Module.onFirstFrame();
    }
});

EM_JS(void, pusher_game_ended, (int code), {
    if (Module.onGameEnd) {
        Module.onGameEnd(code);
    }
});
// clang-format on

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void pusher_sync_again() {
    pusher_sync_storage();
}

// The --dump-state text of the running game, for the page and its tests.
extern "C" EMSCRIPTEN_KEEPALIVE const char* pusher_state() {
    static std::string text;
    text = Engine::Current() ? Engine::Current()->DumpText() : "{}";
    return text.c_str();
}

// A widget's centre in screen pixels (origin bottom-left) as "x y", or "" with the reason on
// the console: the browser test taps widgets by name, as input scripts do.
extern "C" EMSCRIPTEN_KEEPALIVE const char* pusher_widget_centre(const char* name) {
    static std::string text;
    std::string why;
    const auto centre = WidgetScreenCentre(name ? name : "", why);
    if (!centre) {
        std::fprintf(stderr, "pusher_widget_centre: %s\n", why.c_str());
        text.clear();
    } else {
        text = std::to_string(centre->x) + " " + std::to_string(centre->y);
    }
    return text.c_str();
}

// The page was put away (another tab, the phone's home screen) or is going: the game pauses at
// once, which saves it, and the save is copied to the browser's storage before the page sleeps.
// No animation frame runs while hidden, so this cannot wait for the next frame.
extern "C" EMSCRIPTEN_KEEPALIVE void pusher_page_hidden() {
    if (Engine* engine = Engine::Current(); engine && !engine->HasQuit()) {
        engine->Pause();
        PrefStore::Get().Flush();
        pusher_sync_storage();
    }
}

extern "C" EMSCRIPTEN_KEEPALIVE void pusher_page_shown() {
    if (Engine* engine = Engine::Current(); engine && !engine->HasQuit()) {
        engine->Resume();
    }
}

WebWindowBackend::~WebWindowBackend() {
    AppServices::Install(nullptr);
    if (m_Context) {
        SDL_GL_DeleteContext(m_Context);
    }
    if (m_Window) {
        SDL_DestroyWindow(m_Window);
    }
    SDL_Quit();
}

bool WebWindowBackend::Open(const EngineConfig& config, const std::string& title) {
    (void)s_Registered;
    m_Config = config;
    // Touches arrive as finger events; the mouse copies of them would count twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Keys go to the game only while the canvas has the focus, so the page stays usable.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "%s: no canvas (%s)\n", title.c_str(), SDL_GetError());
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // The page passes its size in device pixels as the screen; the canvas takes it in CSS
    // pixels and SDL multiplies by the device-pixel ratio again.
    const double ratio = std::max(1.0, emscripten_get_device_pixel_ratio());
    const int w = std::max(1, static_cast<int>(std::lround(config.screenWidth / ratio)));
    const int h = std::max(1, static_cast<int>(std::lround(config.screenHeight / ratio)));
    m_Window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w,
                                h, SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
    if (!m_Window) {
        std::fprintf(stderr, "%s: cannot use the canvas (%s)\n", title.c_str(), SDL_GetError());
        return false;
    }
    m_Context = SDL_GL_CreateContext(m_Window);
    if (!m_Context) {
        std::fprintf(stderr, "%s: this browser offers no WebGL2 (%s)\n", title.c_str(),
                     SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(m_Window, m_Context);
    std::printf("%s: canvas %dx%d, %s (%s)\n", title.c_str(), w, h,
                reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return true;
}

void WebWindowBackend::Attach(Engine& engine) {
    auto renderer =
        std::make_unique<GlRenderer>(*this, m_Config.screenWidth, m_Config.screenHeight);
    renderer->SetSource(std::make_unique<SceneRenderSource>());
    m_Renderer = renderer.get();
    engine.SetRenderer(std::move(renderer));
    if (auto audio = SdlMixerAudio::Open()) {
        engine.SetAudio(std::move(audio));
    }
    AppServices::Install(std::make_unique<WebAppServices>());
    HttpClient::Install(std::make_unique<FetchHttpClient>());
}

std::unique_ptr<InputBackend> WebWindowBackend::MakeInput() {
    int w = 0, h = 0;
    SDL_GetWindowSize(m_Window, &w, &h);
    return std::make_unique<SdlInput>(m_Config.screenWidth, m_Config.screenHeight, w, h);
}

int WebWindowBackend::Run(Engine& engine) {
    m_Engine = &engine;
    m_LastFrame = emscripten_get_now();
    m_SyncedCommits = PrefStore::Get().CommitCount();
    // Does not return: the browser calls Tick once per animation frame from now on.
    emscripten_set_main_loop_arg(&WebWindowBackend::Tick, this, 0, 1);
    return 0;
}

void WebWindowBackend::Tick(void* self) {
    static_cast<WebWindowBackend*>(self)->Frame();
}

void WebWindowBackend::Frame() {
    const double now = emscripten_get_now();
    const double delta = (now - m_LastFrame) / 1000.0;
    m_LastFrame = now;
    if (m_Engine->IsPaused()) {
        // Put away, the game stands still, as on a phone; the real clock goes on.
        Time::PassRealTime(delta);
        m_Engine->Frame(0.0f);
    } else {
        m_Engine->Frame(static_cast<float>(std::clamp(delta, 0.0, kLongestFrame)));
    }
    if (PrefStore::Get().CommitCount() != m_SyncedCommits) {
        m_SyncedCommits = PrefStore::Get().CommitCount();
        pusher_sync_storage();
    }
    pusher_frame_shown(static_cast<int>(std::min<int64_t>(Time::FrameCount(), 1 << 30)));
    if (m_Engine->HasQuit()) {
        End();
    }
}

void WebWindowBackend::End() {
    // The quit has flushed the store, and the frame copied it to the browser's storage.
    emscripten_cancel_main_loop();
    pusher_game_ended(m_Engine->ExitCode());
}

glm::ivec2 WebWindowBackend::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_Window, &w, &h);
    return {std::max(1, w), std::max(1, h)};
}

}  // namespace engine
