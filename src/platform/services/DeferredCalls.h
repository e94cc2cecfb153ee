#pragma once
// Callbacks a local service owes its callers. A call posted in frame N runs in the first
// RunDue() of a later frame, never in the frame that posted it, so callers see the same
// "answer arrives later" order a networked service gives. Calls run in the order posted; calls
// posted while RunDue() runs wait for the next frame. Main thread only.
#include <cstdint>
#include <deque>
#include <functional>

namespace engine {

class DeferredCalls {
public:
    void Post(std::function<void()> call);
    void RunDue();
    // Drops every call without running it (shutdown, tests).
    void Clear() { m_Calls.clear(); }
    size_t Pending() const { return m_Calls.size(); }

private:
    struct Call {
        int64_t frame;
        std::function<void()> run;
    };
    std::deque<Call> m_Calls;
};

}  // namespace engine
