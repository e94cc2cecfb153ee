// Engine frame overhead: how much of a 16.7 ms frame the object model and scheduler take
// before any game logic runs.
#include <benchmark/benchmark.h>

#include "platform/app/Engine.h"
#include "platform/core/Behaviour.h"
#include "platform/core/SceneManager.h"
#include "platform/time/Scheduler.h"

using namespace engine;

namespace {

// Both methods do a single addition, so nearly all the time measured around them is the engine's
// own. Tick is bound by name because the benchmarks below pass that name to Invoke.
class Spinner : public ComponentT<Spinner, Behaviour> {
public:
    static constexpr std::string_view kTypeName = "BenchSpinner";
    float angle = 0.0f;
    Spinner() { BindMethod("Tick", &Spinner::Tick); }
    void Update() override { angle += 1.0f; }
    void Tick() { angle -= 1.0f; }
};

EngineConfig HeadlessConfig() {
    EngineConfig cfg;
    cfg.headless = true;
    cfg.seed = 1;
    return cfg;
}

// One frame runs before the timed loop, so the first frame after creating the objects is not
// measured.
void BM_FrameWithBehaviours(benchmark::State& state) {
    Engine engine(HeadlessConfig());
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        GameObject* g = GameObject::Create("spinner");
        g->AddComponent<Spinner>();
    }
    engine.Frame(1.0f / 60.0f);
    for (auto _ : state) {
        engine.Frame(1.0f / 60.0f);
    }
    state.SetLabel(std::to_string(n) + " behaviours on " + std::to_string(n) + " objects");
}
BENCHMARK(BM_FrameWithBehaviours)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithPendingCalls(benchmark::State& state) {
    Engine engine(HeadlessConfig());
    const int n = static_cast<int>(state.range(0));
    GameObject* g = GameObject::Create("host");
    Spinner* s = g->AddComponent<Spinner>();
    // Far enough into the future that no call falls due in the millions of frames a run takes.
    for (int i = 0; i < n; ++i) {
        // 1.0e7 s is 600 million frames at 1/60 s. Floats of this size are 1 apart, so adding i
        // still gives each call its own time.
        s->Invoke("Tick", 1.0e7f + static_cast<float>(i));
    }
    engine.Frame(1.0f / 60.0f);
    for (auto _ : state) {
        engine.Frame(1.0f / 60.0f);
    }
    // Read from the scheduler after the loop, so the label shows how many calls were still waiting
    // at the end.
    state.SetLabel(std::to_string(Scheduler::Get().PendingCalls()) + " pending delayed calls");
}
BENCHMARK(BM_FrameWithPendingCalls)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Each iteration queues 100 calls with no delay and runs one frame. The items figure therefore
// counts calls, not frames, and the time includes the cost of that frame.
void BM_InvokeAndFire(benchmark::State& state) {
    Engine engine(HeadlessConfig());
    GameObject* g = GameObject::Create("host");
    Spinner* s = g->AddComponent<Spinner>();
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            s->Invoke("Tick", 0.0f);
        }
        engine.Frame(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_InvokeAndFire)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
