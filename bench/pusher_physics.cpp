// The pusher bench: a field with the game's dimensions, a kinematic pusher on a cosine stroke,
// coins dropped over time at the game's drop points until N are live, detectors that take
// what falls, and shots fired at a thin trigger. One line per size:
//   N=300 mean_ms=3.1 p99_ms=7.2 asleep=120 below_table=0 in_pusher=0 flung=0 missed_shots=0 ...
// and, with --stacks, five-coin stacks on a resting table.
//   bench_pusher_physics [--coins N] [--ticks T] [--stacks] [--substeps K] [--iterations I]
//                        [--margin M] [--sleep E] [--sleep-delay S] [--seed S]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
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

// Field of the game (cabinet coordinates).
constexpr float kTableTop = 0.017f;
constexpr float kCoinRest = 0.117f;
constexpr float kCoinRadius = 0.45f;
constexpr float kCoinHeight = 0.2f;
constexpr float kFieldHalfX = 3.6f;
constexpr float kFrontEdge = 7.2f;
constexpr float kRailZ = -3.0f;
constexpr float kOpenSidesFrom = 1.5f;  // side walls stand along the pusher only
// Pusher: a box whose front face runs from z 0 to 1.4 and back on a cosine.
constexpr float kPusherLength = 8.0f;
constexpr float kPusherHeight = 0.5f;
constexpr float kPusherHalfX = 3.5f;
constexpr float kStrokeMid = 0.7f;
constexpr float kStrokeHalf = 0.7f;
constexpr float kStrokePeriod = 4.0f;
constexpr float kShotSpeed = 25.0f;
constexpr float kFastShotSpeed = 60.0f;
constexpr float kFlungSpeed = 15.0f;

struct Options {
    std::vector<int> sizes{100, 300, 1000};
    int ticks = 1000;
    bool stacks = false;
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
    static float FrontAt(double t) {
        static const float amp = std::getenv("BENCH_STILL") ? 0.0f : 1.0f;
        return kStrokeMid -
               amp * kStrokeHalf * static_cast<float>(std::cos(2.0 * M_PI * t / kStrokePeriod));
    }
    bool KinematicPose(double time, glm::vec3& p, glm::quat& q) override {
        p = {0.0f, kTableTop + 0.005f + kPusherHeight * 0.5f, FrontAt(time) - kPusherLength * 0.5f};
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

void GameSettings(const Options& o) {
    // What the game's start-up sets, then the bench's choices for the rest.
    Physics::SetGravity({0.0f, -29.43f, 0.0f});
    Physics::SetBounceThreshold(2.0f);
    PhysicsSettings s = PhysicsWorld::Current()->Settings();
    s.sleepThreshold = o.settings.sleepThreshold;
    s.sleepDelay = o.settings.sleepDelay;
    s.solverIterations = o.settings.solverIterations;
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

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) {
        return 0.0;
    }
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(std::ceil(p * v.size())) - 1);
    return v[i];
}

