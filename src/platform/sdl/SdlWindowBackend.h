#pragma once
// The game window on SDL2: portrait, resizable, high-DPI aware, sized to fit the desktop with
// the logical screen's aspect, with a GL 3.3 core context (GL ES 3.0 with PUSHER_GLES=1, as
// phones have; loaded through libepoxy), SDL input, SDL_mixer sound (silent when there is no
// sound device) and the desktop services.
// Registered as the window backend when this library is linked in. Frames run on real time
// (paced to 60 a second without vsync); while the application is paused (minimised, focus
// lost) the game stands still: frames of no time until it comes back.
//
// Main thread only. Owns the window and the GL context; the engine it is attached to must be
// destroyed first.
#include <SDL.h>

#include <memory>

#include "platform/app/EngineConfig.h"
#include "platform/app/WindowBackend.h"
#include "platform/gl/GlSurface.h"

namespace engine {

class GlRenderer;

class SdlWindowBackend : public WindowBackend, public GlSurface {
public:
    SdlWindowBackend() = default;
    ~SdlWindowBackend() override;

    bool Open(const EngineConfig& config, const std::string& title) override;
    void Attach(Engine& engine) override;
    std::unique_ptr<InputBackend> MakeInput() override;
    int Run(Engine& engine) override;

    glm::ivec2 DrawableSize() const override;
    void Present() override;

    SDL_Window* Window() const { return m_Window; }

private:
    EngineConfig m_Config;
    SDL_Window* m_Window = nullptr;
    SDL_GLContext m_Context = nullptr;
    GlRenderer* m_Renderer = nullptr;  // owned by the engine
    bool m_SdlStarted = false;
};

}  // namespace engine
