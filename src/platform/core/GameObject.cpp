/*
 * Edits the object tree and turns changes of activity into component callbacks. Linking a child
 * goes through AttachChild, which sets parent and scene first and then calls
 * UpdateActiveInHierarchy; that compares the cached m_ActiveInHierarchy with the new result and,
 * on a change, notifies the object's own components before its children. The per-component flags
 * m_Awake and m_EnabledNotified keep Awake to a single run and pair OnEnable with OnDisable.
 * Callbacks may re-enter this code, so flags are set before each call and state is read again
 * after it.
 */
#include "platform/core/GameObject.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Behaviour.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"

namespace engine {

// The hash is taken from m_Name, not from the moved-from parameter, which relies on m_Name being
// declared before m_NameHash.
GameObject::GameObject(std::string name)
    : m_Name(std::move(name)), m_NameHash(NameHash(m_Name)), m_Transform(this) {}

GameObject::~GameObject() {
    // Children first, then components, so no component outlives the object it points to.
    m_Children.clear();
    // Components go from last to first, the reverse of their list order.
    while (!m_Components.empty()) {
        m_Components.pop_back();
    }
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(std::move(name));
    GameObject* raw = obj.get();
    if (parent) {
        parent->AttachChild(std::move(obj), parent->m_Children.size());
    } else {
        SceneManager::Get().ActiveScene().AttachRoot(std::move(obj));
    }
    return raw;
}

void GameObject::SetName(std::string name) {
    m_Name = std::move(name);
    m_NameHash = NameHash(m_Name);
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer >= kLayerCount) {
        std::fprintf(stderr, "engine: layer %d refused for '%s'\n", layer, m_Name.c_str());
        return;
    }
    m_Layer = layer;
}

void GameObject::SetActive(bool active) {
    if (m_ActiveSelf == active) {
        return;
    }
    m_ActiveSelf = active;
    // A root has no parent to ask, so its scene being live stands in for one. With neither parent
    // nor scene the result is inactive, and the new m_ActiveSelf takes effect once the object is
    // attached.
    const bool parentActive =
        m_Parent ? m_Parent->m_ActiveInHierarchy : (m_Scene != nullptr && m_Scene->IsLive());
    UpdateActiveInHierarchy(parentActive);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    const bool now = m_ActiveSelf && parentActive;
    // No change here means none below, so the subtree is skipped. Switching on a child of an
    // inactive parent gives true && false = false, equal to the old value: no callback runs until
    // the parent itself becomes active.
    if (now == m_ActiveInHierarchy) {
        return;
    }
    m_ActiveInHierarchy = now;
    if (now) {
        NotifyActivated();
        // Awake or OnEnable may have switched this object off again.
        for (size_t i = 0; i < m_Children.size(); ++i) {
            // Passes the member, not the local now: after a callback has switched this object off,
            // the children receive false, which they already hold, and stay silent.
            m_Children[i]->UpdateActiveInHierarchy(m_ActiveInHierarchy);
        }
    } else {
        NotifyDeactivated();
        for (size_t i = 0; i < m_Children.size(); ++i) {
            m_Children[i]->UpdateActiveInHierarchy(false);
        }
    }
}

void GameObject::NotifyActivated() {
    // Index loop: Awake may add components.
    for (size_t i = 0; i < m_Components.size() && m_ActiveInHierarchy; ++i) {
        Component* c = m_Components[i].get();
        if (c->m_Destroyed) {
            continue;
        }
        if (!c->m_Awake) {
            // Set before the call, so an Awake that toggles its own object does not run a second
            // time from the nested activation.
            c->m_Awake = true;
            c->Awake();
            if (!m_ActiveInHierarchy) {
                break;
            }
        }
        auto* b = dynamic_cast<Behaviour*>(c);
        // Disabled behaviours get Awake but not OnEnable. The flag matters when Awake turns the
        // object off and on again: the nested pass has already sent OnEnable, and this outer pass
        // must not repeat it.
        if ((!b || b->IsEnabled()) && !c->m_EnabledNotified) {
            c->m_EnabledNotified = true;
            c->OnEnable();
        }
    }
}

void GameObject::NotifyDeactivated() {
    for (size_t i = 0; i < m_Components.size(); ++i) {
        Component* c = m_Components[i].get();
        // Only a component that was sent OnEnable gets OnDisable, so disabled behaviours hear
        // nothing.
        if (c->m_EnabledNotified) {
            c->m_EnabledNotified = false;
            c->OnDisable();
        }
    }
}

GameObject* GameObject::Root() {
    GameObject* g = this;
    while (g->m_Parent) {
        g = g->m_Parent;
    }
    return g;
}

size_t GameObject::SiblingIndex() const {
    if (m_Parent) {
        for (size_t i = 0; i < m_Parent->m_Children.size(); ++i) {
            if (m_Parent->m_Children[i].get() == this) {
                return i;
            }
        }
    } else if (m_Scene) {
        return m_Scene->RootIndex(this);
    }
    return 0;
}

bool GameObject::IsDescendantOf(const GameObject* ancestor) const {
    // The walk starts at this object, so it counts as its own descendant; SetParent thereby also
    // refuses to put an object under itself.
    for (const GameObject* g = this; g; g = g->m_Parent) {
        if (g == ancestor) {
            return true;
        }
    }
    return false;
}