void RunField(const Options& o, int n) {
    Engine engine(Headless(o.seed));
    GameSettings(o);
    Counters counters;
    std::mt19937 rng(o.seed);
    auto uniform = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng);
    };

    // Table, back wall over the pusher, side walls along it, detectors below the edges.
    StaticBox("table", {-kFieldHalfX, kTableTop - 0.5f, -9.0f},
              {kFieldHalfX, kTableTop, kFrontEdge});
    StaticBox("backwall", {-kFieldHalfX - 0.2f, kTableTop + 0.013f + kPusherHeight, kRailZ - 0.2f},
              {kFieldHalfX + 0.2f, 4.0f, kRailZ});
    for (float side : {-1.0f, 1.0f}) {
        const float x0 = side * kFieldHalfX, x1 = side * (kFieldHalfX + 0.2f);
        StaticBox("sidewall", {std::min(x0, x1), kTableTop, -9.0f},
                  {std::max(x0, x1), 4.0f, kOpenSidesFrom});
        GameObject* d =
            StaticBox("hit_side", {std::min(side * 9.0f, side * kFieldHalfX), -2.0f, -9.0f},
                      {std::max(side * 9.0f, side * kFieldHalfX), -1.5f, kFrontEdge});
        d->AddComponent<Detector>()->counters = &counters;
    }
    GameObject* front = StaticBox("hit_ok", {-9.0f, -2.0f, kFrontEdge}, {9.0f, -1.5f, 14.0f});
    auto* fd = front->AddComponent<Detector>();
    fd->front = true;
    fd->counters = &counters;
    // The thin trigger shots fly at, in front of the back wall.
    GameObject* target = StaticBox("target", {-6.0f, 0.6f, -2.52f}, {6.0f, 14.0f, -2.5f}, true);
    Collider* targetCollider = target->GetComponent<BoxCollider>();

    GameObject* pusher = GameObject::Create("pusher");
    pusher->AddComponent<BoxCollider>()->SetSize({2 * kPusherHalfX, kPusherHeight, kPusherLength});
    pusher->AddComponent<CosineStroke>();
    glm::vec3 p;
    glm::quat q;
    pusher->GetComponent<CosineStroke>()->KinematicPose(0.0, p, q);
    pusher->GetTransform().SetPosition(p);
    pusher->AddComponent<RigidBody>()->SetKinematic(true);

    std::vector<GameObject*> coins, pool;
    // One coin per drop stream and tick at most, and only where the drop point is clear (a
    // coin dropped into another one is a bench fault, not a physics one).
    auto spawn = [&](int stream) {
        glm::vec3 at;
        switch (stream) {
            case 0:  // normal queue
                at = {uniform(-3.3f, 3.3f), 5.7f, -1.7f};
                break;
            case 1:  // special queue
                at = {uniform(-3.0f, 3.0f), 7.0f, uniform(0.0f, 4.5f)};
                break;
            default:  // shower
                at = {uniform(-2.0f, 2.0f), 8.5f, uniform(0.0f, 5.0f)};
                break;
        }
        if (!Physics::OverlapSphere(at, kCoinRadius + 0.1f, Physics::kAllLayers,
                                    QueryTriggers::Ignore)
                 .empty()) {
            return;
        }
        GameObject* c;
        if (!pool.empty()) {
            c = pool.back();
            pool.pop_back();
        } else {
            c = MakeCoin(o);
            coins.push_back(c);
        }
        c->GetComponent<CoinProbe>()->touched = false;
        c->GetComponent<CoinProbe>()->settled = false;
        c->GetTransform().SetPosition(at);
        c->GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
        c->SetActive(true);
    };
    auto live = [&]() {
        int count = 0;
        for (GameObject* c : coins) {
            count += c->ActiveSelf();
        }
        return count;
    };
    auto recycle = [&]() {
        pool.clear();
        for (GameObject* c : coins) {
            if (!c->ActiveSelf()) {
                pool.push_back(c);
            }
        }
    };

    std::vector<GameObject*> shots;
    auto fire = [&](bool fast) {
        GameObject* s = nullptr;
        for (GameObject* g : shots) {
            if (!g->ActiveSelf()) {
                s = g;
                break;
            }
        }
        if (!s) {
            s = GameObject::Create("shotheart");
            s->AddComponent<SphereCollider>()->SetRadius(0.3f);
            s->GetComponent<SphereCollider>()->SetTrigger(true);
            s->AddComponent<RigidBody>();
            auto* shot = s->AddComponent<Shot>();
            shot->target = targetCollider;
            shot->counters = &counters;
            s->SetActive(false);
            shots.push_back(s);
        }
        const glm::vec3 start{uniform(-3.0f, 3.0f), 1.327f, 10.897f};
        const glm::vec3 aim{uniform(-3.0f, 3.0f), 7.478f, kRailZ};
        auto* shot = s->GetComponent<Shot>();
        shot->fast = fast;
        shot->firedAt = Time::GameTime();
        s->GetTransform().SetPosition(start);
        s->SetActive(true);
        s->GetComponent<RigidBody>()->SetVelocity(glm::normalize(aim - start) *
                                                  (fast ? kFastShotSpeed : kShotSpeed));
        (fast ? counters.fastFired : counters.shotsFired)++;
    };
    auto retireShots = [&]() {
        for (GameObject* s : shots) {
            if (s->ActiveSelf() && Time::GameTime() - s->GetComponent<Shot>()->firedAt > 2.0) {
                s->SetActive(false);  // never reached the target: a miss
            }
        }
    };

    // Fill up: one coin per tick until N are live, then let the field settle.
    int tick = 0;
    const int fillLimit = n * 4 + 2000;
    int settle = 0;
    while (settle < 250 && tick < fillLimit) {
        recycle();
        if (live() < n) {
            for (int stream = 0; stream < 3 && live() < n; ++stream) {
                spawn(stream);
            }
        } else {
            ++settle;
        }
        engine.Frame(0.02f);
        ++tick;
    }

    counters = {};
    std::vector<double> ms;
    std::set<GameObject*> below, inside, flung;
    double awakeSum = 0.0, manifoldSum = 0.0, touchingSum = 0.0;
    for (int t = 0; t < o.ticks; ++t) {
        recycle();
        for (int stream = 0; stream < 3 && live() < n; ++stream) {
            spawn(stream);
        }
        if (t % 10 == 0 && t + 120 < o.ticks) {
            fire(t % 20 == 10);  // a shot every 0.2 s, every other one fast
        }
        retireShots();
        const auto t0 = std::chrono::steady_clock::now();
        engine.Frame(0.02f);
        const auto t1 = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        const auto& stats = PhysicsWorld::Current()->LastStepStats();
        awakeSum += stats.awakeBodies;
        manifoldSum += stats.manifolds;
        touchingSum += stats.touching;

        const glm::vec3 pusherPos = pusher->GetTransform().Position();
        if (std::getenv("BENCH_PHASE") && t % 25 == 0) {
            int still = 0, slow = 0, onTable = 0, relFast = 0;
            for (GameObject* c : coins) {
                if (!c->ActiveSelf())
                    continue;
                const glm::vec3 cp = c->GetTransform().Position();
                if (cp.z < pusherPos.z + kPusherLength * 0.5f + 0.5f || cp.y < 0.0f)
                    continue;
                ++onTable;
                const float v = glm::length(c->GetComponent<RigidBody>()->Velocity());
                still += v < 0.05f;
                slow += v < 0.2f;
                relFast += v > 1.0f;
            }
            std::printf("t=%d pusher_vz=%.2f table_coins=%d v<0.05:%d v<0.2:%d v>1:%d\n", t,
                        pusher->GetComponent<RigidBody>()->Velocity().z, onTable, still, slow,
                        relFast);
        }
        for (GameObject* c : coins) {
            if (!c->ActiveSelf()) {
                continue;
            }
            const glm::vec3 cp = c->GetTransform().Position();
            // Wholly over the table (a coin tipping over an edge may dip its centre).
            if (std::abs(cp.x) < kFieldHalfX - kCoinRadius && cp.z > kRailZ &&
                cp.z < kFrontEdge - kCoinRadius && cp.y < kTableTop) {
                if (std::getenv("BENCH_DEBUG") && !below.count(c)) {
                    std::printf("below t=%d p=(%.2f %.3f %.2f) pusher_front=%.2f\n", t, cp.x, cp.y,
                                cp.z, pusherPos.z + kPusherLength * 0.5f);
                }
                below.insert(c);
            }
            const glm::vec3 d = cp - pusherPos;
            if (std::abs(d.x) < kPusherHalfX - 0.05f &&
                std::abs(d.y) < kPusherHeight * 0.5f - 0.05f &&
                std::abs(d.z) < kPusherLength * 0.5f - 0.05f) {
                if (std::getenv("BENCH_DEBUG") && !inside.count(c)) {
                    std::printf("inside t=%d p=(%.2f %.3f %.2f) pusher_front=%.2f\n", t, cp.x, cp.y,
                                cp.z, pusherPos.z + kPusherLength * 0.5f);
                }
                inside.insert(c);
            }
            auto* probe = c->GetComponent<CoinProbe>();
            const float speed = glm::length(c->GetComponent<RigidBody>()->Velocity());
            if (probe->settled && speed > kFlungSpeed) {
                if (std::getenv("BENCH_DEBUG") && !flung.count(c)) {
                    const glm::vec3 v = c->GetComponent<RigidBody>()->Velocity();
                    std::printf("flung t=%d p=(%.2f %.2f %.2f) v=(%.2f %.2f %.2f)\n", t, cp.x, cp.y,
                                cp.z, v.x, v.y, v.z);
                }
                flung.insert(c);
            }
            // Below 3 units: a coin up where they are dropped is still falling.
            probe->settled = probe->settled || (probe->touched && speed < 3.0f && cp.y < 3.0f);
        }
    }
    int asleep = 0;
    int slow[4] = {0, 0, 0, 0};
    for (GameObject* c : coins) {
        asleep += c->ActiveSelf() && c->GetComponent<RigidBody>()->IsSleeping();
        if (c->ActiveSelf() && std::getenv("BENCH_DEBUG")) {
            const float v = glm::length(c->GetComponent<RigidBody>()->Velocity());
            const float w = glm::length(c->GetComponent<RigidBody>()->AngularVelocity());
            slow[0] += v < 0.1f;
            slow[1] += v < 1.0f;
            slow[2] += w < 1.0f;
            slow[3] += w < 4.0f;
        }
    }
    if (std::getenv("BENCH_DEBUG")) {
        std::printf("v<0.1: %d v<1: %d w<1: %d w<4: %d\n", slow[0], slow[1], slow[2], slow[3]);
    }
    double sum = 0.0;
    for (double v : ms) {
        sum += v;
    }
    std::printf(
        "N=%d mean_ms=%.2f p99_ms=%.2f asleep=%d below_table=%zu in_pusher=%zu flung=%zu "
        "missed_shots=%d missed_fast_shots=%d max_ms=%.2f awake_mean=%.0f manifolds_mean=%.0f "
        "touching_mean=%.0f "
        "live=%d fell_front=%d fell_side=%d ticks=%d\n",
        n, sum / ms.size(), Percentile(ms, 0.99), asleep, below.size(), inside.size(), flung.size(),
        counters.shotsFired - counters.shotsHit, counters.fastFired - counters.fastHit,
        *std::max_element(ms.begin(), ms.end()), awakeSum / o.ticks, manifoldSum / o.ticks,
        touchingSum / o.ticks, live(), counters.fellFront, counters.fellSide, o.ticks);
    std::fflush(stdout);
}

