/*
 * Keeps a collider component and the physics world in step. Being enabled adds it to the current
 * world and being disabled or destroyed removes it, while edits in between only mark it for the
 * world to update. Whether it is in a world is read from the world pointer in its state.
 */
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/physics/WorldImpl.h"

namespace engine {

using physics_detail::Access;
using physics_detail::ColliderState;

Collider::Collider() : m_State(std::make_unique<ColliderState>()) {}

// The copy gets a fresh state, so it starts outside any world even when the source is in one.
Collider::Collider(const Collider& other)
    : Component(other),
      m_Center(other.m_Center),
      m_IsTrigger(other.m_IsTrigger),
      m_Enabled(other.m_Enabled),
      m_MaterialName(other.m_MaterialName),
      m_ResolvedName(other.m_ResolvedName),
      m_Material(other.m_Material),
      m_State(std::make_unique<ColliderState>()) {}

Collider::~Collider() {
    Unregister();
}

void Collider::SetCenter(const glm::vec3& center) {
    if (center != m_Center) {
        m_Center = center;
        ShapeChanged();
    }
}

void Collider::SetTrigger(bool trigger) {
    if (trigger != m_IsTrigger) {
        m_IsTrigger = trigger;
        ShapeChanged();
    }
}

void Collider::SetEnabled(bool enabled) {
    if (enabled == m_Enabled) {
        return;
    }
    // Enabling on an inactive or not yet awake object only records the flag; OnEnable reads it
    // later.
    m_Enabled = enabled;
    if (enabled && GetGameObject() && GetGameObject()->ActiveInHierarchy() && IsAwake()) {
        Register();
    } else if (!enabled) {
        Unregister();
    }
}

std::shared_ptr<const PhysicMaterial> Collider::SharedMaterial() const {
    if (m_MaterialName != m_ResolvedName) {
        // Noted before loading, so a name that yields no material falls back to the default and is
        // not loaded again until the name changes.
        m_ResolvedName = m_MaterialName;
        m_Material = m_MaterialName.empty() ? nullptr : PhysicMaterial::Load(m_MaterialName);
    }
    return m_Material ? m_Material : PhysicMaterial::Default();
}

void Collider::SetSharedMaterial(std::shared_ptr<const PhysicMaterial> material) {
    m_Material = std::move(material);
    m_MaterialName = m_Material ? m_Material->name : std::string();
    // Marks the name as resolved, or SharedMaterial would load by name and replace the object
    // given here.
    m_ResolvedName = m_MaterialName;
    auto& st = *m_State;
    if (st.world && !st.dirty && !st.shapeDirty) {
        st.world->Impl().MaterialChanged(*this);
    }
}

RigidBody* Collider::AttachedRigidBody() const {
    return m_State->world ? m_State->body : nullptr;
}

bool Collider::IsInWorld() const {
    return m_State->world != nullptr;
}

void Collider::Fields(FieldVisitor& v) {
    v.Field("center", m_Center);
    v.Field("isTrigger", m_IsTrigger);
    v.Field("material", m_MaterialName);
    v.Field("enabled", m_Enabled);
}

void Collider::OnEnable() {
    if (m_Enabled) {
        Register();
    }
}

void Collider::OnDisable() {
    Unregister();
}

void Collider::ShapeChanged() {
    auto& st = *m_State;
    if (st.world) {
        st.shapeDirty = true;
        st.world->Impl().MarkDirty(*this);
    }
}

void Collider::Register() {
    PhysicsWorld* world = PhysicsWorld::Current();
    // Both OnEnable and SetEnabled come here, so a collider already in a world is not added twice.
    if (!world || m_State->world) {
        return;
    }
    world->Impl().Add(*this);
}

void Collider::Unregister() {
    // Leaves the world it joined, which need not be the current one.
    if (PhysicsWorld* world = m_State->world) {
        world->Impl().Remove(*this);
    }
}

}  // namespace engine
