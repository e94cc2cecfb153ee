#pragma once
// Replays an InputScript on top of another backend (the window's, or none). While the script
// holds the pointer it wins over the inner backend, and its release is at its own last place;
// everything else passes through.
// Commands fall due on Time::RealTimeSinceStartup() as of the previous frame, so a command at
// time t acts in the first frame that starts at or after t. A tap is down for one frame.
#include <memory>

#include "platform/input/InputBackend.h"
#include "platform/input/InputScript.h"

namespace engine {

class ScriptInputBackend : public InputBackend {
public:
    ScriptInputBackend(InputScript script, std::unique_ptr<InputBackend> inner);
    void Poll(AppEvents& events) override;
    bool Finished() const { return m_Next >= m_Script.commands.size() && !m_TapPending; }

private:
    InputScript m_Script;
    std::unique_ptr<InputBackend> m_Inner;
    size_t m_Next = 0;
    bool m_Held = false;
    bool m_TapPending = false;  // a tap went down last frame and goes up now
    bool m_WasHeld = false;     // the script held the pointer in the last frame
    float m_X = 0.f;
    float m_Y = 0.f;
};

}  // namespace engine
