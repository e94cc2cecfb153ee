#include "platform/services/DeferredCalls.h"

#include "platform/time/Time.h"

namespace engine {

void DeferredCalls::Post(std::function<void()> call) {
    m_Calls.push_back({Time::FrameCount(), std::move(call)});
}

void DeferredCalls::RunDue() {
    const int64_t now = Time::FrameCount();
    // Only what is queued now; a call may post more, which then waits.
    size_t count = m_Calls.size();
    while (count-- > 0 && !m_Calls.empty() && m_Calls.front().frame < now) {
        Call call = std::move(m_Calls.front());
        m_Calls.pop_front();
        call.run();
    }
}

}  // namespace engine
