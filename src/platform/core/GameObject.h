#pragma once
// A node of a scene: name, tag, layer, active flag, parent and ordered children, a Transform and
// components. Children and components are owned by their object; roots by their Scene.
//
// Lifetime: Destroy is deferred to the end of the frame; until then the object still answers
// every query but reports IsDestroyed(). Main thread only; lists are never edited while the
// engine iterates them.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/NameHash.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace engine {

class Scene;

class GameObject : public Object {
public:
    static constexpr int kLayerCount = 32;

    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;
    GameObject(const GameObject&) = delete;

    // Creates an object in the active scene, under parent when given (keeping local values).
    static GameObject* Create(std::string name, GameObject* parent = nullptr);

    const std::string& Name() const { return m_Name; }
    uint32_t NameHashValue() const { return m_NameHash; }
    void SetName(std::string name);
    const std::string& Tag() const { return m_Tag; }
    void SetTag(std::string tag) { m_Tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_Tag == tag; }
    int Layer() const { return m_Layer; }
    // Layers outside 0..31 are refused.
    void SetLayer(int layer);

    bool ActiveSelf() const { return m_ActiveSelf; }
    bool ActiveInHierarchy() const { return m_ActiveInHierarchy; }
    void SetActive(bool active);
    bool IsDestroyed() const { return m_Destroyed; }

    Transform& GetTransform() { return m_Transform; }
    const Transform& GetTransform() const { return m_Transform; }
    Scene* GetScene() const { return m_Scene; }

    GameObject* Parent() const { return m_Parent; }
    GameObject* Root();
    size_t ChildCount() const { return m_Children.size(); }
    GameObject* Child(size_t i) const { return m_Children[i].get(); }
    size_t SiblingIndex() const;
    // Moves this object under parent (nullptr: to the root of its scene). With
    // worldPositionStays the world pose is kept, otherwise the local values. Refuses cycles.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    bool IsDescendantOf(const GameObject* ancestor) const;
    // Adopts an object that belongs to nothing yet (built by a loader) as the last child.
    void AdoptChild(std::unique_ptr<GameObject> child) {
        AttachChild(std::move(child), m_Children.size());
    }

    // Path lookup below this object: "a/b/c" of child names (inactive ones included).
    GameObject* FindChild(std::string_view path) const;
    // First object of this hierarchy (itself included, depth-first, parents before children)
    // with that name; inactive objects only when includeInactive.
    GameObject* FindInHierarchy(std::string_view name, bool includeInactive) const;
    // "/root/child/..." from the scene root.
    std::string Path() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component* AddComponent(std::unique_ptr<Component> component);
    template <class T>
    T* GetComponent() const {
        for (const auto& c : m_Components) {
            if (!c->IsDestroyed()) {
                if (T* t = dynamic_cast<T*>(c.get())) {
                    return t;
                }
            }
        }
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : m_Components) {
            if (T* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) {
                out.push_back(t);
            }
        }
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_ActiveInHierarchy) {
            return nullptr;
        }
        if (T* t = GetComponent<T>()) {
            return t;
        }
        for (const auto& child : m_Children) {
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !m_ActiveInHierarchy) {
            return;
        }
        GetComponents(out);
        for (const auto& child : m_Children) {
            child->GetComponentsInChildren(out, includeInactive);
        }
    }
    size_t ComponentCount() const { return m_Components.size(); }
    Component* ComponentAt(size_t i) const { return m_Components[i].get(); }

    // Visits this object and every descendant, depth-first, parents before children.
    template <class F>
    void ForEachInHierarchy(F&& f) {
        f(this);
        for (size_t i = 0; i < m_Children.size(); ++i) {
            m_Children[i]->ForEachInHierarchy(f);
        }
    }

private:
    friend class Scene;
    friend class SceneManager;
    friend GameObject* PlaceCopy(std::unique_ptr<GameObject>, GameObject*);
    friend std::unique_ptr<GameObject> CloneHierarchy(const GameObject&, struct CloneMap&);

    void UpdateActiveInHierarchy(bool parentActive);
    void NotifyActivated();
    void NotifyDeactivated();
    std::unique_ptr<GameObject> DetachFromParent();
    void AttachChild(std::unique_ptr<GameObject> child, size_t index);
    void SetSceneRecursive(Scene* scene);

    std::string m_Name;
    uint32_t m_NameHash;
    std::string m_Tag = "Untagged";
    int m_Layer = 0;
    bool m_ActiveSelf = true;
    bool m_ActiveInHierarchy = false;  // true once placed in a scene under active parents
    bool m_Destroyed = false;
    Transform m_Transform;
    Scene* m_Scene = nullptr;
    GameObject* m_Parent = nullptr;
    std::vector<std::unique_ptr<GameObject>> m_Children;
    std::vector<std::unique_ptr<Component>> m_Components;
};

// Copies a hierarchy with its components. References between objects of the copied hierarchy
// point into the copy; references outside it are kept. The copy is placed under parent (or at
// the root of the template's scene) and Awake runs once it is whole.
GameObject* Instantiate(GameObject* original, GameObject* parent = nullptr);
GameObject* Instantiate(GameObject* original, const glm::vec3& position, const glm::quat& rotation,
                        GameObject* parent = nullptr);
// Deferred to the end of the frame; children go with their parent.
void Destroy(GameObject* obj);
void Destroy(Component* component);

}  // namespace engine
