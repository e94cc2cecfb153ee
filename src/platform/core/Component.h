#pragma once
// A piece of state or behaviour attached to a GameObject. Engine components (colliders,
// renderers, animation players) override the activation hooks; scripts derive from Behaviour.
//
// Lifetime: owned by its GameObject; removed and deleted at the end of the frame in which it
// (or its object) was destroyed. Main thread only.
#include <memory>
#include <string_view>

#include "platform/core/FieldVisitor.h"
#include "platform/core/Object.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
public:
    Component() = default;
    Component(const Component& other) : Object(other) {}
    ~Component() override = default;

    GameObject* GetGameObject() const { return m_GameObject; }
    Transform& GetTransform() const;

    // The name content files use for this type.
    virtual std::string_view TypeName() const = 0;
    // A copy with the same field values, not yet attached (Instantiate).
    virtual std::unique_ptr<Component> Clone() const = 0;
    // Serialized fields, see FieldVisitor.
    virtual void Fields(FieldVisitor&) {}

    // Once, when the object is first active in the hierarchy (or at once when added to an active
    // object). For a loaded scene or an Instantiate, after the whole hierarchy exists.
    virtual void Awake() {}
    // Each time the component starts or stops taking part (object active in hierarchy and, for
    // behaviours, enabled).
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    // Once, before deletion, only if Awake ran.
    virtual void OnDestroy() {}

    bool IsAwake() const { return m_Awake; }
    bool IsDestroyed() const { return m_Destroyed; }

private:
    friend class GameObject;
    friend class SceneManager;
    friend class Behaviour;
    friend std::unique_ptr<GameObject> CloneHierarchy(const GameObject&, struct CloneMap&);
    GameObject* m_GameObject = nullptr;
    bool m_Awake = false;
    bool m_EnabledNotified = false;  // OnEnable sent and not yet matched by OnDisable
    bool m_Destroyed = false;
};

// Implements TypeName and Clone for a concrete component: class Foo : public ComponentT<Foo> with
// `static constexpr std::string_view kTypeName = "Foo";`.
template <class Derived, class Base = Component>
class ComponentT : public Base {
public:
    using Base::Base;
    std::string_view TypeName() const override { return Derived::kTypeName; }
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace engine
