#pragma once
// Bullet's sweep-and-prune broadphase over the game's world. Bullet's default (two bounding-
// volume trees) finds every pair of a body again whenever the body leaves its padded bounds,
// which in a pile moving everywhere is most bodies every few steps; sweep and prune only
// touches the pairs whose overlap begins or ends. Pusher bench, 1000 coins: 0.90 of the time
// a tick, 300 coins 0.98. Rays and box queries go through the tree Bullet keeps beside it
// (rebalancing that tree a little every step, as Bullet's own tree broadphase does, cost a
// fifth of a 1000-coin tick). Physics sources only.
#include <BulletCollision/BroadphaseCollision/btAxisSweep3.h>

namespace engine::physics_detail {

class FieldBroadphase : public btAxisSweep3 {
public:
    // Bounds are quantised to 16 bits (4 mm across this box); anything outside is clamped to
    // its faces, which costs pairs, not contacts. The scene parks its stock up to 104 units out.
    static constexpr btScalar kHalfWidth = 128;
    static constexpr btScalar kBottom = -64, kTop = 64;
    // Objects the world can hold (Bullet's handles are 16 bits).
    static constexpr int kCapacity = 16384;

    FieldBroadphase()
        : btAxisSweep3(btVector3(-kHalfWidth, kBottom, -kHalfWidth),
                       btVector3(kHalfWidth, kTop, kHalfWidth), kCapacity) {}

    // A new proxy remembers the bounds its edges were made from (Bullet leaves whatever the
    // handle's last owner had), so that setAabb can tell an unchanged box.
    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                   int shapeType, void* userPtr, int collisionFilterGroup,
                                   int collisionFilterMask, btDispatcher* dispatcher) override {
        btBroadphaseProxy* proxy =
            btAxisSweep3::createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup,
                                      collisionFilterMask, dispatcher);
        proxy->m_aabbMin = aabbMin;
        proxy->m_aabbMax = aabbMax;
        return proxy;
    }

    // Bullet updates the bounds of every awake object every step: the statics, the triggers
    // riding sleeping bodies and resting bodies give it the box it already has, and moving the
    // same box again changes neither the sweep's edges nor the ray tree's leaf.
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override {
        if (Same(proxy->m_aabbMin, aabbMin) && Same(proxy->m_aabbMax, aabbMax)) {
            return;
        }
        // btAxisSweep3Internal::setAabb, with the ray tree's part in line below.
        Handle* handle = static_cast<Handle*>(proxy);
        handle->m_aabbMin = aabbMin;
        handle->m_aabbMax = aabbMax;
        updateHandle(static_cast<unsigned short>(handle->m_uniqueId), aabbMin, aabbMax, dispatcher);
        if (m_raycastAccelerator) {
            RayTreeSetAabb(*m_raycastAccelerator, handle->m_dbvtProxy, aabbMin, aabbMax,
                           dispatcher);
        }
    }

    // btDbvtBroadphase::setAabb as the ray tree sees it every step: a box still inside its
    // padded leaf changes only the proxy's box and its place in the stage list (Bullet's steps
    // one for one); anything else goes through Bullet.
    static void RayTreeSetAabb(btDbvtBroadphase& tree, btBroadphaseProxy* absProxy,
                               const btVector3& aabbMin, const btVector3& aabbMax,
                               btDispatcher* dispatcher) {
        auto* proxy = static_cast<btDbvtProxy*>(absProxy);
        const btDbvtVolume box = btDbvtVolume::FromMM(aabbMin, aabbMax);
        if (proxy->stage == btDbvtBroadphase::STAGECOUNT || !Intersect(proxy->leaf->volume, box) ||
            !proxy->leaf->volume.Contain(box)) {
            tree.setAabb(absProxy, aabbMin, aabbMax, dispatcher);
            return;
        }
        ++tree.m_updates_call;
        btDbvtProxy*& from = tree.m_stageRoots[proxy->stage];
        if (proxy->links[0]) {
            proxy->links[0]->links[1] = proxy->links[1];
        } else {
            from = proxy->links[1];
        }
        if (proxy->links[1]) {
            proxy->links[1]->links[0] = proxy->links[0];
        }
        proxy->m_aabbMin = aabbMin;
        proxy->m_aabbMax = aabbMax;
        proxy->stage = tree.m_stageCurrent;
        btDbvtProxy*& to = tree.m_stageRoots[tree.m_stageCurrent];
        proxy->links[0] = nullptr;
        proxy->links[1] = to;
        if (to) {
            to->links[0] = proxy;
        }
        to = proxy;
    }

private:
    static bool Same(const btVector3& a, const btVector3& b) {
        return a.x() == b.x() && a.y() == b.y() && a.z() == b.z();
    }
};

}  // namespace engine::physics_detail
