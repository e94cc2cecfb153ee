/*
 * Turns Bullet's contact manifolds and swept hits into one enter event per newly touching pair of
 * colliders, and later hands those events to the behaviours on both sides. A tick runs BeginTick,
 * then CollectSubstep and AddSweepHit as needed, then EndTick. Pairs gather in m_Current, which
 * EndTick makes m_Previous; a pair found in either raises no new event. Events wait in m_Events,
 * with their keys in m_EventKeys, until Deliver, so they can outlast the tick that made them.
 */
#include "platform/physics/ContactTracker.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collision.h"
#include "platform/physics/WorldImpl.h"

namespace engine::physics_detail {
namespace {

// The lower instance id goes first, so both argument orders give one key: ids 7 and 3 give a key
// starting 3, 7 and set swapped. A changed generation makes a different key, so the pair then
// counts as new.
PairKey MakeKey(const Collider& a, const Collider& b, bool& swapped) {
    swapped = b.InstanceId() < a.InstanceId();
    const Collider& lo = swapped ? b : a;
    const Collider& hi = swapped ? a : b;
    return {lo.InstanceId(), hi.InstanceId(), Access::State(lo).generation,
            Access::State(hi).generation};
}

glm::vec3 VelocityOf(const Collider& c) {
    const RigidBody* body = Access::State(c).body;
    if (!body) {
        return glm::vec3(0.0f);
    }
    const auto& st = Access::State(*body);
    // Only a body that Bullet moves itself has its preStepVelocity used; a kinematic one, or one
    // with no Bullet body, answers through Velocity().
    return st.body && !st.body->isKinematicObject() ? ToGlm(st.preStepVelocity) : body->Velocity();
}

// The objects whose behaviours hear about a collider's contacts: its own, and its body's
// when the collider sits on a child.
int Receivers(Collider& c, GameObject* out[2]) {
    int n = 0;
    out[n++] = c.GetGameObject();
    // Comparing with out[0] keeps an object that holds both collider and body from being called
    // twice.
    if (RigidBody* body = Access::State(c).body; body && body->GetGameObject() != out[0]) {
        out[n++] = body->GetGameObject();
    }
    return n;
}

template <class F>
void ForEachBehaviour(GameObject* g, F&& call) {
    // Index loop and fresh reads: a callback may add components or switch the object off.
    for (size_t i = 0; i < g->ComponentCount() && g->ActiveInHierarchy(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(g->ComponentAt(i));
        if (b && !b->IsDestroyed()) {
            call(*b);
        }
    }
}

}  // namespace

void ContactTracker::BeginTick() {
    m_Current.Clear();
    // Wraps to 1, not 0: a new manifold's companion id is 0 and would otherwise pass for one
    // already marked this tick.
    m_Tick = m_Tick == std::numeric_limits<int>::max() ? 1 : m_Tick + 1;
}

bool ContactTracker::HasPendingEvent(const PairKey& key) const {
    return m_EventKeys.Contains(key);
}

void ContactTracker::AddEvent(Event&& e) {
    m_EventKeys.Insert(e.key);
    m_Events.push_back(std::move(e));
}

void ContactTracker::CollectSubstep(WorldImpl& world) {
    btCollisionDispatcher& dispatcher = world.dispatcher;
    const int count = dispatcher.getNumManifolds();
    int touching = 0;
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) {
            continue;
        }
        // Counted before any distance test, so manifolds whose points are all still apart are
        // included.
        ++touching;
        // A manifold marked this tick holds one pair, already in this tick's set. Bullet's
        // own pipeline leaves the companion ids alone (a new manifold starts at 0).
        if (m->m_companionIdA == m_Tick) {
            continue;
        }
        // Points of one manifold may belong to different colliders of a compound body: handle
        // each run of points with the same pair of children.
        int start = 0;
        // Child pairs (0,0), (0,0), (0,1) give the runs [0,2) and [2,3).
        while (start < points) {
            const btManifoldPoint& first = m->getContactPoint(start);
            int end = start + 1;
            while (end < points && m->getContactPoint(end).m_index0 == first.m_index0 &&
                   m->getContactPoint(end).m_index1 == first.m_index1) {
                ++end;
            }
            Collider* c0 = world.ColliderOf(m->getBody0(), first.m_index0);
            Collider* c1 = world.ColliderOf(m->getBody1(), first.m_index1);
            // The mark needs a single run over the whole manifold and no compound shape, since a
            // compound's manifold may gain points of another child pair in a later substep. When
            // Touch returns false the manifold stays unmarked, so its distances are tested again
            // next substep.
            if (c0 && c1 && c0 != c1 && Touch(*c0, *c1, *m, start, end) && start == 0 &&
                end == points && !m->getBody0()->getCollisionShape()->isCompound() &&
                !m->getBody1()->getCollisionShape()->isCompound()) {
                m->m_companionIdA = m_Tick;
            }
            start = end;
        }
    }
    m_Touching = touching;
}