// Five-coin stacks laid on a table that nothing moves: they must stand and fall asleep.
void RunStacks(const Options& o) {
    Engine engine(Headless(o.seed));
    GameSettings(o);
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
    int firstAllAsleep = -1;
    std::vector<double> ms;
    for (int t = 0; t < ticks; ++t) {
        const auto t0 = std::chrono::steady_clock::now();
        engine.Frame(0.02f);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count());
        bool all = true;
        for (GameObject* c : coins) {
            all = all && c->GetComponent<RigidBody>()->IsSleeping();
        }
        if (all && firstAllAsleep < 0) {
            firstAllAsleep = t;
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
        "stacks=10x5 seconds=%d max_drift_mm=%.2f max_sink_mm=%.2f max_tilt_deg=%.2f toppled=%d "
        "asleep=%d all_asleep_after_s=%.2f mean_ms=%.3f\n",
        ticks / 50, drift * 1000.0f, sink * 1000.0f, tilt, toppled, asleep,
        firstAllAsleep < 0 ? -1.0 : (firstAllAsleep + 1) * 0.02, [&] {
            double s = 0;
            for (double v : ms)
                s += v;
            return s / ms.size();
        }());
    std::fflush(stdout);
}

bool ParseArgs(int argc, char** argv, Options& o) {
    bool sized = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--stacks") {
            o.stacks = true;
            continue;
        }
        if (!(v = next())) {
            std::fprintf(stderr, "%s needs a value\n", a.c_str());
            return false;
        }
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
    // The game's start-up values; the rest are the world's defaults, chosen by this bench.
    o.settings.sleepThreshold = 1.0f;
    o.settings.solverIterations = 6;
    if (!ParseArgs(argc, argv, o)) {
        return 2;
    }
    std::printf("settings substeps=%d iterations=%d margin=%.3f sleep=%.2f sleep_delay=%.2f\n",
                o.settings.substeps, o.settings.solverIterations, o.margin,
                o.settings.sleepThreshold, o.settings.sleepDelay);
    if (o.stacks) {
        RunStacks(o);
        return 0;
    }
    for (int n : o.sizes) {
        RunField(o, n);
    }
    return 0;
}
