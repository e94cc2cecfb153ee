// The pusher bench: a field with the game's dimensions, a kinematic pusher on a cosine stroke,
// coins dropped over time at the game's drop points until N are live, detectors that take
// what falls, and shots fired at a thin trigger. One line per size:
//   N=300 mean_ms=3.1 p99_ms=7.2 asleep=120 below_table=0 in_pusher=0 flung=0 missed_shots=0 ...
// (asleep, live, awake, pairs: means over the measured ticks; below_table, in_pusher, flung:
// coins that ever were) and, with --stacks, ten five-coin stacks on a table nothing moves.
//
//   bench_pusher_physics [--coins N]... [--ticks T] [--stacks] [--walls] [--still] [--verbose]
//                        [--substeps K] [--iterations I] [--margin M] [--sleep E]
//                        [--sleep-delay S] [--seed S]
// --walls raises side walls along the whole field (the Wall item); --still stops the pusher;
// --iterations is the game's solver iteration count (Physics::SetSolverIterationCount).
// The figures that chose the world's settings are in PhysicsWorld.h.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/CylinderCollider.h"
#include "platform/physics/KinematicMover.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/time/Time.h"

using namespace engine;

namespace {

// The game's field (cabinet coordinates).
constexpr float kTableTop = 0.017f;
constexpr float kCoinRest = 0.117f;
constexpr float kCoinRadius = 0.45f;
constexpr float kCoinHeight = 0.2f;
constexpr float kFieldHalfX = 3.6f;
constexpr float kFrontEdge = 7.2f;
constexpr float kRailZ = -3.0f;
constexpr float kOpenSidesFrom = 1.5f;  // side walls stand along the pusher only
// The pusher: a box whose front face runs from z 0 to 1.4 and back on a cosine, 4 s a stroke.
constexpr float kPusherLength = 8.0f;
constexpr float kPusherHeight = 0.5f;
constexpr float kPusherHalfX = 3.5f;
constexpr float kStrokeMid = 0.7f;
constexpr float kStrokeHalf = 0.7f;
constexpr double kStrokePeriod = 4.0;
constexpr float kShotSpeed = 25.0f;
constexpr float kFastShotSpeed = 60.0f;
constexpr float kFlungSpeed = 15.0f;
constexpr int kFillLimitTicks = 1500;
constexpr int kSettleTicks = 250;

struct Options {
    std::vector<int> sizes{100, 300, 1000};
    int ticks = 1000;
    bool stacks = false;
    bool walls = false;
    bool still = false;
    bool verbose = false;
    PhysicsSettings settings;
    float margin = CylinderCollider::kDefaultMargin;
    unsigned seed = 1;
};

struct Counters {
    int fellFront = 0, fellSide = 0;
    int shotsFired = 0, shotsHit = 0, fastFired = 0, fastHit = 0;
};

class CosineStroke : public ComponentT<CosineStroke, Behaviour>, public KinematicMover {
public:
    static constexpr std::string_view kTypeName = "BenchCosineStroke";
    float amplitude = kStrokeHalf;
    bool KinematicPose(double time, glm::vec3& p, glm::quat& q) override {
        const float front =
            kStrokeMid -
            amplitude * static_cast<float>(std::cos(2.0 * M_PI * time / kStrokePeriod));
        p = {0.0f, kTableTop + 0.005f + kPusherHeight * 0.5f, front - kPusherLength * 0.5f};
        q = glm::quat(1, 0, 0, 0);
        return true;
    }
};

// A coin "settles" once it has touched something and slowed below 3 units/s down on the
// field; a settled coin going faster than 15 afterwards was flung (a falling coin is not).
class CoinProbe : public ComponentT<CoinProbe, Behaviour> {
public:
    static constexpr std::string_view kTypeName = "BenchCoinProbe";
    bool touched = false;
    bool settled = false;
    void OnCollisionEnter(const Collision&) override { touched = true; }
};

// Takes what falls on it out of play, as the payout does.
class Detector : public ComponentT<Detector, Behaviour> {
public:
    static constexpr std::string_view kTypeName = "BenchDetector";
    bool front = false;
    Counters* counters = nullptr;
    void OnCollisionEnter(const Collision& c) override {
        GameObject* g = c.gameObject;
        if (!g->GetComponent<CoinProbe>()) {
            return;
        }
        (front ? counters->fellFront : counters->fellSide)++;
        g->GetComponent<RigidBody>()->SetVelocity(glm::vec3(0.0f));
        g->GetComponent<RigidBody>()->SetAngularVelocity(glm::vec3(0.0f));
        g->SetActive(false);
    }
};

class Shot : public ComponentT<Shot, Behaviour> {
public:
    static constexpr std::string_view kTypeName = "BenchShot";
    Collider* target = nullptr;
    bool fast = false;
    double firedAt = 0.0;
    Counters* counters = nullptr;
    void OnTriggerEnter(Collider& other) override {
        if (&other == target) {
            (fast ? counters->fastHit : counters->shotsHit)++;
            GetGameObject()->SetActive(false);
        }
    }
};

GameObject* StaticBox(const char* name, glm::vec3 lo, glm::vec3 hi, bool trigger = false) {
    GameObject* g = GameObject::Create(name);
    g->GetTransform().SetPosition((lo + hi) * 0.5f);
    auto* box = g->AddComponent<BoxCollider>();
    box->SetSize(hi - lo);
    box->SetTrigger(trigger);
    return g;
}

EngineConfig Headless(unsigned seed) {
    EngineConfig cfg;
    cfg.headless = true;
    cfg.seed = seed;
    return cfg;
}

// What the game's start-up sets, then the bench's choices for the rest.
void ApplyOptions(const Options& o) {
    Physics::SetGravity({0.0f, -29.43f, 0.0f});
    Physics::SetBounceThreshold(2.0f);
    Physics::SetSleepThreshold(o.settings.sleepThreshold);
    Physics::SetSolverIterationCount(o.settings.solverIterations);
    PhysicsSettings s = PhysicsWorld::Current()->Settings();
    s.sleepDelay = o.settings.sleepDelay;
    s.substeps = o.settings.substeps;
    PhysicsWorld::Current()->SetSettings(s);
}

GameObject* MakeCoin(const Options& o) {
    GameObject* g = GameObject::Create("neo");
    auto* cyl = g->AddComponent<CylinderCollider>();
    cyl->SetRadius(kCoinRadius);
    cyl->SetHeight(kCoinHeight);
    cyl->SetMargin(o.margin);
    g->AddComponent<RigidBody>();
    g->AddComponent<CoinProbe>();
    return g;
}

double Mean(const std::vector<double>& v) {
    double s = 0.0;
    for (double x : v) {
        s += x;
    }
    return v.empty() ? 0.0 : s / static_cast<double>(v.size());
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) {
        return 0.0;
    }
    std::sort(v.begin(), v.end());
    const auto rank = static_cast<size_t>(std::ceil(p * static_cast<double>(v.size())));
    return v[std::min(v.size() - 1, rank > 0 ? rank - 1 : 0)];
}

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// Wall time of one tick; `cpuMs` gets the processor time this thread spent in it, which
// leaves out the time a loaded machine gave to others.
double TimedFrame(Engine& engine, double* cpuMs = nullptr) {
    const double c0 = ThreadCpuMs();
    const auto t0 = std::chrono::steady_clock::now();
    engine.Frame(0.02f);  // exactly one 0.02 s tick
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (cpuMs) {
        *cpuMs = ThreadCpuMs() - c0;
    }
    return ms;
}

