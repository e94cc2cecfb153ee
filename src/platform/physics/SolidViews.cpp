/*
 * Keeps one description per collision object, indexed by its place in the world's array and
 * stamped with the pass that made it. NextPass outdates them all by moving the stamp on, and Make
 * rebuilds a view on request.
 */
#include "platform/physics/SolidViews.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace engine::physics_detail {

void SolidViews::NextPass() {
    if (++m_Stamp == 0) {  // wrapped: no view may look current
        for (View& v : m_Views) {
            v.stamp = 0;
        }
        m_Stamp = 1;
    }
}

const SolidViews::View* SolidViews::Make(const btCollisionObject& o) {
    const int index = o.getWorldArrayIndex();
    if (index < 0) {
        return nullptr;
    }
    const auto i = static_cast<size_t>(index);
    if (i >= m_Views.size()) {
        // Growing may move the storage, so the raw pointer and count are renewed, and view
        // pointers handed out earlier may dangle.
        m_Views.resize(i + 64);
        m_Data = m_Views.data();
        m_Count = static_cast<uint32_t>(m_Views.size());
    }
    View& v = m_Data[i];
    v.solid = DescribeSolid(*o.getCollisionShape(), o.getWorldTransform());
    v.sphere = v.solid.cylinder ? SolidSphereRadius(v.solid) : btScalar(0);
    v.stamp = m_Stamp;
    return &v;
}

}  // namespace engine::physics_detail
