/*
 * Each Poll lets the inner backend write its input first, then either lifts last frame's tap or
 * runs the commands that have fallen due, and last sets the pointer from the resulting state.
 * m_Next only moves forward, so no command runs twice. A hold and a release due in the same poll
 * cancel out, since the pointer is written after the loop.
 */
#include "platform/input/ScriptInputBackend.h"

#include <cstdio>

#include "platform/input/Input.h"
#include "platform/time/Time.h"
#include "platform/ui/WidgetLocator.h"

namespace engine {

ScriptInputBackend::ScriptInputBackend(InputScript script, std::unique_ptr<InputBackend> inner)
    : m_Script(std::move(script)), m_Inner(std::move(inner)) {}

void ScriptInputBackend::Poll(AppEvents& events) {
    if (m_Inner) {
        m_Inner->Poll(events);
    }
    // The poll that lifts a tap runs no commands, so two taps due together give down, up, down, up
    // over four polls.
    if (m_TapPending) {
        m_TapPending = false;
        m_Held = false;
    } else {
        const double now = Time::RealTimeSinceStartup();
        // Stops at the first command not yet due, which relies on the commands being sorted by
        // time.
        while (m_Next < m_Script.commands.size() && m_Script.commands[m_Next].at <= now + 1e-9) {
            const InputCommand& c = m_Script.commands[m_Next++];
            glm::vec2 at{c.x, c.y};
            if (!c.target.empty()) {
                std::string why;
                const auto centre = WidgetScreenCentre(c.target, why);
                if (!centre) {
                    // Tapping elsewhere would let the run go on testing the wrong thing.
                    std::fprintf(stderr, "script line %d: %s\n", c.line, why.c_str());
                    events.exitCode = 2;
                    // Dropping the remaining commands also makes Finished() true.
                    m_Next = m_Script.commands.size();
                    m_Held = false;
                    break;
                }
                at = *centre;
            }
            switch (c.kind) {
                case InputCommand::Kind::Hold:
                    m_Held = true;
                    m_X = at.x;
                    m_Y = at.y;
                    break;
                case InputCommand::Kind::Tap:
                    m_Held = true;
                    m_TapPending = true;
                    m_X = at.x;
                    m_Y = at.y;
                    break;
                case InputCommand::Kind::Release:
                    m_Held = false;
                    break;
                case InputCommand::Kind::Back:
                    Input::PressBackKey();
                    break;
                case InputCommand::Kind::Pause:
                    events.pause = true;
                    break;
                case InputCommand::Kind::Resume:
                    events.resume = true;
                    break;
                case InputCommand::Kind::Quit:
                    events.quit = true;
                    break;
            }
            if (m_TapPending) {
                break;  // the rest waits until the tap is up again
            }
        }
    }
    if (m_Held || m_TapPending) {
        Input::SetPointer(true, {m_X, m_Y});
    } else if (!m_Inner) {
        // With no inner backend, the release is written here on each idle poll, at the pointer's
        // current position.
        Input::SetPointer(false, Input::PointerPosition());
    } else if (m_WasHeld && !Input::PointerHeld()) {
        // The script's finger lifts where it was, not where the window's mouse rests, so a
        // scripted tap on a button is a click on it.
        Input::SetPointer(false, {m_X, m_Y});
    }
    // Kept for the next poll, to tell the frame of a release from an idle one.
    m_WasHeld = m_Held || m_TapPending;
}

}  // namespace engine
