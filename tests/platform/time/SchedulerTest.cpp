// Delayed calls, routines and named messages on game and real time.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// A probe that records each call in a log, so tests can check order as well as count. Delayed
// calls and messages find methods by text, so each one has to be bound in the constructor under
// the name the tests use.
class Timer : public ComponentT<Timer, Behaviour> {
public:
    static constexpr std::string_view kTypeName = "Timer";
    std::vector<std::string> log;
    int lastArg = -1;

    Timer() {
        BindMethod("Ring", &Timer::Ring);
        BindMethod("RingTwo", &Timer::RingTwo);
        BindMethod("TakeInt", &Timer::TakeInt);
        BindMethod("Chain", &Timer::Chain);
    }
    void Ring() { log.push_back("ring@" + std::to_string(Time::FrameCount())); }
    void RingTwo() { log.push_back("two"); }
    void TakeInt(int v) { lastArg = v; }
    void Chain() {
        log.push_back("chain");
        Invoke("RingTwo", 0.0f);  // made during the pass: runs in the next one
    }

    // Waits on three different clocks in turn: the next frame, game time, then real time. The log
    // entry after each wait shows which one has ended.
    Coroutine Steps() {
        log.push_back("s0");
        co_await NextFrame{};
        log.push_back("s1@" + std::to_string(Time::FrameCount()));
        co_await WaitSeconds{0.5};
        log.push_back("s2");
        co_await WaitRealSeconds{0.5};
        log.push_back("s3");
    }
    Coroutine RealOnly() {
        co_await WaitRealSeconds{0.1};
        log.push_back("real");
    }
};

class SchedulerTest : public EngineFixture {
protected:
    // Each timer gets its own object, so destroying or deactivating one leaves the others alone.
    Timer* MakeTimer(const char* name = "t") {
        return GameObject::Create(name)->AddComponent<Timer>();
    }
};

TEST_F(SchedulerTest, DelayedCallsFireOnGameTimeAndStandStillAtScaleZero) {
    Timer* t = MakeTimer();
    t->Invoke("Ring", 0.5f);
    EXPECT_TRUE(t->IsInvoking("Ring"));
    // 29 frames of 1/60 s make about 0.483 s, one frame short of the delay.
    Frames(29, 1.0f / 60.0f);
    EXPECT_TRUE(t->log.empty());
    Time::SetTimeScale(0.0f);
    Frames(120);
    EXPECT_TRUE(t->log.empty());
    EXPECT_TRUE(t->IsInvoking("Ring"));
    Time::SetTimeScale(1.0f);
    // The 120 frames at scale 0 added no game time, so this single frame brings the total to 30/60
    // = 0.5 s and the call fires.
    Frames(1);
    ASSERT_EQ(t->log.size(), 1u);
    EXPECT_FALSE(t->IsInvoking("Ring"));
    EXPECT_FALSE(t->IsInvoking());
}

TEST_F(SchedulerTest, CallsDueTogetherRunInOrderAndCancelStopsThem) {
    Timer* t = MakeTimer();
    t->Invoke("RingTwo", 0.1f);
    t->Invoke("Chain", 0.1f);
    t->Invoke("Ring", 0.1f);
    t->CancelInvoke("Ring");
    EXPECT_FALSE(t->IsInvoking("Ring"));
    EXPECT_TRUE(t->IsInvoking("Chain"));
    // Six frames reach 0.1 s. Calls due at the same time run in the order they were made, and the
    // cancelled one leaves no gap.
    Frames(6);
    EXPECT_EQ(t->log, (std::vector<std::string>{"two", "chain"}));
    Frames(1);
    EXPECT_EQ(t->log.back(), "two");

    t->InvokeRepeating("RingTwo", 0.0f, 0.25f);
    t->CancelInvoke();
    Frames(60);
    // Cancelling without a name drops every waiting call of this timer, so the log keeps its three
    // entries for the whole second.
    EXPECT_EQ(t->log.size(), 3u);
}

