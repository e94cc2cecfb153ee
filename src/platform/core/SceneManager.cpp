#include "platform/core/SceneManager.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Behaviour.h"

namespace engine {
namespace {

// How far ahead the update pass asks for a behaviour's memory.
constexpr size_t kUpdateLookAhead = 8;

}  // namespace

SceneManager& SceneManager::Get() {
    static SceneManager* manager = new SceneManager();  // lives as long as the process
    return *manager;
}

SceneManager::SceneManager()
    : m_Persistent(std::make_unique<Scene>("DontDestroyOnLoad")),
      m_Active(std::make_unique<Scene>("Untitled")) {
    m_Persistent->SetLive(true);
    m_Active->SetLive(true);
}

void SceneManager::Register(Behaviour* b) {
    if (!b->m_Registered) {
        b->m_Registered = true;
        m_Behaviours.push_back(b);
        m_Unstarted.push_back(b);
    }
}

void SceneManager::Unregister(Behaviour* b) {
    if (!b->m_Registered) {
        return;
    }
    b->m_Registered = false;
    auto it = std::find(m_Behaviours.begin(), m_Behaviours.end(), b);
    if (it != m_Behaviours.end()) {
        *it = nullptr;
        m_HasHoles = true;
    }
    auto pending = std::find(m_Unstarted.begin(), m_Unstarted.end(), b);
    if (pending != m_Unstarted.end()) {
        *pending = nullptr;
    }
}

void SceneManager::RunStartAndUpdate() {
    const size_t count = m_Behaviours.size();
    // Start in the behaviours' order: m_Unstarted holds the registered ones that have not
    // started, in the order they came (as m_Behaviours), so the started ones are not visited.
    const size_t unstarted = m_Unstarted.size();
    for (size_t i = 0; i < unstarted; ++i) {
        Behaviour* b = m_Unstarted[i];
        if (b && !b->m_Started && !b->IsDestroyed() && b->IsActiveAndEnabled()) {
            b->m_Started = true;
            b->Start();
        }
    }
    // Those registered during the pass stay for the next frame.
    m_Unstarted.erase(std::remove_if(m_Unstarted.begin(), m_Unstarted.end(),
                                     [](const Behaviour* b) { return !b || b->m_Started; }),
                      m_Unstarted.end());
    for (size_t i = 0; i < count; ++i) {
#if defined(__GNUC__) || defined(__clang__)
        // The behaviours lie all over the heap and most do little: asking for one a few
        // places ahead hides the wait for its memory (a hint: nothing is read through it).
        if (i + kUpdateLookAhead < count) {
            if (const Behaviour* ahead = m_Behaviours[i + kUpdateLookAhead]) {
                __builtin_prefetch(ahead);
                __builtin_prefetch(&ahead->m_Started);
            }
        }
#endif
        Behaviour* b = m_Behaviours[i];
        if (b && b->m_Started && !b->IsDestroyed() && b->IsActiveAndEnabled()) {
            b->Update();
        }
    }
}

void SceneManager::ForEachLiveBehaviour(const std::function<void(Behaviour*)>& f) {
    const size_t count = m_Behaviours.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = m_Behaviours[i];
        if (b && !b->IsDestroyed() && b->GetGameObject()->ActiveInHierarchy()) {
            f(b);
        }
    }
}

void SceneManager::SendApplicationPause(bool paused) {
    ForEachLiveBehaviour([paused](Behaviour* b) { b->OnApplicationPause(paused); });
}

void SceneManager::SendApplicationQuit() {
    ForEachLiveBehaviour([](Behaviour* b) { b->OnApplicationQuit(); });
}

void SceneManager::QueueDestroy(GameObject* obj) {
    obj->ForEachInHierarchy([](GameObject* o) {
        o->m_Destroyed = true;
        for (size_t i = 0; i < o->ComponentCount(); ++i) {
            o->ComponentAt(i)->m_Destroyed = true;
        }
    });
    m_DestroyQueue.push_back(obj);
}

void SceneManager::QueueDestroy(Component* component) {
    component->m_Destroyed = true;
    m_ComponentDestroyQueue.push_back(component);
}

void SceneManager::DestroyComponentNow(Component* c) {
    if (c->m_EnabledNotified) {
        c->m_EnabledNotified = false;
        c->OnDisable();
    }
    if (c->m_Awake) {
        c->OnDestroy();
    }
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        Unregister(b);
    }
}