bool ContactTracker::Touch(Collider& c0, Collider& c1, const btPersistentManifold& m, int begin,
                           int end) {
    bool swapped = false;
    const PairKey key = MakeKey(c0, c1, swapped);
    // Touching at the end of the previous tick: no event, whatever this tick saw before.
    if (m_Previous.Contains(key)) {
        // No distance test here: a pair from the last tick stays in touch while its manifold has
        // any point, so hovering around kTouchDistance does not raise repeated events.
        m_Current.Insert(key);
        return true;
    }
    // Touching in an earlier substep of this tick: counted, and its event (if new) is out.
    if (m_Current.Contains(key)) {
        return true;
    }
    bool touching = false;
    for (int p = begin; p < end && !touching; ++p) {
        touching = m.getContactPoint(p).getDistance() <= kTouchDistance;
    }
    if (!touching) {
        return false;
    }
    m_Current.Insert(key);
    // An undelivered event from an earlier tick still stands for this pair: touching, parting and
    // touching again before Deliver gives one event.
    if (HasPendingEvent(key)) {
        return true;
    }
    Event e;
    e.key = key;
    e.a = swapped ? &c1 : &c0;
    e.b = swapped ? &c0 : &c1;
    e.trigger = c0.IsTrigger() || c1.IsTrigger();
    for (int p = begin; p < end; ++p) {
        const btManifoldPoint& cp = m.getContactPoint(p);
        // Bullet's normal is on body 1, pointing toward body 0.
        const glm::vec3 n = ToGlm(cp.m_normalWorldOnB);
        // The stored normal points toward e.a. With normal (0,1,0) and c1 holding the lower id,
        // e.a is c1 and (0,-1,0) is stored.
        e.points.push_back({ToGlm((cp.m_positionWorldOnA + cp.m_positionWorldOnB) * 0.5f),
                            swapped ? -n : n, cp.getDistance()});
    }
    // Taken now because delivery comes later, when the velocities may have changed.
    e.velocityA = VelocityOf(*e.a.Get());
    e.velocityB = VelocityOf(*e.b.Get());
    AddEvent(std::move(e));
    return true;
}

void ContactTracker::AddSweepHit(Collider& mover, Collider& other, const glm::vec3& point,
                                 const glm::vec3& normalTowardMover) {
    bool swapped = false;
    const PairKey key = MakeKey(mover, other, swapped);
    // Insert comes first so that a pair already known from the last tick is still carried into
    // this tick's set.
    if (!m_Current.Insert(key) || m_Previous.Contains(key) || HasPendingEvent(key)) {
        return;
    }
    Event e;
    e.key = key;
    e.a = swapped ? &other : &mover;
    e.b = swapped ? &mover : &other;
    e.trigger = mover.IsTrigger() || other.IsTrigger();
    e.points.push_back({point, swapped ? -normalTowardMover : normalTowardMover, 0.0f});
    e.velocityA = VelocityOf(*e.a.Get());
    e.velocityB = VelocityOf(*e.b.Get());
    AddEvent(std::move(e));
}

int ContactTracker::EndTick() {
    std::swap(m_Previous, m_Current);
    m_Current.Clear();
    // Key order makes delivery independent of the order of Bullet's manifolds. Pending keys are
    // unique, so no ties arise. The returned count includes events left from earlier ticks.
    std::sort(m_Events.begin(), m_Events.end(),
              [](const Event& x, const Event& y) { return x.key < y.key; });
    return static_cast<int>(m_Events.size());
}

void ContactTracker::Deliver() {
    // The list is moved aside and the keys cleared before any callback runs, so events added or
    // cleared by a callback do not disturb this loop.
    m_Delivering.swap(m_Events);
    m_Events.clear();
    m_EventKeys.Clear();
    for (const Event& e : m_Delivering) {
        for (int side = 0; side < 2; ++side) {
            // Read again for each side, as the first side's callbacks have run by the second; a
            // null collider ends the event.
            Collider* self = (side == 0 ? e.a : e.b).Get();
            Collider* other = (side == 0 ? e.b : e.a).Get();
            if (!self || !other) {
                break;
            }
            GameObject* receivers[2];
            const int n = Receivers(*self, receivers);
            if (e.trigger) {
                for (int r = 0; r < n; ++r) {
                    ForEachBehaviour(receivers[r], [&](Behaviour& b) { b.OnTriggerEnter(*other); });
                }
                continue;
            }
            Collision collision;
            collision.collider = other;
            collision.gameObject = other->GetGameObject();
            collision.rigidbody = Access::State(*other).body;
            // Each side sees the normal pointing toward itself: (0,1,0) for e.a becomes (0,-1,0)
            // for e.b.
            const float sign = side == 0 ? 1.0f : -1.0f;
            for (const RawPoint& p : e.points) {
                collision.contacts.push_back(
                    {p.point, p.normalTowardA * sign, p.distance, self, other});
            }
            // Smallest separation first: 0.01, -0.05, -0.02 becomes -0.05, -0.02, 0.01. Equal ones
            // keep their order.
            std::stable_sort(collision.contacts.begin(), collision.contacts.end(),
                             [](const ContactPoint& x, const ContactPoint& y) {
                                 return x.separation < y.separation;
                             });
            // Own velocity minus the other's: speeds 3 and -1 along an axis give 4 to e.a and -4
            // to e.b.
            collision.relativeVelocity =
                side == 0 ? e.velocityA - e.velocityB : e.velocityB - e.velocityA;
            for (int r = 0; r < n; ++r) {
                ForEachBehaviour(receivers[r],
                                 [&](Behaviour& b) { b.OnCollisionEnter(collision); });
            }
        }
    }
    m_Delivering.clear();
}

// Pairs still touching afterwards count as new. m_Tick is kept, so that old marks on manifolds do
// not match a restarted count.
void ContactTracker::Clear() {
    m_Previous.Clear();
    m_Current.Clear();
    m_Events.clear();
    m_EventKeys.Clear();
}

}  // namespace engine::physics_detail