class FieldBench {
public:
    FieldBench(const Options& o, int n) : m_Options(o), m_N(n), m_Rng(o.seed) {}

    void Run() {
        Engine engine(Headless(m_Options.seed));
        ApplyOptions(m_Options);
        Build();
        // Fill up over time, then let the field settle.
        for (int t = 0; t < kFillLimitTicks && Live() < m_N; ++t) {
            SpawnRound();
            engine.Frame(0.02f);
        }
        for (int t = 0; t < kSettleTicks; ++t) {
            SpawnRound();
            engine.Frame(0.02f);
        }
        m_Counters = {};
        for (int t = 0; t < m_Options.ticks; ++t) {
            SpawnRound();
            if (t % 10 == 0 && t + 120 < m_Options.ticks) {
                Fire(t % 20 == 10);  // a shot every 0.2 s, every other one fast
            }
            RetireShots();
            double cpu = 0.0;
            m_Ms.push_back(TimedFrame(engine, &cpu));
            m_CpuMs.push_back(cpu);
            const auto& stats = PhysicsWorld::Current()->LastStepStats();
            m_Awake += stats.awakeBodies;
            m_Manifolds += stats.manifolds;
            m_Touching += stats.touching;
            m_LiveSum += Live();
            Inspect(t);
        }
        Report();
    }

private:
    void Build() {
        // Table, back wall over the pusher, side walls along it, detectors below the edges.
        StaticBox("table", {-kFieldHalfX, kTableTop - 0.5f, -9.0f},
                  {kFieldHalfX, kTableTop, kFrontEdge});
        StaticBox("backwall",
                  {-kFieldHalfX - 0.2f, kTableTop + 0.013f + kPusherHeight, kRailZ - 0.2f},
                  {kFieldHalfX + 0.2f, 4.0f, kRailZ});
        const float wallEnd = m_Options.walls ? kFrontEdge : kOpenSidesFrom;
        for (float side : {-1.0f, 1.0f}) {
            const float x0 = side * kFieldHalfX, x1 = side * (kFieldHalfX + 0.2f);
            StaticBox("sidewall", {std::min(x0, x1), kTableTop, -9.0f},
                      {std::max(x0, x1), 4.0f, wallEnd});
            GameObject* d =
                StaticBox("hit_side", {std::min(side * 9.0f, side * kFieldHalfX), -2.0f, -9.0f},
                          {std::max(side * 9.0f, side * kFieldHalfX), -1.5f, kFrontEdge});
            d->AddComponent<Detector>()->counters = &m_Counters;
        }
        GameObject* front = StaticBox("hit_ok", {-9.0f, -2.0f, kFrontEdge}, {9.0f, -1.5f, 14.0f});
        auto* fd = front->AddComponent<Detector>();
        fd->front = true;
        fd->counters = &m_Counters;
        // The thin trigger the shots fly at, in front of the back wall.
        m_Target = StaticBox("target", {-6.0f, 0.6f, -2.52f}, {6.0f, 14.0f, -2.5f}, true)
                       ->GetComponent<BoxCollider>();

        m_Pusher = GameObject::Create("pusher");
        m_Pusher->AddComponent<BoxCollider>()->SetSize(
            {2 * kPusherHalfX, kPusherHeight, kPusherLength});
        auto* stroke = m_Pusher->AddComponent<CosineStroke>();
        stroke->amplitude = m_Options.still ? 0.0f : kStrokeHalf;
        glm::vec3 p;
        glm::quat q;
        stroke->KinematicPose(0.0, p, q);
        m_Pusher->GetTransform().SetPosition(p);
        m_Pusher->AddComponent<RigidBody>()->SetKinematic(true);
    }

