#pragma once
// Bullet shapes made from descriptions and shared between colliders of equal size (a thousand
// coins use one cylinder). A shape lives while a collider holds it. Physics sources only.
#include <map>
#include <memory>
#include <tuple>

#include "platform/physics/BulletMath.h"
#include "platform/physics/ShapeDesc.h"

namespace engine::physics_detail {

class ShapeCache {
public:
    std::shared_ptr<btCollisionShape> Get(const ShapeDesc& desc);

private:
    using Key = std::tuple<int, float, float, float, float, float, int, float, int>;
    std::map<Key, std::weak_ptr<btCollisionShape>> m_Shapes;
    size_t m_PruneAt = 64;
};

// A degenerate size (zero, negative, not finite) would break Bullet; sizes are kept above this.
inline constexpr float kMinShapeSize = 1e-4f;

}  // namespace engine::physics_detail
