#pragma once
// A script: a component with an enabled flag (its per-frame step), the frame callbacks, contact
// callbacks and methods reachable by name (messages, delayed calls, clip events).
//
// Order the engine guarantees: Awake -> OnEnable -> Start (once, before the first Update, in the
// frame's start pass) -> Update every frame while enabled and active in the hierarchy.
// OnCollisionEnter / OnTriggerEnter arrive after a physics step, never during it, and also
// while the behaviour is disabled (but not while its object is inactive).
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/Component.h"
#include "platform/core/MessageArg.h"
#include "platform/core/NameHash.h"
#include "platform/time/Coroutine.h"

namespace engine {

class Collider;
struct Collision;

class Behaviour : public Component {
public:
    Behaviour() = default;
    Behaviour(const Behaviour& other);
    ~Behaviour() override;

    bool IsEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool HasStarted() const { return m_Started; }

    virtual void Start() {}
    virtual void Update() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // Runs the named method if this behaviour bound it; false when it has none by that name.
    bool CallMethod(uint32_t nameHash, const MessageArg& arg = {});
    bool HasMethod(uint32_t nameHash) const { return m_Methods.count(nameHash) != 0; }

    // Delayed calls on game time (they stand still at time scale 0). They fire even while the
    // behaviour is disabled or its object inactive, and are dropped once it is destroyed.
    void Invoke(std::string_view method, float delaySeconds);
    void InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds);
    void CancelInvoke(std::string_view method);
    void CancelInvoke();
    bool IsInvoking(std::string_view method) const;
    bool IsInvoking() const;

    // Runs the routine up to its first wait at once. A routine stops when its behaviour is
    // destroyed or its object becomes inactive.
    void StartCoroutine(Coroutine routine);
    void StopAllCoroutines();

protected:
    template <class T>
    void BindMethod(std::string_view name, void (T::*method)()) {
        m_Methods[NameHash(name)] = [method](Behaviour* self, const MessageArg&) {
            (static_cast<T*>(self)->*method)();
            return true;
        };
    }
    template <class T>
    void BindMethod(std::string_view name, void (T::*method)(int)) {
        m_Methods[NameHash(name)] = [method](Behaviour* self, const MessageArg& arg) {
            if (const int* i = std::get_if<int>(&arg)) {
                (static_cast<T*>(self)->*method)(*i);
            } else if (const float* f = std::get_if<float>(&arg)) {
                (static_cast<T*>(self)->*method)(static_cast<int>(*f));
            } else if (std::holds_alternative<std::monostate>(arg)) {
                (static_cast<T*>(self)->*method)(0);
            } else {
                return false;
            }
            return true;
        };
    }
    template <class T>
    void BindMethod(std::string_view name, void (T::*method)(float)) {
        m_Methods[NameHash(name)] = [method](Behaviour* self, const MessageArg& arg) {
            if (const float* f = std::get_if<float>(&arg)) {
                (static_cast<T*>(self)->*method)(*f);
            } else if (const int* i = std::get_if<int>(&arg)) {
                (static_cast<T*>(self)->*method)(static_cast<float>(*i));
            } else {
                return false;
            }
            return true;
        };
    }
    template <class T>
    void BindMethod(std::string_view name, void (T::*method)(const std::string&)) {
        m_Methods[NameHash(name)] = [method](Behaviour* self, const MessageArg& arg) {
            const std::string* s = std::get_if<std::string>(&arg);
            (static_cast<T*>(self)->*method)(s ? *s : std::string());
            return true;
        };
    }
    template <class T>
    void BindMethod(std::string_view name, void (T::*method)(GameObject*)) {
        m_Methods[NameHash(name)] = [method](Behaviour* self, const MessageArg& arg) {
            GameObject* const* g = std::get_if<GameObject*>(&arg);
            (static_cast<T*>(self)->*method)(g ? *g : nullptr);
            return true;
        };
    }

private:
    friend class SceneManager;
    friend class GameObject;
    using Method = std::function<bool(Behaviour*, const MessageArg&)>;
    std::unordered_map<uint32_t, Method> m_Methods;
    bool m_Enabled = true;
    bool m_Started = false;
    bool m_Registered = false;
};

// Sends the named message to every behaviour of obj that has the method; a null or dead
// target receives nothing. Returns how many behaviours ran it.
int SendMessage(GameObject* obj, std::string_view method, const MessageArg& arg = {});
// The same for obj and all its descendants, inactive ones excluded.
int BroadcastMessage(GameObject* obj, std::string_view method, const MessageArg& arg = {});

}  // namespace engine