    float Uniform(float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(m_Rng);
    }

    int Live() const {
        int count = 0;
        for (GameObject* c : m_Coins) {
            count += c->ActiveSelf();
        }
        return count;
    }

    // A few coins per tick, taking the three drop streams in turn, and only where the drop
    // point is clear (a coin dropped into another one is a bench fault, not a physics one).
    // Three a tick hold 300 coins on the field; past that the front edge takes them as fast
    // as they come (1000 coins stayed at ~650 live), so bigger fields also rain N / 50 coins
    // a tick over the whole table.
    void SpawnRound() {
        const int drops = m_N > 300 ? 3 + m_N / 50 : 3;
        int live = Live();
        for (int drop = 0; drop < drops && live < m_N; ++drop) {
            const int stream = drop;
            glm::vec3 at;
            if (stream >= 3) {  // rain
                at = {Uniform(-3.2f, 3.2f), Uniform(4.0f, 6.0f), Uniform(-2.5f, 6.5f)};
            } else if (stream == 0) {  // normal queue
                at = {Uniform(-3.3f, 3.3f), 5.7f, -1.7f};
            } else if (stream == 1) {  // special queue
                at = {Uniform(-3.0f, 3.0f), 7.0f, Uniform(0.0f, 4.5f)};
            } else {  // shower
                at = {Uniform(-2.0f, 2.0f), 8.5f, Uniform(0.0f, 5.0f)};
            }
            if (!Physics::OverlapSphere(at, kCoinRadius + 0.1f, Physics::kAllLayers,
                                        QueryTriggers::Ignore)
                     .empty()) {
                continue;
            }
            GameObject* c = nullptr;
            for (GameObject* g : m_Coins) {
                if (!g->ActiveSelf()) {
                    c = g;
                    break;
                }
            }
            if (!c) {
                c = MakeCoin(m_Options);
                m_Coins.push_back(c);
            }
            c->GetComponent<CoinProbe>()->touched = false;
            c->GetComponent<CoinProbe>()->settled = false;
            c->GetTransform().SetPosition(at);
            c->GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
            c->SetActive(true);
            ++live;
        }
    }