void SceneManager::DestroyNow(GameObject* obj) {
    // Callbacks first, for the whole hierarchy, parents before children; then one deletion.
    obj->ForEachInHierarchy([this](GameObject* o) {
        o->m_Destroyed = true;
        for (size_t i = 0; i < o->ComponentCount(); ++i) {
            Component* c = o->ComponentAt(i);
            c->m_Destroyed = true;
            DestroyComponentNow(c);
        }
        o->m_ActiveInHierarchy = false;
    });
    std::unique_ptr<GameObject> owned = obj->DetachFromParent();
    owned.reset();
}

void SceneManager::DrainDestroyQueue() {
    // OnDestroy may destroy more; keep going until nothing is left.
    while (!m_DestroyQueue.empty() || !m_ComponentDestroyQueue.empty()) {
        auto components = std::move(m_ComponentDestroyQueue);
        m_ComponentDestroyQueue.clear();
        for (auto& h : components) {
            Component* c = h.Get();
            if (!c) {
                continue;
            }
            GameObject* owner = c->GetGameObject();
            DestroyComponentNow(c);
            auto& list = owner->m_Components;
            auto it =
                std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
            if (it != list.end()) {
                list.erase(it);
            }
        }
        auto objects = std::move(m_DestroyQueue);
        m_DestroyQueue.clear();
        for (auto& h : objects) {
            if (GameObject* g = h.Get()) {
                DestroyNow(g);
            }
        }
    }
}

void SceneManager::EndOfFrame() {
    DrainDestroyQueue();
    if (!m_PendingLoad.empty()) {
        std::string name = std::move(m_PendingLoad);
        m_PendingLoad.clear();
        LoadSceneNow(name);
    }
    if (m_HasHoles) {
        m_Behaviours.erase(std::remove(m_Behaviours.begin(), m_Behaviours.end(), nullptr),
                           m_Behaviours.end());
        m_HasHoles = false;
    }
}

void SceneManager::LoadScene(std::string name) {
    m_PendingLoad = std::move(name);
}

bool SceneManager::LoadSceneNow(const std::string& name) {
    while (m_Active->RootCount() > 0) {
        DestroyNow(m_Active->Root(m_Active->RootCount() - 1));
        DrainDestroyQueue();
    }
    m_Active = std::make_unique<Scene>(name);
    bool ok = false;
    if (m_Builder) {
        ok = m_Builder(*m_Active, name);
    } else {
        std::fprintf(stderr, "engine: no scene builder; scene '%s' is empty\n", name.c_str());
    }
    m_Active->SetLive(true);
    return ok;
}

void SceneManager::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) {
        return;
    }
    GameObject* root = obj->Root();
    if (root->GetScene() == m_Persistent.get()) {
        return;
    }
    if (Scene* scene = root->GetScene()) {
        std::unique_ptr<GameObject> owned = scene->DetachRoot(root);
        if (owned) {
            // Both scenes are live, so the move keeps the object active: no callbacks.
            m_Persistent->AttachRoot(std::move(owned));
        }
    }
}

GameObject* SceneManager::Find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        if (GameObject* g = m_Active->FindByPath(nameOrPath, false)) {
            return g;
        }
        return m_Persistent->FindByPath(nameOrPath, false);
    }
    for (const Scene* s : {m_Active.get(), m_Persistent.get()}) {
        for (size_t i = 0; i < s->RootCount(); ++i) {
            if (GameObject* g = s->Root(i)->FindInHierarchy(nameOrPath, false)) {
                return g;
            }
        }
    }
    return nullptr;
}

std::vector<GameObject*> SceneManager::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    ForEachObject([&](GameObject* g) {
        if (g->ActiveInHierarchy() && !g->IsDestroyed() && g->CompareTag(tag)) {
            out.push_back(g);
        }
    });
    return out;
}

void SceneManager::Clear() {
    for (Scene* s : {m_Active.get(), m_Persistent.get()}) {
        while (s->RootCount() > 0) {
            DestroyNow(s->Root(s->RootCount() - 1));
            DrainDestroyQueue();
        }
    }
    DrainDestroyQueue();
    m_PendingLoad.clear();
    m_Active = std::make_unique<Scene>("Untitled");
    m_Active->SetLive(true);
    m_Behaviours.erase(std::remove(m_Behaviours.begin(), m_Behaviours.end(), nullptr),
                       m_Behaviours.end());
    m_HasHoles = false;
}

}  // namespace engine
