// The order of a behaviour's callbacks, as scripts rely on it.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/ComponentFactory.h"
#include "platform/time/Time.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Each probe and the fake physics append to this one list, so a single comparison shows how their
// calls interleave. It outlives a test, which is why SetUp empties it.
std::vector<std::string> g_Log;

class Probe : public ComponentT<Probe, Behaviour> {
public:
    static constexpr std::string_view kTypeName = "Probe";
    std::string id = "p";
    GameObject* spawnOnStart = nullptr;

    void Fields(FieldVisitor& v) override { v.Field("id", id); }
    void Awake() override { g_Log.push_back(id + ".Awake"); }
    void OnEnable() override { g_Log.push_back(id + ".OnEnable"); }
    void Start() override {
        g_Log.push_back(id + ".Start");
        // The new probe wakes while this Start is still running. Its own spawnOnStart stays null,
        // so the spawning ends after one level.
        if (spawnOnStart) {
            GameObject* g = GameObject::Create("late", spawnOnStart);
            g->AddComponent<Probe>("late");
        }
    }
    void Update() override { g_Log.push_back(id + ".Update"); }
    void OnDisable() override { g_Log.push_back(id + ".OnDisable"); }
    void OnDestroy() override { g_Log.push_back(id + ".OnDestroy"); }
    void OnFakeContact() { g_Log.push_back(id + ".Trigger"); }
    // BindMethod ties the string to the member, which is how FakePhysics reaches the probe by
    // name; the string here and the one in SendMessage must match.
    explicit Probe(std::string name = "p") : id(std::move(name)) {
        BindMethod("OnFakeContact", &Probe::OnFakeContact);
    }
    Probe(const Probe&) = default;
};

// Stands in for the physics world: one step, then its contacts, inside the fixed step.
class FakePhysics : public EngineSystem {
public:
    // A handle and not a raw pointer: it reads null once the probe is deleted, and the step then
    // sends nothing.
    Handle<Probe> target;
    int steps = 0;
    void FixedStep(float) override {
        ++steps;
        g_Log.push_back("step");
        if (Probe* p = target.Get()) {
            SendMessage(p->GetGameObject(), "OnFakeContact");
        }
    }
};

class Lifecycle : public EngineFixture {
protected:
    void SetUp() override {
        // The log is cleared after the base set-up, so neither lines left by an earlier test nor
        // any written during set-up reach the first expectation.
        EngineFixture::SetUp();
        g_Log.clear();
    }
    // The exchange hands out the lines and leaves the list empty, so each expectation sees only
    // what was logged since the previous call.
    static std::vector<std::string> TakeLog() { return std::exchange(g_Log, {}); }
};

using Log = std::vector<std::string>;

TEST_F(Lifecycle, AwakeOnEnableStartUpdateInOrder) {
    GameObject* g = GameObject::Create("a");
    g->AddComponent<Probe>();
    // Both callbacks run inside AddComponent, before any frame; Start waits for the first frame.
    EXPECT_EQ(TakeLog(), (Log{"p.Awake", "p.OnEnable"}));
    Frames(2);
    EXPECT_EQ(TakeLog(), (Log{"p.Start", "p.Update", "p.Update"}));
}

TEST_F(Lifecycle, ContactsComeFromTheFixedStepBeforeUpdate) {
    auto* physics = GetEngine().AddSystem(std::make_unique<FakePhysics>());
    GameObject* g = GameObject::Create("a");
    physics->target = g->AddComponent<Probe>();
    // Drops the Awake and OnEnable that AddComponent has just logged.
    TakeLog();
    Frames(1, 0.02f);
    // The contact arrives before the probe's Start, so a contact handler can't count on anything
    // Start sets up.
    EXPECT_EQ(TakeLog(), (Log{"step", "p.Trigger", "p.Start", "p.Update"}));

    // Time scale 0 stops the fixed steps but not the frame.
    Time::SetTimeScale(0.0f);
    Frames(3, 0.02f);
    EXPECT_EQ(physics->steps, 1);
    Time::SetTimeScale(0.5f);
    // Four frames of 0.02 s at half speed make 0.04 s of game time, which is two more steps: 1 + 2
    // = 3.
    Frames(4, 0.02f);
    EXPECT_EQ(physics->steps, 3);
}

TEST_F(Lifecycle, InactiveObjectsAreNotUpdatedAndStartWaitsForActivation) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent);
    // The id is set after AddComponent has run Awake and OnEnable, so those two are logged under
    // the default "p"; the TakeLog below drops them.
    child->AddComponent<Probe>()->id = "c";
    parent->SetActive(false);
    TakeLog();
    Frames(2);
    EXPECT_TRUE(TakeLog().empty());
    // Only the parent was switched off: the child keeps its own flag and is inactive through its
    // ancestor.
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    parent->SetActive(true);
    Frames(1);
    // There is no second Awake, as the probe had it when it was added. Start was still pending
    // because no frame ran while the object was active.
    EXPECT_EQ(TakeLog(), (Log{"c.OnEnable", "c.Start", "c.Update"}));
}