    void Fire(bool fast) {
        GameObject* s = nullptr;
        for (GameObject* g : m_Shots) {
            if (!g->ActiveSelf()) {
                s = g;
                break;
            }
        }
        if (!s) {
            s = GameObject::Create("shotheart");
            auto* sphere = s->AddComponent<SphereCollider>();
            sphere->SetRadius(0.3f);
            sphere->SetTrigger(true);
            s->AddComponent<RigidBody>();
            auto* shot = s->AddComponent<Shot>();
            shot->target = m_Target;
            shot->counters = &m_Counters;
            s->SetActive(false);
            m_Shots.push_back(s);
        }
        const glm::vec3 start{Uniform(-3.0f, 3.0f), 1.327f, 10.897f};
        const glm::vec3 aim{Uniform(-3.0f, 3.0f), 7.478f, kRailZ};
        auto* shot = s->GetComponent<Shot>();
        shot->fast = fast;
        shot->firedAt = Time::GameTime();
        s->GetTransform().SetPosition(start);
        s->SetActive(true);
        s->GetComponent<RigidBody>()->SetVelocity(glm::normalize(aim - start) *
                                                  (fast ? kFastShotSpeed : kShotSpeed));
        (fast ? m_Counters.fastFired : m_Counters.shotsFired)++;
    }

    void RetireShots() {
        for (GameObject* s : m_Shots) {
            if (s->ActiveSelf() && Time::GameTime() - s->GetComponent<Shot>()->firedAt > 2.0) {
                s->SetActive(false);  // never reached the target: a miss
            }
        }
    }

    void Note(const char* what, int tick, GameObject* c) {
        if (m_Options.verbose) {
            const glm::vec3 p = c->GetTransform().Position();
            const glm::vec3 v = c->GetComponent<RigidBody>()->Velocity();
            std::printf("  %s tick=%d p=(%.2f %.3f %.2f) v=(%.2f %.2f %.2f)\n", what, tick, p.x,
                        p.y, p.z, v.x, v.y, v.z);
        }
    }

