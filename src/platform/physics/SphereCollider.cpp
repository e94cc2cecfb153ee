/*
 * Turns a local radius and the object's scale into a sphere description, and reports a shape
 * change only when the radius really differs.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>

#include "platform/core/ComponentFactory.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SphereCollider);

void SphereCollider::SetRadius(float radius) {
    if (radius != m_Radius) {
        m_Radius = radius;
        ShapeChanged();
    }
}

ShapeDesc SphereCollider::Describe(const glm::vec3& lossyScale) const {
    const glm::vec3 s = glm::abs(lossyScale);
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Sphere;
    // Signs are dropped: radius 0.5 under scale (1, -3, 2) gives 1.5.
    d.radius = std::abs(m_Radius) * std::max({s.x, s.y, s.z});
    return d;
}

void SphereCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v.Field("radius", m_Radius);
}

}  // namespace engine
