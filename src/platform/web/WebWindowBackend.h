#pragma once
// The game in a browser page (emscripten): SDL2's canvas with a WebGL2 (GL ES 3.0) context,
// SDL input (touches, mouse, Escape as the back key), SDL_mixer sound (the page starts the
// audio on the first tap, as browsers demand), and the browser's app services.
// Frames come from the browser's animation frames through emscripten_set_main_loop; Run never
// returns to its caller, so the Engine and everything it holds must live on the heap.
// After each commit of the preference store the save file is copied to the browser's
// persistent storage (IndexedDB), so a reload or a closed tab keeps the game.
// Main thread only.
#include <SDL.h>

#include "platform/app/EngineConfig.h"
#include "platform/app/WindowBackend.h"
#include "platform/gl/GlSurface.h"

namespace engine {

class GlRenderer;

class WebWindowBackend : public WindowBackend, public GlSurface {
public:
    WebWindowBackend() = default;
    ~WebWindowBackend() override;

    bool Open(const EngineConfig& config, const std::string& title) override;
    void Attach(Engine& engine) override;
    std::unique_ptr<InputBackend> MakeInput() override;
    int Run(Engine& engine) override;

    glm::ivec2 DrawableSize() const override;
    void Present() override {}  // the browser shows the canvas after each animation frame

private:
    static void Tick(void* self);
    void Frame();
    void End();

    EngineConfig m_Config;
    Engine* m_Engine = nullptr;
    SDL_Window* m_Window = nullptr;
    SDL_GLContext m_Context = nullptr;
    GlRenderer* m_Renderer = nullptr;  // owned by the engine
    double m_LastFrame = 0.0;          // ms, the browser's clock
    uint64_t m_SyncedCommits = 0;
};

}  // namespace engine
