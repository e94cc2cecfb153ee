/*
 * Turns SDL's queued events into one pointer state and a set of pause, resume and quit flags per
 * poll. Poll first settles a release left over from the poll before, then hands each event to
 * Handle, and last reports the pause change and passes the pointer to Input. m_Source records
 * which device owns the pointer, so the mouse and a finger cannot drive it together; a new press
 * is accepted only while it is None.
 */
#include "platform/sdl/SdlInput.h"

#include "platform/input/Input.h"

namespace engine {

SdlInput::SdlInput(int logicalWidth, int logicalHeight, int windowWidth, int windowHeight)
    : m_View(logicalWidth, logicalHeight, windowWidth, windowHeight) {}

void SdlInput::Poll(AppEvents& events) {
    // This must come before the event loop: it frees m_Source, so a press waiting in the queue can
    // be taken in this same poll.
    if (m_ReleaseNextPoll) {
        m_ReleaseNextPoll = false;
        m_Held = false;
        m_Source = Source::None;
    }
    m_PressedThisPoll = false;
    m_PauseChanges = 0;
    const bool pausedBefore = m_Paused;

    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        Handle(e, events);
    }

    // Report the net change; a quick away-and-back in one frame is a pause then a resume,
    // which is the order the engine applies them in.
    if (pausedBefore != m_Paused) {
        (m_Paused ? events.pause : events.resume) = true;
    } else if (!pausedBefore && m_PauseChanges > 0) {
        // Only a round trip that began running is reported. A resume and a new pause while already
        // paused leave both flags alone.
        events.pause = true;
        events.resume = true;
    }
    // Sent on every poll, even without events, so a held pointer stays held and the last position
    // outlives the release.
    Input::SetPointer(m_Held, m_Position);
}

void SdlInput::Press(Source source, glm::vec2 position) {
    m_Source = source;
    m_Held = true;
    m_Position = position;
    m_PressedThisPoll = true;
    // A tap followed by a pause leaves this flag set although the pointer is already free. Without
    // the reset, a new press in the same poll would be let go at the next one.
    m_ReleaseNextPoll = false;
}

void SdlInput::Release() {
    // For a press and release in one poll, m_Held and m_Source stay as they are until the next
    // Poll, so a second press in this poll is ignored.
    if (m_PressedThisPoll) {
        m_ReleaseNextPoll = true;  // let the game see this tap for one frame
        return;
    }
    m_Held = false;
    m_Source = Source::None;
}

void SdlInput::SetPaused(bool paused) {
    // Several events can report the same change, such as a minimise that also loses focus; only
    // the first may count.
    if (paused == m_Paused) {
        return;
    }
    m_Paused = paused;
    ++m_PauseChanges;
    // Clearing m_PressedThisPoll makes Release act at once instead of keeping the pointer held for
    // one more frame.
    if (paused && m_Held) {
        // The release will happen where this window cannot see it.
        m_PressedThisPoll = false;
        Release();
    }
}

void SdlInput::Handle(const SDL_Event& e, AppEvents& events) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Touches arrive as finger events; SDL's mouse copies of them are dropped.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT &&
                m_Source == Source::None) {
                Press(Source::Mouse, m_View.ToLogical(static_cast<float>(e.button.x),
                                                      static_cast<float>(e.button.y)));
            }
            break;
        case SDL_MOUSEMOTION:
            // The position follows the mouse with no button down too, but not while a finger owns
            // the pointer.
            if (e.motion.which != SDL_TOUCH_MOUSEID && m_Source != Source::Finger) {
                m_Position = m_View.ToLogical(static_cast<float>(e.motion.x),
                                              static_cast<float>(e.motion.y));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT &&
                m_Source == Source::Mouse) {
                m_Position = m_View.ToLogical(static_cast<float>(e.button.x),
                                              static_cast<float>(e.button.y));
                Release();
            }
            break;
        case SDL_FINGERDOWN:
            // Multi-touch is off: only the first finger down counts until it lifts.
            if (e.tfinger.touchId != SDL_MOUSE_TOUCHID && m_Source == Source::None) {
                // Remembered so that the motion and lift of other fingers are ignored below.
                m_Finger = e.tfinger.fingerId;
                Press(Source::Finger,
                      m_View.ToLogical(e.tfinger.x * static_cast<float>(m_View.WindowWidth()),
                                       e.tfinger.y * static_cast<float>(m_View.WindowHeight())));
            }
            break;
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            if (m_Source == Source::Finger && e.tfinger.fingerId == m_Finger &&
                e.tfinger.touchId != SDL_MOUSE_TOUCHID) {
                // SDL gives finger positions as fractions of the window, so 0.5 in a window 800
                // wide is 400 before the mapping to logical pixels.
                m_Position =
                    m_View.ToLogical(e.tfinger.x * static_cast<float>(m_View.WindowWidth()),
                                     e.tfinger.y * static_cast<float>(m_View.WindowHeight()));
                if (e.type == SDL_FINGERUP) {
                    Release();
                }
            }
            break;
        case SDL_KEYDOWN:
            // Holding the key sends repeats; only the first press counts.
            if (e.key.repeat == 0 && (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE ||
                                      e.key.keysym.scancode == SDL_SCANCODE_AC_BACK ||
                                      e.key.keysym.scancode == SDL_SCANCODE_BACKSPACE)) {
                Input::PressBackKey();
            }
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // Events later in the queue are mapped with the new size.
                    m_View.SetWindowSize(e.window.data1, e.window.data2);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    SetPaused(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    SetPaused(false);
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    events.quit = true;
                    break;
                default:
                    break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            // The second of the two background events finds the state already set and changes
            // nothing.
            SetPaused(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            SetPaused(false);
            break;
        case SDL_APP_TERMINATING:
        case SDL_QUIT:
            events.quit = true;
            break;
        default:
            break;
    }
}

}  // namespace engine