TEST_F(Lifecycle, ObjectCreatedInactiveAwakesOnFirstActivation) {
    GameObject* g = GameObject::Create("a");
    g->SetActive(false);
    g->AddComponent<Probe>();
    Frames(1);
    EXPECT_TRUE(TakeLog().empty());
    g->SetActive(true);
    // SetActive runs both callbacks at once, with no frame in between.
    EXPECT_EQ(TakeLog(), (Log{"p.Awake", "p.OnEnable"}));
}

TEST_F(Lifecycle, BehaviourEnabledLaterGetsStartBeforeItsFirstUpdate) {
    GameObject* g = GameObject::Create("a");
    Probe* p = g->AddComponent<Probe>();
    // Disabled before the first frame, so Start is still owed when the probe is enabled again.
    p->SetEnabled(false);
    TakeLog();
    Frames(2);
    EXPECT_TRUE(TakeLog().empty());
    p->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(TakeLog(), (Log{"p.OnEnable", "p.Start", "p.Update"}));
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
    GameObject* g = GameObject::Create("a");
    GameObject* child = GameObject::Create("b", g);
    child->AddComponent<Probe>()->id = "b";
    // The handles are taken before Destroy because the raw pointers must not be dereferenced once
    // the frame has deleted the objects.
    Handle<GameObject> hg = g;
    Handle<GameObject> hc = child;
    Frames(1);
    TakeLog();
    Destroy(g);
    // The mark is set at once on the whole subtree, while the callbacks and the deletion wait for
    // the frame.
    EXPECT_TRUE(g->IsDestroyed());
    EXPECT_TRUE(child->IsDestroyed());
    EXPECT_EQ(hc.Get(), child);  // still there until the frame ends
    EXPECT_TRUE(TakeLog().empty());
    Frames(1);
    // There is no b.Update here: an object marked as destroyed is not updated in the frame that
    // removes it.
    EXPECT_EQ(TakeLog(), (Log{"b.OnDisable", "b.OnDestroy"}));
    EXPECT_EQ(hg.Get(), nullptr);
    EXPECT_EQ(hc.Get(), nullptr);
    EXPECT_EQ(SceneManager::Get().Find("a"), nullptr);
}

TEST_F(Lifecycle, BehavioursCreatedDuringStartWaitForTheNextFrame) {
    GameObject* g = GameObject::Create("a");
    // Setting the field after AddComponent is early enough, since Start only runs in the next
    // frame.
    g->AddComponent<Probe>()->spawnOnStart = g;
    TakeLog();
    Frames(1);
    EXPECT_EQ(TakeLog(), (Log{"p.Start", "late.Awake", "late.OnEnable", "p.Update"}));
    Frames(1);
    // The pending Start runs before any Update of the frame, even that of the older probe.
    EXPECT_EQ(TakeLog(), (Log{"late.Start", "p.Update", "late.Update"}));
}

TEST_F(Lifecycle, LateStartsKeepTheOrderTheBehavioursCameIn) {
    // Five inactive objects, woken in another order: Start (and Update) go by the order the
    // behaviours were added; one destroyed before it ever ran never starts.
    std::vector<GameObject*> objects;
    for (const char* id : {"a", "b", "c", "d", "e"}) {
        objects.push_back(GameObject::Create(id));
        objects.back()->AddComponent<Probe>(id);
        // Each probe has had its Awake by now but is switched off before a frame runs, so all five
        // still owe their Start.
        objects.back()->SetActive(false);
    }
    Frames(1);
    TakeLog();
    struct Step {
        std::vector<int> wake;
        int destroy;  // -1: none
        Log expected;
    } steps[] = {
        {{3, 1}, -1, {"b.Start", "d.Start", "b.Update", "d.Update"}},
        {{4, 0}, 2, {"a.Start", "e.Start", "a.Update", "b.Update", "d.Update", "e.Update"}},
        {{}, -1, {"a.Update", "b.Update", "d.Update", "e.Update"}},
    };
    // The steps build on each other: objects woken in one stay active in the next, so b and d go
    // on updating in the later rows.
    for (const Step& step : steps) {
        // The first row wakes d (3) before b (1), yet b must start first.
        for (int i : step.wake) {
            objects[static_cast<size_t>(i)]->SetActive(true);
        }
        if (step.destroy >= 0) {
            Destroy(objects[static_cast<size_t>(step.destroy)]);
        }
        Frames(1);
        Log log;
        for (const std::string& line : TakeLog()) {
            // OnEnable lines follow the wake order, and destroying c may log lines of its own, so
            // only Start and Update are compared.
            if (line.ends_with(".Start") || line.ends_with(".Update")) {
                log.push_back(line);
            }
        }
        EXPECT_EQ(log, step.expected);
    }
}

}  // namespace
