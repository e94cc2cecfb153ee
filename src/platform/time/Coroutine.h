#pragma once
// Routines that run across frames, as C++20 coroutines owned by a behaviour:
//   Coroutine Fade() { co_await WaitSeconds{0.3f}; ...; co_await NextFrame{}; ... }
//   StartCoroutine(Fade());
// A routine resumes in the frame's scheduler pass (after Update). It is destroyed, without
// resuming, when its owner is destroyed or its owner's object becomes inactive.
#include <coroutine>
#include <functional>
#include <utility>

namespace engine {

enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, Until };

struct WaitState {
    WaitKind kind = WaitKind::None;
    double until = 0.0;  // game or real time at which to resume
    int64_t frame = 0;   // frame in which the wait started (NextFrame)
    std::function<bool()> predicate;
};

class Coroutine {
public:
    struct promise_type {
        WaitState wait;
        Coroutine get_return_object() {
            return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Coroutine() = default;
    explicit Coroutine(Handle h) : m_Handle(h) {}
    Coroutine(Coroutine&& o) noexcept : m_Handle(std::exchange(o.m_Handle, {})) {}
    Coroutine& operator=(Coroutine&& o) noexcept {
        if (this != &o) {
            Reset();
            m_Handle = std::exchange(o.m_Handle, {});
        }
        return *this;
    }
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine() { Reset(); }

    Handle Release() { return std::exchange(m_Handle, {}); }
    explicit operator bool() const { return static_cast<bool>(m_Handle); }

private:
    void Reset() {
        if (m_Handle) {
            m_Handle.destroy();
            m_Handle = {};
        }
    }
    Handle m_Handle;
};

namespace detail {
void BeginWait(WaitState& state, WaitKind kind, double seconds);
}

template <WaitKind K>
struct WaitAwaitable {
    double seconds = 0.0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const {
        detail::BeginWait(h.promise().wait, K, seconds);
    }
    void await_resume() const noexcept {}
};

// Resume in the next frame.
struct NextFrame : WaitAwaitable<WaitKind::NextFrame> {};
// Resume after this many seconds of game time (stands still at time scale 0).
struct WaitSeconds : WaitAwaitable<WaitKind::GameSeconds> {
    explicit WaitSeconds(double s) { seconds = s; }
};
// Resume after this many seconds of real time (runs at time scale 0).
struct WaitRealSeconds : WaitAwaitable<WaitKind::RealSeconds> {
    explicit WaitRealSeconds(double s) { seconds = s; }
};
// Resume in the first scheduler pass where the predicate holds.
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate && predicate(); }
    void await_suspend(Coroutine::Handle h) {
        detail::BeginWait(h.promise().wait, WaitKind::Until, 0.0);
        h.promise().wait.predicate = std::move(predicate);
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
