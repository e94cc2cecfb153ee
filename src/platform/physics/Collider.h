#pragma once
// Base of the collider components (BoxCollider, SphereCollider, CapsuleCollider,
// CylinderCollider, MeshCollider). Scene fields shared by all:
//   "center": [x, y, z]  offset in the object's local space (scaled with the object)
//   "isTrigger": bool     reports overlaps (OnTriggerEnter) and pushes nothing
//   "material": "name"    friction material, assets/materials/<name>.json (see PhysicMaterial)
//   "enabled": bool
//
// A collider takes part in physics while it is enabled and its object is active in the
// hierarchy; an inactive object's collider is out of the world (rays and contacts ignore it)
// and comes back where its transform says when the object is activated again.
// It belongs to the nearest RigidBody on its object or an ancestor; without one it is static,
// and moving its transform by code teleports it (bodies resting against it are woken).
// Its collision group is 1 << layer of its object (Physics::IgnoreLayerCollision masks pairs).
// Shape size follows the object's world scale (a coin at 1.5 x is a 1.5 x cylinder).
//
// Changes take effect before the next physics step or query. Main thread only; never change
// colliders from inside a KinematicMover.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/ShapeDesc.h"

namespace engine {

class RigidBody;
class PhysicsWorld;
namespace physics_detail {
struct ColliderState;
struct Access;
}  // namespace physics_detail

class Collider : public Component {
public:
    Collider();
    Collider(const Collider& other);  // the fields; a copy starts outside the world
    ~Collider() override;

    const glm::vec3& Center() const { return m_Center; }
    void SetCenter(const glm::vec3& center);
    bool IsTrigger() const { return m_IsTrigger; }
    void SetTrigger(bool trigger);
    bool IsEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);

    // Never null: colliders without a material of their own use PhysicMaterial::Default().
    std::shared_ptr<const PhysicMaterial> SharedMaterial() const;
    // nullptr goes back to the default. Contacts already touching change friction at once.
    void SetSharedMaterial(std::shared_ptr<const PhysicMaterial> material);

    // The body this collider moves with, or nullptr when it is static or out of the world.
    RigidBody* AttachedRigidBody() const;
    // Whether it is in the physics world now (enabled, active, and a world exists).
    bool IsInWorld() const;

    // The shape in world units for the given world scale of the object (physics side).
    virtual ShapeDesc Describe(const glm::vec3& lossyScale) const = 0;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    // Derived setters call this after a size changes.
    void ShapeChanged();

private:
    friend struct physics_detail::Access;
    void Register();
    void Unregister();

    glm::vec3 m_Center{0.0f};
    bool m_IsTrigger = false;
    bool m_Enabled = true;
    std::string m_MaterialName;
    mutable std::string m_ResolvedName;
    mutable std::shared_ptr<const PhysicMaterial> m_Material;
    std::unique_ptr<physics_detail::ColliderState> m_State;
};

}  // namespace engine
