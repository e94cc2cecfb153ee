#pragma once
// Delayed calls by method name and coroutines, run in the frame's scheduler pass (after
// Update). Calls due at the same time run in the order they were made. A call or routine whose
// owner was destroyed is dropped without running. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/time/Coroutine.h"

namespace engine {

class Behaviour;

class Scheduler {
public:
    static Scheduler& Get();

    void Invoke(Behaviour* target, std::string_view method, float delay, float repeat = -1.0f);
    void Cancel(Behaviour* target, std::string_view method);
    void CancelAll(Behaviour* target);
    bool IsInvoking(const Behaviour* target, std::string_view method) const;
    bool IsInvoking(const Behaviour* target) const;
    size_t PendingCalls() const { return m_Heap.size(); }

    void Start(Behaviour* owner, Coroutine routine);
    void StopAll(Behaviour* owner);
    size_t RunningRoutines() const { return m_Routines.size(); }

    // The frame's pass: due calls, then routines whose wait is over.
    void Run();
    // Drops everything (engine shutdown, tests).
    void Clear();

private:
    struct Call {
        double due;
        uint64_t seq;
        Handle<Behaviour> target;
        uint64_t targetId;
        uint32_t method;
        float repeat;
        bool cancelled;
    };
    struct Later {
        bool operator()(const Call& a, const Call& b) const {
            return a.due != b.due ? a.due > b.due : a.seq > b.seq;
        }
    };
    struct Routine {
        Handle<Behaviour> owner;
        Coroutine::Handle handle;
        bool dead;
    };
    struct MethodKey {
        uint64_t targetId;
        uint32_t method;
        bool operator==(const MethodKey&) const = default;
    };
    struct MethodKeyHash {
        size_t operator()(const MethodKey& k) const {
            return std::hash<uint64_t>()(k.targetId * 0x9E3779B97F4A7C15ull ^ k.method);
        }
    };
    void Forget(const Call& c);
    bool Resume(Routine& r);

    std::vector<Call> m_Heap;
    uint64_t m_NextSeq = 0;
    // live (not cancelled) calls per target and method, and per target
    std::unordered_map<MethodKey, int, MethodKeyHash> m_LiveByMethod;
    std::unordered_map<uint64_t, int> m_LiveByTarget;
    std::vector<Routine> m_Routines;
    bool m_RunningRoutines = false;
};

}  // namespace engine
