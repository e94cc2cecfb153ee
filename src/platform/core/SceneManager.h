#pragma once
// The loaded scenes: the active one and the persistent one that holds objects surviving scene
// loads. Owns the frame's behaviour list, deferred destruction and deferred scene loads.
// Main thread only.
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Scene.h"

namespace engine {

class Behaviour;

class SceneManager {
public:
    // Builds the content of a scene by name into an empty, not yet live scene. Returns false
    // (after printing why) when the scene cannot be built; the scene is then left empty.
    using SceneBuilder = std::function<bool(Scene& scene, const std::string& name)>;

    static SceneManager& Get();

    Scene& ActiveScene() { return *m_Active; }
    Scene& PersistentScene() { return *m_Persistent; }
    void SetSceneBuilder(SceneBuilder builder) { m_Builder = std::move(builder); }

    // Deferred to the end of the frame: the current scene's objects are destroyed (OnDestroy),
    // then the new scene is built and goes live. The last request of a frame wins.
    void LoadScene(std::string name);
    // At once; for start-up and tests. Returns the builder's verdict.
    bool LoadSceneNow(const std::string& name);
    const std::string& PendingLoad() const { return m_PendingLoad; }

    // Moves obj's root into the persistent scene.
    void DontDestroyOnLoad(GameObject* obj);

    // Active objects only. A name finds the first such object anywhere; "/a/b" and "a/b" are
    // paths from a scene root.
    GameObject* Find(std::string_view nameOrPath) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        ForEachObject([&](GameObject* g) {
            if (!found && (includeInactive || g->ActiveInHierarchy()) && !g->IsDestroyed()) {
                found = g->GetComponent<T>();
            }
        });
        return found;
    }
    // Every object of both scenes, depth-first, persistent scene first. A template, so the
    // walk over every object calls f directly rather than through a std::function.
    template <class F>
    void ForEachObject(F&& f) const {
        for (const Scene* s : {m_Persistent.get(), m_Active.get()}) {
            for (size_t i = 0; i < s->RootCount(); ++i) {
                s->Root(i)->ForEachInHierarchy(f);
            }
        }
    }

    // Frame step 3: Start for every behaviour that is active and enabled and has not started,
    // then Update for every started one. Behaviours created during the pass wait a frame.
    void RunStartAndUpdate();
    // Frame step 7: destroys, then a pending scene load.
    void EndOfFrame();

    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

    // Destroys every object of both scenes at once (shutdown, tests).
    void Clear();

    size_t BehaviourCount() const { return m_Behaviours.size(); }

    // Engine internals.
    void Register(Behaviour* b);
    void QueueDestroy(GameObject* obj);
    void QueueDestroy(Component* component);
    void Unregister(Behaviour* b);

private:
    SceneManager();
    void DestroyNow(GameObject* obj);
    void DestroyComponentNow(Component* c);
    void ForEachLiveBehaviour(const std::function<void(Behaviour*)>& f);
    void DrainDestroyQueue();

    std::unique_ptr<Scene> m_Persistent;
    std::unique_ptr<Scene> m_Active;
    SceneBuilder m_Builder;
    std::string m_PendingLoad;
    std::vector<Behaviour*> m_Behaviours;  // nulls are compacted at the end of the frame
    std::vector<Behaviour*> m_Unstarted;   // registered, Start not run yet; in m_Behaviours' order
    bool m_HasHoles = false;
    std::vector<Handle<GameObject>> m_DestroyQueue;
    std::vector<Handle<Component>> m_ComponentDestroyQueue;
};

}  // namespace engine
