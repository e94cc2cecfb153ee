#include "platform/core/Scene.h"

#include <algorithm>

namespace engine {

Scene::~Scene() {
    m_Roots.clear();
}

GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(std::move(name));
    GameObject* raw = obj.get();
    if (parent && parent->GetScene() == this) {
        parent->AttachChild(std::move(obj), parent->ChildCount());
    } else {
        AttachRoot(std::move(obj));
    }
    return raw;
}

size_t Scene::RootIndex(const GameObject* root) const {
    for (size_t i = 0; i < m_Roots.size(); ++i) {
        if (m_Roots[i].get() == root) {
            return i;
        }
    }
    return 0;
}

GameObject* Scene::FindByPath(std::string_view path, bool includeInactive) const {
    while (!path.empty() && path.front() == '/') {
        path.remove_prefix(1);
    }
    if (path.empty()) {
        return nullptr;
    }
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    for (const auto& root : m_Roots) {
        if (root->Name() != rootName) {
            continue;
        }
        GameObject* found = rest.empty() ? root.get() : root->FindChild(rest);
        if (found && (includeInactive || found->ActiveInHierarchy())) {
            return found;
        }
    }
    return nullptr;
}

void Scene::SetLive(bool live) {
    if (m_Live == live) {
        return;
    }
    m_Live = live;
    // An Awake may move its root to the persistent scene (DontDestroyOnLoad), which shifts the
    // list: walk a snapshot and skip roots that have left.
    std::vector<GameObject*> roots;
    roots.reserve(m_Roots.size());
    for (const auto& root : m_Roots) {
        roots.push_back(root.get());
    }
    for (GameObject* root : roots) {
        if (root->GetScene() == this) {
            root->UpdateActiveInHierarchy(live);
        }
    }
}

void Scene::AttachRoot(std::unique_ptr<GameObject> root) {
    GameObject* raw = root.get();
    raw->m_Parent = nullptr;
    raw->SetSceneRecursive(this);
    m_Roots.push_back(std::move(root));
    raw->GetTransform().MarkDirty();
    raw->UpdateActiveInHierarchy(m_Live);
}

std::unique_ptr<GameObject> Scene::DetachRoot(GameObject* root) {
    auto it = std::find_if(m_Roots.begin(), m_Roots.end(),
                           [root](const auto& p) { return p.get() == root; });
    if (it == m_Roots.end()) {
        return nullptr;
    }
    std::unique_ptr<GameObject> owned = std::move(*it);
    m_Roots.erase(it);
    owned->SetSceneRecursive(nullptr);
    return owned;
}

}  // namespace engine
