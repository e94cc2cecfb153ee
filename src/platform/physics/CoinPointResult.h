#pragma once
// Bullet's btManifoldResult::addContactPoint for the points CoinContacts.h works out, the same
// steps (so the same manifold to the bit) compiled with the pair work instead of called in the
// library: the point's cache entry found in line, and the combined friction and restitution
// (pure functions of the two bodies) asked once for all of a test's points, not for each.
// Only for a result the near callback made (no compound child's part ids) on bodies without
// custom material, anchor or stiffness flags, with no contact-added or -started callback;
// anything else goes to the library's. Physics sources only.
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

namespace engine::physics_detail {

class CoinPointResult : public btDiscreteCollisionDetectorInterface::Result {
public:
    // `out` holds its manifold already.
    explicit CoinPointResult(btManifoldResult& out);

    void setShapeIdentifiersA(int partId0, int index0) override {
        m_Out.setShapeIdentifiersA(partId0, index0);
    }
    void setShapeIdentifiersB(int partId1, int index1) override {
        m_Out.setShapeIdentifiersB(partId1, index1);
    }
    void addContactPoint(const btVector3& normalOnBInWorld, const btVector3& pointInWorld,
                         btScalar depth) override;

private:
    btManifoldResult& m_Out;
    bool m_Direct;            // the bodies and callbacks allow the steps here
    bool m_Combined = false;  // the combined coefficients below are known
    btScalar m_Friction = 0, m_Restitution = 0, m_Rolling = 0, m_Spinning = 0;
};

}  // namespace engine::physics_detail
