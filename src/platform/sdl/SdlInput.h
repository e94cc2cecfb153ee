#pragma once
// Input from SDL's event queue: the mouse or the first finger is the primary pointer (logical
// pixels, origin bottom-left, see LogicalView), Escape, Backspace and the Android back key are
// the back key, and window or app state changes become pause, resume and quit.
//
// Callers may rely on: a press and release inside one frame still shows the pointer held for
// that frame (released the next), so quick taps are never lost; pause and resume alternate
// (never two pauses in a row); losing focus or going to the background releases the pointer.
// Main thread only; Poll drains the whole SDL event queue.
#include <SDL.h>

#include "platform/input/InputBackend.h"
#include "platform/sdl/LogicalView.h"

namespace engine {

class SdlInput : public InputBackend {
public:
    // Window size in window units (SDL_GetWindowSize), not drawable pixels.
    SdlInput(int logicalWidth, int logicalHeight, int windowWidth, int windowHeight);

    void Poll(AppEvents& events) override;

    const LogicalView& View() const { return m_View; }
    bool Paused() const { return m_Paused; }

private:
    enum class Source { None, Mouse, Finger };

    void Handle(const SDL_Event& e, AppEvents& events);
    void Press(Source source, glm::vec2 position);
    void Release();
    void SetPaused(bool paused);

    LogicalView m_View;
    Source m_Source = Source::None;
    SDL_FingerID m_Finger = 0;
    bool m_Held = false;
    glm::vec2 m_Position{0.0f};
    bool m_PressedThisPoll = false;
    bool m_ReleaseNextPoll = false;
    bool m_Paused = false;
    int m_PauseChanges = 0;  // in the current poll
};

}  // namespace engine