std::unique_ptr<GameObject> GameObject::DetachFromParent() {
    if (m_Parent) {
        auto& siblings = m_Parent->m_Children;
        auto it = std::find_if(siblings.begin(), siblings.end(),
                               [this](const auto& p) { return p.get() == this; });
        // Ownership is taken out before the erase, which would otherwise delete this object.
        // m_Scene and m_ActiveInHierarchy keep their old values in this branch, so moving to an
        // equally active parent sends no callbacks.
        std::unique_ptr<GameObject> self = std::move(*it);
        siblings.erase(it);
        m_Parent = nullptr;
        return self;
    }
    if (m_Scene) {
        return m_Scene->DetachRoot(this);
    }
    return nullptr;
}

void GameObject::SetSceneRecursive(Scene* scene) {
    m_Scene = scene;
    for (auto& c : m_Children) {
        c->SetSceneRecursive(scene);
    }
}

void GameObject::AttachChild(std::unique_ptr<GameObject> child, size_t index) {
    GameObject* raw = child.get();
    raw->m_Parent = this;
    raw->SetSceneRecursive(m_Scene);
    // An index past the end is clamped: 9 with three children becomes 3, an append.
    m_Children.insert(
        m_Children.begin() + static_cast<std::ptrdiff_t>(std::min(index, m_Children.size())),
        std::move(child));
    raw->m_Transform.MarkDirty();
    // Comes last because it can run Awake and OnEnable, which must find the parent, scene and
    // child list already in place.
    raw->UpdateActiveInHierarchy(m_ActiveInHierarchy);
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == m_Parent && (parent || m_Scene)) {
        return;
    }
    if (parent && parent->IsDescendantOf(this)) {
        std::fprintf(stderr, "engine: '%s' cannot be parented under its own descendant\n",
                     m_Name.c_str());
        return;
    }
    // The world pose depends on the old parent chain, so it is read before detaching.
    const glm::vec3 pos = m_Transform.Position();
    const glm::quat rot = m_Transform.Rotation();
    const glm::vec3 scale = m_Transform.LossyScale();
    Scene* scene = m_Scene;
    std::unique_ptr<GameObject> self = DetachFromParent();
    if (!self) {
        return;  // not owned by anything yet: only scenes and parents own objects
    }
    if (parent) {
        parent->AttachChild(std::move(self), parent->m_Children.size());
    } else {
        (scene ? *scene : SceneManager::Get().ActiveScene()).AttachRoot(std::move(self));
    }
    if (worldPositionStays) {
        m_Transform.SetPosition(pos);
        m_Transform.SetRotation(rot);
        const glm::vec3 parentScale = parent ? parent->m_Transform.LossyScale() : glm::vec3(1.0f);
        m_Transform.SetLocalScale(scale / glm::max(parentScale, glm::vec3(1e-12f)));
    }
}

GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty() && cur) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        // For "a/b" the part is "a" and "b" remains. Without a slash the rest becomes empty, which
        // ends the loop after this part.
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        // Empty parts are skipped, so "/a//b" finds the same object as "a/b", and an empty path
        // returns this object.
        if (part.empty() || part == ".") {
            continue;
        }
        if (part == "..") {
            // Above a root this becomes null, which ends the loop and returns nullptr.
            cur = cur->m_Parent;
            continue;
        }
        const GameObject* next = nullptr;
        for (const auto& c : cur->m_Children) {
            if (c->m_Name == part) {
                next = c.get();
                break;
            }
        }
        cur = next;
    }
    return const_cast<GameObject*>(cur);
}

GameObject* GameObject::FindInHierarchy(std::string_view name, bool includeInactive) const {
    // An inactive object hides its whole subtree from the search, not just itself.
    if (!includeInactive && !m_ActiveInHierarchy) {
        return nullptr;
    }
    if (m_Name == name) {
        return const_cast<GameObject*>(this);
    }
    for (const auto& c : m_Children) {
        if (GameObject* g = c->FindInHierarchy(name, includeInactive)) {
            return g;
        }
    }
    return nullptr;
}

std::string GameObject::Path() const {
    std::string path = m_Parent ? m_Parent->Path() : std::string();
    return path + "/" + m_Name;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->m_GameObject = this;
    m_Components.push_back(std::move(component));
    if (auto* b = dynamic_cast<Behaviour*>(raw)) {
        // Registration does not wait for activation; on an inactive object Awake is left to a
        // later NotifyActivated.
        SceneManager::Get().Register(b);
    }
    if (m_ActiveInHierarchy) {
        raw->m_Awake = true;
        raw->Awake();
        auto* b = dynamic_cast<Behaviour*>(raw);
        // Everything is checked again because Awake may have deactivated the object, destroyed or
        // disabled this component, or already caused its OnEnable through a nested activation.
        if (m_ActiveInHierarchy && !raw->m_Destroyed && (!b || b->IsEnabled()) &&
            !raw->m_EnabledNotified) {
            raw->m_EnabledNotified = true;
            raw->OnEnable();
        }
    }
    return raw;
}

Transform& Component::GetTransform() const {
    return m_GameObject->GetTransform();
}

void Destroy(GameObject* obj) {
    // Null and targets already marked destroyed are ignored, so callers need not check first.
    if (obj && !obj->IsDestroyed()) {
        SceneManager::Get().QueueDestroy(obj);
    }
}

void Destroy(Component* component) {
    if (component && !component->IsDestroyed()) {
        SceneManager::Get().QueueDestroy(component);
    }
}

}  // namespace engine
