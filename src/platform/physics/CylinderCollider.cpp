/*
 * Holds a cylinder's radius, height, axis and margin and turns them into a ShapeDesc; the setters
 * call ShapeChanged only when a value really differs.
 */
#include "platform/physics/CylinderCollider.h"

#include <cstdio>

#include "platform/core/ComponentFactory.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CylinderCollider);

void CylinderCollider::SetRadius(float radius) {
    if (radius != m_Radius) {
        m_Radius = radius;
        ShapeChanged();
    }
}

void CylinderCollider::SetHeight(float height) {
    if (height != m_Height) {
        m_Height = height;
        ShapeChanged();
    }
}

void CylinderCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        std::fprintf(stderr, "physics: cylinder direction %d refused (0, 1 or 2)\n", axis);
        return;
    }
    if (axis != m_Direction) {
        m_Direction = axis;
        ShapeChanged();
    }
}

void CylinderCollider::SetMargin(float margin) {
    if (margin != m_Margin) {
        m_Margin = margin;
        ShapeChanged();
    }
}

ShapeDesc CylinderCollider::Describe(const glm::vec3& lossyScale) const {
    const glm::vec3 s = glm::abs(lossyScale);
    // Fields hands m_Direction to the visitor without SetDirection's range check, so a bad axis
    // falls back to y here instead of indexing outside the vector.
    const int axis = m_Direction >= 0 && m_Direction <= 2 ? m_Direction : 1;
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Cylinder;
    d.axis = axis;
    // The radius fills all three axes, then half the height replaces the one along the axis:
    // radius 0.5, height 0.2, axis 1 and scale (2, 1, 2) give (1, 0.1, 1).
    glm::vec3 half(std::abs(m_Radius));
    half[axis] = 0.5f * std::abs(m_Height);
    d.halfExtents = half * s;
    // A negative margin selects the default; zero is kept.
    d.margin = m_Margin >= 0.0f ? m_Margin : kDefaultMargin;
    return d;
}

void CylinderCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v.Field("radius", m_Radius);
    v.Field("height", m_Height);
    v.Field("direction", m_Direction);
    v.Field("margin", m_Margin);
}

}  // namespace engine