    void Inspect(int tick) {
        const glm::vec3 pusher = m_Pusher->GetTransform().Position();
        for (GameObject* c : m_Coins) {
            if (!c->ActiveSelf()) {
                continue;
            }
            const glm::vec3 p = c->GetTransform().Position();
            // Wholly over the table (a coin tipping over an edge may dip its centre).
            if (std::abs(p.x) < kFieldHalfX - kCoinRadius && p.z > kRailZ &&
                p.z < kFrontEdge - kCoinRadius && p.y < kTableTop && m_Below.insert(c).second) {
                Note("below_table", tick, c);
            }
            const glm::vec3 d = p - pusher;
            if (std::abs(d.x) < kPusherHalfX - 0.05f &&
                std::abs(d.y) < kPusherHeight * 0.5f - 0.05f &&
                std::abs(d.z) < kPusherLength * 0.5f - 0.05f && m_Inside.insert(c).second) {
                Note("in_pusher", tick, c);
            }
            m_Asleep += c->GetComponent<RigidBody>()->IsSleeping();
            auto* probe = c->GetComponent<CoinProbe>();
            const glm::vec3 v = c->GetComponent<RigidBody>()->Velocity();
            const float speed = glm::length(v);
            const float spin = glm::length(c->GetComponent<RigidBody>()->AngularVelocity());
            m_Still += speed < 0.1f && spin < 0.5f;
            // Up on the field. A coin past the table's side or front edge falls to the
            // detectors and may pass 15 units/s doing so: only its speed across says it was
            // thrown.
            const bool overTable = std::abs(p.x) < kFieldHalfX && p.z < kFrontEdge;
            const float across = glm::length(glm::vec2(v.x, v.z));
            if (probe->settled && (overTable ? speed : across) > kFlungSpeed && p.y > kTableTop &&
                m_Flung.insert(c).second) {
                Note("flung", tick, c);
            }
            // Below 3 units: a coin up where they are dropped is still falling.
            probe->settled = probe->settled || (probe->touched && speed < 3.0f && p.y < 3.0f);
        }
    }

    void Report() {
        const double ticks = m_Options.ticks;
        std::printf(
            "N=%d mean_ms=%.2f p99_ms=%.2f asleep=%.0f below_table=%zu in_pusher=%zu flung=%zu "
            "missed_shots=%d missed_fast_shots=%d max_ms=%.2f cpu_mean_ms=%.2f cpu_p99_ms=%.2f "
            "live_mean=%.0f awake_mean=%.0f "
            "still_mean=%.0f "
            "pairs_mean=%.0f touching_mean=%.0f fell_front=%d fell_side=%d ticks=%d\n",
            m_N, Mean(m_Ms), Percentile(m_Ms, 0.99), m_Asleep / ticks, m_Below.size(),
            m_Inside.size(), m_Flung.size(), m_Counters.shotsFired - m_Counters.shotsHit,
            m_Counters.fastFired - m_Counters.fastHit, *std::max_element(m_Ms.begin(), m_Ms.end()),
            Mean(m_CpuMs), Percentile(m_CpuMs, 0.99), m_LiveSum / ticks, m_Awake / ticks,
            m_Still / ticks, m_Manifolds / ticks, m_Touching / ticks, m_Counters.fellFront,
            m_Counters.fellSide, m_Options.ticks);
        std::fflush(stdout);
    }

    const Options& m_Options;
    const int m_N;
    std::mt19937 m_Rng;
    Counters m_Counters;
    Collider* m_Target = nullptr;
    GameObject* m_Pusher = nullptr;
    std::vector<GameObject*> m_Coins, m_Shots;
    std::vector<double> m_Ms, m_CpuMs;
    std::set<GameObject*> m_Below, m_Inside, m_Flung;
    double m_Still = 0.0, m_Asleep = 0.0, m_Awake = 0.0, m_Manifolds = 0.0, m_Touching = 0.0,
           m_LiveSum = 0.0;
};

