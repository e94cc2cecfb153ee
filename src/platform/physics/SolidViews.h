#pragma once
// The coin pair work's description of each body (CoinContacts.h's Solid and a coin's bounding
// sphere), made once per body per pass over the pairs instead of once per pair: a coin of a
// pile sits in a dozen pairs. Poses and shapes do not change while the pairs are dispatched;
// each pass starts a new stamp. Physics sources only.
#include <cstdint>
#include <vector>

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include "platform/physics/CoinContacts.h"

namespace engine::physics_detail {

class SolidViews {
public:
    struct View {
        Solid solid;
        btScalar sphere = 0;  // a coin's bounding sphere radius (0 for a box)
        uint32_t stamp = 0;
    };

    // Before each pass over the pairs: every view made before is out of date.
    void NextPass();
    // The view of o (a box or a cylinder) at its own pose, made on first use in a pass;
    // nullptr for an object outside the world's array.
    [[gnu::always_inline]] const View* Get(const btCollisionObject& o) {
        // A negative index wraps past m_Count.
        const auto i = static_cast<uint32_t>(o.getWorldArrayIndex());
        if (i < m_Count && m_Data[i].stamp == m_Stamp) {
            return &m_Data[i];
        }
        return Make(o);
    }

private:
    const View* Make(const btCollisionObject& o);

    std::vector<View> m_Views;
    View* m_Data = nullptr;  // m_Views' storage and size, read without the vector's arithmetic
    uint32_t m_Count = 0;
    uint32_t m_Stamp = 1;
};

}  // namespace engine::physics_detail
