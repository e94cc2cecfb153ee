/*
 * Describes a box to the physics as scaled half extents and reports size changes through
 * ShapeChanged().
 */
#include "platform/physics/BoxCollider.h"

#include "platform/core/ComponentFactory.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(BoxCollider);

void BoxCollider::SetSize(const glm::vec3& size) {
    if (size != m_Size) {
        m_Size = size;
        ShapeChanged();
    }
}

ShapeDesc BoxCollider::Describe(const glm::vec3& lossyScale) const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Box;
    // The absolute value keeps a mirrored scale valid: size 2 at scale -3 gives 3.
    d.halfExtents = glm::abs(m_Size * lossyScale) * 0.5f;
    return d;
}

void BoxCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v.Field("size", m_Size);
}

}  // namespace engine
