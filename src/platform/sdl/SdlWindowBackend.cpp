#include "platform/sdl/SdlWindowBackend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/app/AppServices.h"
#include "platform/app/Engine.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/SceneRenderSource.h"
#include "platform/sdl/DesktopAppServices.h"
#include "platform/sdl/LogicalView.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlMixerAudio.h"
#include "platform/time/Time.h"

namespace engine {
namespace {

// A frame that took longer (a stall, a debugger) counts as this much time, so the field does
// not jump.
constexpr double kLongestFrame = 0.1;
// Without vsync (Xvfb, some drivers) frames are paced to this rate.
constexpr double kFrameRate = 60.0;

const bool s_Registered = RegisterWindowBackend(
    []() -> std::unique_ptr<WindowBackend> { return std::make_unique<SdlWindowBackend>(); });

}  // namespace

SdlWindowBackend::~SdlWindowBackend() {
    AppServices::Install(nullptr);
    if (m_Context) {
        SDL_GL_DeleteContext(m_Context);
    }
    if (m_Window) {
        SDL_DestroyWindow(m_Window);
    }
    if (m_SdlStarted) {
        SDL_Quit();
    }
}

bool SdlWindowBackend::Open(const EngineConfig& config, const std::string& title) {
    (void)s_Registered;
    m_Config = config;
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Touches arrive as finger events; the mouse copies of them would count twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // On phones: the back button reaches the game as a key, and the screen stays upright.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "%s: no display (%s)\n", title.c_str(), SDL_GetError());
        return false;
    }
    m_SdlStarted = true;
    // Without a display SDL falls back to drivers that show nothing; a window nobody sees would
    // run forever. They serve only when asked for by name.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        std::fprintf(stderr, "%s: no display\n", title.c_str());
        return false;
    }

    // PUSHER_GLES=1 asks for the phones' GL ES 3.0 instead, to try that path on a desktop.
    const char* gles = std::getenv("PUSHER_GLES");
    const bool es = gles && std::string(gles) == "1";
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    SDL_Rect usable{0, 0, config.screenWidth, config.screenHeight};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        SDL_GetDisplayBounds(0, &usable);
    }
    const glm::ivec2 size =
        FitWindowSize(config.screenWidth, config.screenHeight, usable.w, usable.h);
    m_Window = SDL_CreateWindow(
        title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
    if (!m_Window) {
        std::fprintf(stderr, "%s: cannot open a window (%s)\n", title.c_str(), SDL_GetError());
        return false;
    }
    m_Context = SDL_GL_CreateContext(m_Window);
    if (!m_Context) {
        std::fprintf(stderr, "%s: no OpenGL %s context (%s)\n", title.c_str(),
                     es ? "ES 3.0" : "3.3 core", SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(m_Window, m_Context);
    if (epoxy_gl_version() < (es ? 30 : 33)) {
        std::fprintf(stderr, "%s: OpenGL %s%d.%d is too old; %s is needed\n", title.c_str(),
                     es ? "ES " : "", epoxy_gl_version() / 10, epoxy_gl_version() % 10,
                     es ? "ES 3.0" : "3.3");
        return false;
    }
    SDL_GL_SetSwapInterval(1);
    SDL_SetWindowMinimumSize(m_Window, 64, 64);
    // For bug reports: what the picture was drawn with.
    std::printf("%s: window %dx%d, %s (%s)\n", title.c_str(), size.x, size.y,
                reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return true;
}

void SdlWindowBackend::Attach(Engine& engine) {
    auto renderer =
        std::make_unique<GlRenderer>(*this, m_Config.screenWidth, m_Config.screenHeight);
    renderer->SetSource(std::make_unique<SceneRenderSource>());
    m_Renderer = renderer.get();
    engine.SetRenderer(std::move(renderer));
    if (auto audio = SdlMixerAudio::Open()) {
        engine.SetAudio(std::move(audio));
    }
    AppServices::Install(std::make_unique<DesktopAppServices>());
}

std::unique_ptr<InputBackend> SdlWindowBackend::MakeInput() {
    int w = 0, h = 0;
    SDL_GetWindowSize(m_Window, &w, &h);
    return std::make_unique<SdlInput>(m_Config.screenWidth, m_Config.screenHeight, w, h);
}

int SdlWindowBackend::Run(Engine& engine) {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    while (!engine.HasQuit()) {
        if (engine.IsPaused()) {
            // In the background the game stands still, as a phone would freeze it: frames of
            // no time, only to notice the way back (or a close), without spinning. The real
            // clock goes on, as a phone's does, so a script's waits still pass.
            SDL_WaitEventTimeout(nullptr, 100);
            const Uint64 now = SDL_GetPerformanceCounter();
            Time::PassRealTime(static_cast<double>(now - last) / frequency);
            last = now;
            engine.Frame(0.0f);
            continue;
        }
        const Uint64 start = SDL_GetPerformanceCounter();
        const double delta = static_cast<double>(start - last) / frequency;
        last = start;
        engine.Frame(static_cast<float>(std::clamp(delta, 0.0, kLongestFrame)));
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency;
        if (spent < 1.0 / kFrameRate) {
            SDL_Delay(static_cast<Uint32>((1.0 / kFrameRate - spent) * 1000.0));
        }
    }
    int rc = engine.ExitCode();
    if (!m_Config.screenshot.empty() && m_Renderer &&
        !m_Renderer->SaveScreenshot(m_Config.screenshot)) {
        rc = 1;
    }
    if (!m_Config.dumpState.empty() && !engine.WriteDump(m_Config.dumpState) && rc == 0) {
        rc = 1;
    }
    return rc;
}

glm::ivec2 SdlWindowBackend::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_Window, &w, &h);
    return {std::max(1, w), std::max(1, h)};
}

void SdlWindowBackend::Present() {
    SDL_GL_SwapWindow(m_Window);
}

}  // namespace engine
