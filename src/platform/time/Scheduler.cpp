/*
 * Keeps two kinds of pending work for components: delayed calls in a heap ordered by due game
 * time, and suspended coroutines in a list. Run fires the due calls first and then resumes the
 * routines whose wait is over, reading clocks that Time::BeginFrame must already have moved on for
 * the frame. Cancelling a call or stopping a routine just sets a flag, and Run takes the entry out
 * later. Counts of live calls are kept beside the heap so that IsInvoking needs no search.
 */
#include "platform/time/Scheduler.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/NameHash.h"
#include "platform/time/Time.h"

namespace engine {

void Coroutine::promise_type::unhandled_exception() {
    std::fprintf(stderr, "engine: a coroutine threw; stopping\n");
    std::abort();
}

namespace detail {
void BeginWait(WaitState& state, WaitKind kind, double seconds) {
    state.kind = kind;
    state.frame = Time::FrameCount();
    // A predicate left from an earlier wait is dropped, so an Until wait must be given its own
    // after this call; Resume treats an Until without one as over.
    state.predicate = nullptr;
    switch (kind) {
        case WaitKind::GameSeconds:
            // The end is stored as an absolute time: 0.5 seconds begun at game time 12.0 end at
            // 12.5. At time scale 0 game time stands still, and so does this wait, while a
            // RealSeconds wait runs on.
            state.until = Time::GameTime() + seconds;
            break;
        case WaitKind::RealSeconds:
            state.until = Time::RealTimeSinceStartup() + seconds;
            break;
        default:
            state.until = 0.0;
    }
}
}  // namespace detail

Scheduler& Scheduler::Get() {
    static Scheduler scheduler;
    return scheduler;
}

void Scheduler::Invoke(Behaviour* target, std::string_view method, float delay, float repeat) {
    if (!target) {
        return;
    }
    const uint32_t hash = NameHash(method);
    // A negative delay counts as 0, and the sequence number settles ties between equal due times.
    // The instance id is stored beside the handle so that the counts can still be found once the
    // target is gone.
    m_Heap.push_back(Call{Time::GameTime() + std::max(0.0f, delay), m_NextSeq++, target,
                          target->InstanceId(), hash, repeat, false});
    std::push_heap(m_Heap.begin(), m_Heap.end(), Later{});
    ++m_LiveByMethod[{target->InstanceId(), hash}];
    ++m_LiveByTarget[target->InstanceId()];
}

// Takes one live call off both counts. Entries are erased at zero because IsInvoking tests whether
// a key is present, not its value. Call it once for a call that stops being live, or another
// call's count is used up.
void Scheduler::Forget(const Call& c) {
    auto m = m_LiveByMethod.find({c.targetId, c.method});
    if (m != m_LiveByMethod.end() && --m->second <= 0) {
        m_LiveByMethod.erase(m);
    }
    auto t = m_LiveByTarget.find(c.targetId);
    if (t != m_LiveByTarget.end() && --t->second <= 0) {
        m_LiveByTarget.erase(t);
    }
}

void Scheduler::Cancel(Behaviour* target, std::string_view method) {
    if (!target || !IsInvoking(target, method)) {
        return;
    }
    const uint32_t hash = NameHash(method);
    for (Call& c : m_Heap) {
        if (!c.cancelled && c.targetId == target->InstanceId() && c.method == hash) {
            // Later does not look at this flag, so marking in place keeps the heap valid. The
            // entry still counts in PendingCalls until Run pops it.
            c.cancelled = true;
            Forget(c);
        }
    }
}

void Scheduler::CancelAll(Behaviour* target) {
    if (!target || !IsInvoking(target)) {
        return;
    }
    for (Call& c : m_Heap) {
        if (!c.cancelled && c.targetId == target->InstanceId()) {
            c.cancelled = true;
            Forget(c);
        }
    }
}

bool Scheduler::IsInvoking(const Behaviour* target, std::string_view method) const {
    return target && m_LiveByMethod.count({target->InstanceId(), NameHash(method)}) != 0;
}

bool Scheduler::IsInvoking(const Behaviour* target) const {
    return target && m_LiveByTarget.count(target->InstanceId()) != 0;
}

// Takes the coroutine frame over from the routine, so each way out must destroy it or hand it to
// m_Routines. The first stretch runs here, inside the caller, up to the first suspension; a
// coroutine that finishes in it is never listed.
void Scheduler::Start(Behaviour* owner, Coroutine routine) {
    Coroutine::Handle h = routine.Release();
    if (!h) {
        return;
    }
    if (!owner) {
        h.destroy();
        return;
    }
    h.resume();
    if (h.done()) {
        h.destroy();
        return;
    }
    m_Routines.push_back(Routine{owner, h, false});
}

void Scheduler::StopAll(Behaviour* owner) {
    for (Routine& r : m_Routines) {
        if (r.owner.Get() == owner) {
            r.dead = true;
        }
    }
}

bool Scheduler::Resume(Routine& r) {
    Behaviour* owner = r.owner.Get();
    // An inactive owner ends its routine for good instead of pausing it: on false, Run marks the
    // routine dead and destroys its frame.
    if (!owner || owner->IsDestroyed() || !owner->GetGameObject() ||
        !owner->GetGameObject()->ActiveInHierarchy()) {
        return false;
    }
    const WaitState& w = r.handle.promise().wait;
    bool ready = true;
    switch (w.kind) {
        case WaitKind::NextFrame:
            ready = Time::FrameCount() > w.frame;
            break;
        case WaitKind::GameSeconds:
            ready = Time::GameTime() >= w.until;
            break;
        case WaitKind::RealSeconds:
            ready = Time::RealTimeSinceStartup() >= w.until;
            break;
        case WaitKind::Until:
            ready = !w.predicate || w.predicate();
            break;
        case WaitKind::None:
            break;
    }
    if (ready) {
        Coroutine::Handle h = r.handle;
        h.resume();
        return !h.done();
    }
    return true;
}

void Scheduler::Run() {
    // Calls made while this pass runs wait for the next pass, even at zero delay.
    const uint64_t firstNew = m_NextSeq;
    const double now = Time::GameTime();
    std::vector<Call> deferred;
    while (!m_Heap.empty() && m_Heap.front().due <= now) {
        std::pop_heap(m_Heap.begin(), m_Heap.end(), Later{});
        Call c = m_Heap.back();
        m_Heap.pop_back();
        if (c.cancelled) {
            continue;
        }
        if (c.seq >= firstNew) {
            // Put back in the heap at once, a call already due would return to the front and this
            // loop would never end.
            deferred.push_back(c);
            continue;
        }
        Behaviour* b = c.target.Get();
        if (!b || b->IsDestroyed()) {
            Forget(c);
            continue;
        }
        if (c.repeat > 0.0f) {
            Call again = c;
            // Counting from the due time, not from now, avoids drift: a call due at 1.0 that
            // repeats every 0.5 and runs at 1.2 is next due at 1.5. After a long frame the missed
            // repeats are made up one per pass.
            again.due = c.due + c.repeat;
            again.seq = m_NextSeq++;
            deferred.push_back(again);
        } else {
            // The count drops before the method runs, so inside it this call no longer shows in
            // IsInvoking.
            Forget(c);
        }
        b->CallMethod(c.method);
    }
    for (Call& c : deferred) {
        m_Heap.push_back(c);
        std::push_heap(m_Heap.begin(), m_Heap.end(), Later{});
    }

    // Routines started during this pass are appended and checked in the same loop, but a
    // fresh NextFrame wait cannot be over before the next frame.
    for (size_t i = 0; i < m_Routines.size(); ++i) {
        if (m_Routines[i].dead) {
            continue;
        }
        // Works on a copy, because the resumed coroutine may call Start, which can reallocate
        // m_Routines; the element is looked up by index again afterwards.
        Routine r = m_Routines[i];
        const bool alive = Resume(r);
        if (!alive) {
            m_Routines[i].dead = true;
        }
    }
    auto it = std::remove_if(m_Routines.begin(), m_Routines.end(), [](const Routine& r) {
        if (r.dead) {
            auto handle = r.handle;  // the browser toolchain's destroy() is not const
            // Frames are destroyed after the loop, so a routine that stops itself through StopAll
            // is not destroyed while it is still running. remove_if applies this test exactly once
            // per element, so no frame is destroyed twice.
            handle.destroy();
        }
        return r.dead;
    });
    m_Routines.erase(it, m_Routines.end());
}

void Scheduler::Clear() {
    m_Heap.clear();
    m_LiveByMethod.clear();
    m_LiveByTarget.clear();
    for (Routine& r : m_Routines) {
        r.handle.destroy();
    }
    m_Routines.clear();
}

}  // namespace engine
