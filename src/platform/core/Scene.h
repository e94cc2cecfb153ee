#pragma once
// A loaded scene: the root objects it owns. A scene is "live" once its content is complete;
// objects of a scene that is not yet live are inactive in the hierarchy, which is how a scene
// file is built whole before any Awake runs. Main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"

namespace engine {

class Scene {
public:
    explicit Scene(std::string name) : m_Name(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }

    // A new root object (or a child of parent, which must belong to this scene).
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    size_t RootCount() const { return m_Roots.size(); }
    GameObject* Root(size_t i) const { return m_Roots[i].get(); }
    size_t RootIndex(const GameObject* root) const;

    // "/a/b" or "a/b": a root named a, then its child b. Inactive objects are found only with
    // includeInactive.
    GameObject* FindByPath(std::string_view path, bool includeInactive) const;

    bool IsLive() const { return m_Live; }
    // Going live activates the roots (Awake, OnEnable, depth-first, parents first).
    void SetLive(bool live);

    void AttachRoot(std::unique_ptr<GameObject> root);
    std::unique_ptr<GameObject> DetachRoot(GameObject* root);

private:
    std::string m_Name;
    std::vector<std::unique_ptr<GameObject>> m_Roots;
    bool m_Live = false;
};

}  // namespace engine