// Ten five-coin stacks laid on a table that nothing moves: they must stand and fall asleep.
void RunStacks(const Options& o) {
    Engine engine(Headless(o.seed));
    ApplyOptions(o);
    StaticBox("table", {-6.0f, kTableTop - 0.5f, -6.0f}, {6.0f, kTableTop, 6.0f});
    std::vector<GameObject*> coins;
    std::vector<glm::vec3> start;
    for (int sx = 0; sx < 5; ++sx) {
        for (int sz = 0; sz < 2; ++sz) {
            for (int level = 0; level < 5; ++level) {
                GameObject* c = MakeCoin(o);
                const glm::vec3 at{-4.0f + 2.0f * sx, kCoinRest + kCoinHeight * level,
                                   -1.0f + 2.0f * sz};
                c->GetTransform().SetPosition(at);
                coins.push_back(c);
                start.push_back(at);
            }
        }
    }
    const int ticks = 500;
    int allAsleepAt = -1;
    std::vector<double> ms;
    for (int t = 0; t < ticks; ++t) {
        ms.push_back(TimedFrame(engine));
        bool all = true;
        for (GameObject* c : coins) {
            all = all && c->GetComponent<RigidBody>()->IsSleeping();
        }
        if (all && allAsleepAt < 0) {
            allAsleepAt = t + 1;
        }
    }
    float drift = 0.0f, sink = 0.0f, tilt = 0.0f;
    int toppled = 0, asleep = 0;
    for (size_t i = 0; i < coins.size(); ++i) {
        const glm::vec3 p = coins[i]->GetTransform().Position();
        const float d = glm::length(glm::vec2(p.x - start[i].x, p.z - start[i].z));
        const glm::vec3 up = coins[i]->GetTransform().Rotation() * glm::vec3(0, 1, 0);
        const float deg = glm::degrees(std::acos(std::clamp(up.y, -1.0f, 1.0f)));
        drift = std::max(drift, d);
        sink = std::max(sink, start[i].y - p.y);
        tilt = std::max(tilt, deg);
        toppled += d > 0.2f || deg > 10.0f;
        asleep += coins[i]->GetComponent<RigidBody>()->IsSleeping();
    }
    std::printf(
        "stacks=10x5 seconds=%d max_drift_mm=%.1f max_sink_mm=%.1f max_tilt_deg=%.2f toppled=%d "
        "asleep=%d all_asleep_after_s=%.2f mean_ms=%.3f\n",
        ticks / 50, drift * 1000.0f, sink * 1000.0f, tilt, toppled, asleep,
        allAsleepAt < 0 ? -1.0 : allAsleepAt * 0.02, Mean(ms));
    std::fflush(stdout);
}

bool ParseArgs(int argc, char** argv, Options& o) {
    bool sized = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--stacks" || a == "--walls" || a == "--still" || a == "--verbose") {
            (a == "--stacks"  ? o.stacks
             : a == "--walls" ? o.walls
             : a == "--still" ? o.still
                              : o.verbose) = true;
            continue;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "%s needs a value\n", a.c_str());
            return false;
        }
        const char* v = argv[++i];
        if (a == "--coins") {
            if (!sized) {
                o.sizes.clear();
                sized = true;
            }
            o.sizes.push_back(std::max(1, std::atoi(v)));
        } else if (a == "--ticks") {
            o.ticks = std::max(150, std::atoi(v));
        } else if (a == "--substeps") {
            o.settings.substeps = std::atoi(v);
        } else if (a == "--iterations") {
            o.settings.solverIterations = std::atoi(v);
        } else if (a == "--margin") {
            o.margin = static_cast<float>(std::atof(v));
        } else if (a == "--sleep") {
            o.settings.sleepThreshold = static_cast<float>(std::atof(v));
        } else if (a == "--sleep-delay") {
            o.settings.sleepDelay = static_cast<float>(std::atof(v));
        } else if (a == "--seed") {
            o.seed = static_cast<unsigned>(std::atoi(v));
        } else {
            std::fprintf(stderr, "unknown option %s\n", a.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    // The game's start-up values (sleep threshold 1, six iterations in High quality); the
    // rest are the world's defaults.
    o.settings.sleepThreshold = 1.0f;
    o.settings.solverIterations = 6;
    if (!ParseArgs(argc, argv, o)) {
        return 2;
    }
    std::printf("settings substeps=%d iterations=%d margin=%.3f sleep=%.2f sleep_delay=%.2f%s%s\n",
                o.settings.substeps, o.settings.solverIterations, o.margin,
                o.settings.sleepThreshold, o.settings.sleepDelay, o.walls ? " walls" : "",
                o.still ? " still" : "");
    if (o.stacks) {
        RunStacks(o);
        return 0;
    }
    for (int n : o.sizes) {
        FieldBench(o, n).Run();
    }
    return 0;
}
