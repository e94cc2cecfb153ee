/*
 * Turns radius, height and direction into a scaled capsule description; the setters call
 * ShapeChanged() only when a value really differs.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/ComponentFactory.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CapsuleCollider);

void CapsuleCollider::SetRadius(float radius) {
    if (radius != m_Radius) {
        m_Radius = radius;
        ShapeChanged();
    }
}

void CapsuleCollider::SetHeight(float height) {
    if (height != m_Height) {
        m_Height = height;
        ShapeChanged();
    }
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        std::fprintf(stderr, "physics: capsule direction %d refused (0, 1 or 2)\n", axis);
        return;
    }
    if (axis != m_Direction) {
        m_Direction = axis;
        ShapeChanged();
    }
}

ShapeDesc CapsuleCollider::Describe(const glm::vec3& lossyScale) const {
    const glm::vec3 s = glm::abs(lossyScale);
    // Fields() hands m_Direction to the visitor without SetDirection's range check, so a value
    // outside 0 to 2 falls back to y here and never indexes past the scale.
    const int axis = m_Direction >= 0 && m_Direction <= 2 ? m_Direction : 1;
    const float along = s[axis];
    // The larger cross scale keeps the section round. With the default sizes and scale (2, 3, 4),
    // the radius is 0.5 * 4 = 2 and the half height 3 - 2 = 1, caps excluded.
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Capsule;
    d.axis = axis;
    d.radius = std::abs(m_Radius) * across;
    // A capsule shorter than its two caps is a sphere.
    d.halfHeight = std::max(0.0f, 0.5f * std::abs(m_Height) * along - d.radius);
    return d;
}

void CapsuleCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v.Field("radius", m_Radius);
    v.Field("height", m_Height);
    v.Field("direction", m_Direction);
}

}  // namespace engine
