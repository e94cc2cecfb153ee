#pragma once
// Finds the contacts that began in a tick and delivers them. After every substep it reads
// Bullet's manifolds (and the fast-body sweep hits); a pair of colliders that touches now and
// did not touch at the end of the previous tick is an "enter", recorded with the contact
// points of the substep it first touched in. Events go out after the tick, sorted by the two
// colliders' instance ids. Physics sources only.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PairSet.h"

namespace engine {
class Collider;
}

namespace engine::physics_detail {

struct WorldImpl;

class ContactTracker {
public:
    // A new pair counts as touching once its shapes are this close (Bullet keeps points a
    // little apart too); a pair that touched stays touching while Bullet keeps any point.
    static constexpr float kTouchDistance = 0.002f;

    void BeginTick();
    void CollectSubstep(WorldImpl& world);
    // A fast body's sweep met `other` during the coming substep.
    void AddSweepHit(Collider& mover, Collider& other, const glm::vec3& point,
                     const glm::vec3& normalTowardMover);
    // Manifolds with contact points at the last CollectSubstep.
    int Touching() const { return m_Touching; }
    // Ends the tick: returns how many events are waiting.
    int EndTick();
    // Calls the behaviours. Safe against callbacks that deactivate, destroy or move anything.
    void Deliver();
    // Forget everything (world shutdown).
    void Clear();

private:
    struct RawPoint {
        glm::vec3 point;
        glm::vec3 normalTowardA;
        float distance;
    };
    struct Event {
        PairKey key;
        Handle<Collider> a, b;
        bool trigger = false;
        std::vector<RawPoint> points;
        glm::vec3 velocityA{0.0f}, velocityB{0.0f};
    };

    // Constant time, so a field of many thousand coins landing at once never stalls.
    bool HasPendingEvent(const PairKey& key) const;
    void AddEvent(Event&& e);
    // Whether the pair is in this tick's set now.
    bool Touch(Collider& c0, Collider& c1, const btPersistentManifold& m, int begin, int end);

    int m_Tick = 0;  // marks the manifolds whose pair is in m_Current
    int m_Touching = 0;
    PairSet m_Previous;  // touching at the end of the previous tick
    PairSet m_Current;
    std::vector<Event> m_Events;
    PairSet m_EventKeys;  // the keys of m_Events
    std::vector<Event> m_Delivering;
};

}  // namespace engine::physics_detail