TEST_F(SchedulerTest, RepeatingCallsKeepTheirRhythm) {
    Timer* t = MakeTimer();
    t->InvokeRepeating("RingTwo", 0.1f, 0.25f);
    Frames(60);  // 1 s: at 0.1, 0.35, 0.6, 0.85
    // The fifth call would come at 1.1 s, after the last frame.
    EXPECT_EQ(t->log.size(), 4u);
}

TEST_F(SchedulerTest, CallsOnDestroyedObjectsAreDropped) {
    Timer* t = MakeTimer();
    Timer* other = MakeTimer("other");
    t->Invoke("Ring", 0.1f);
    other->Invoke("RingTwo", 0.1f);
    Destroy(t->GetGameObject());
    // From here only the other timer is read, because t points to an object that has been
    // destroyed.
    Frames(30);  // ASan catches a call on the deleted behaviour
    EXPECT_EQ(other->log, (std::vector<std::string>{"two"}));
    EXPECT_EQ(SendMessage(nullptr, "Ring"), 0);
}

TEST_F(SchedulerTest, RoutinesResumeInOrderOnTheirClocks) {
    Timer* t = MakeTimer();
    Frames(1);
    const int64_t startFrame = Time::FrameCount();
    t->StartCoroutine(t->Steps());
    EXPECT_EQ(t->log, (std::vector<std::string>{"s0"}));  // ran at once up to its first wait
    Frames(1);
    EXPECT_EQ(t->log.back(), "s1@" + std::to_string(startFrame + 1));
    Time::SetTimeScale(0.0f);
    Frames(60);
    EXPECT_EQ(t->log.size(), 2u);  // game-time wait stands still
    Time::SetTimeScale(1.0f);
    // 30 frames make exactly 0.5 s; the extra one keeps rounding from deciding the result.
    Frames(31);
    EXPECT_EQ(t->log.back(), "s2");
    Time::SetTimeScale(0.0f);  // real-time wait runs at scale 0
    Frames(31);
    EXPECT_EQ(t->log.back(), "s3");
    // A routine that has run to its end is no longer counted.
    EXPECT_EQ(Scheduler::Get().RunningRoutines(), 0u);
}

TEST_F(SchedulerTest, RoutinesStopWithTheirObject) {
    Timer* a = MakeTimer("a");
    Timer* b = MakeTimer("b");
    a->StartCoroutine(a->RealOnly());
    b->StartCoroutine(b->RealOnly());
    // Deactivating and destroying both end a routine for good. 30 frames are about 0.5 s, well
    // past the 0.1 s wait, and b is not read again once destroyed.
    a->GetGameObject()->SetActive(false);
    Destroy(b->GetGameObject());
    Frames(30);
    EXPECT_TRUE(a->log.empty());
    EXPECT_EQ(Scheduler::Get().RunningRoutines(), 0u);
}

TEST_F(SchedulerTest, MessagesReachEveryBehaviourThatHasTheMethod) {
    GameObject* g = GameObject::Create("g");
    Timer* t1 = g->AddComponent<Timer>();
    Timer* t2 = g->AddComponent<Timer>();
    t2->SetEnabled(false);  // disabled behaviours still answer messages
    // The return value counts the behaviours that took the message: both timers here, and 0 for an
    // unknown method.
    EXPECT_EQ(SendMessage(g, "TakeInt", 7), 2);
    EXPECT_EQ(t1->lastArg, 7);
    EXPECT_EQ(t2->lastArg, 7);
    EXPECT_EQ(SendMessage(g, "NoSuchMethod"), 0);
    GameObject* child = GameObject::Create("child", g);
    child->AddComponent<Timer>();
    // A broadcast also goes down to child objects: two timers on g and one on the child.
    EXPECT_EQ(BroadcastMessage(g, "Ring"), 3);
}

}  // namespace
