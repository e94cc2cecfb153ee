/*
 * Implements what scripted components share: the enabled state with its callbacks, calls to bound
 * methods by name hash, and timers and routines, which are passed to the Scheduler with this
 * object as owner. SendMessage and BroadcastMessage hash the method name once and reach CallMethod
 * through SendToObject. As a called method may destroy objects, both collect handles first and
 * check each one again just before use.
 */
#include "platform/core/Behaviour.h"

#include <cstdio>
#include <unordered_set>

#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/time/Scheduler.h"

namespace engine {

// The copied method table acts on the copy, because CallMethod passes its own this to the method.
// m_Registered is not taken over from the original.
Behaviour::Behaviour(const Behaviour& other)
    : Component(other), m_Methods(other.m_Methods), m_Enabled(other.m_Enabled) {}

Behaviour::~Behaviour() {
    if (m_Registered) {
        SceneManager::Get().Unregister(this);
    }
}

void Behaviour::SetEnabled(bool enabled) {
    if (m_Enabled == enabled) {
        return;
    }
    m_Enabled = enabled;
    // The new flag is already stored, but on an inactive, detached or destroyed object no callback
    // runs here.
    GameObject* g = GetGameObject();
    if (!g || !g->ActiveInHierarchy() || IsDestroyed()) {
        return;
    }
    Component& self = *this;
    if (enabled && !self.m_EnabledNotified) {
        // Set before the callback: if OnEnable calls SetEnabled(false), the nested call finds the
        // flag true and runs the matching OnDisable.
        self.m_EnabledNotified = true;
        OnEnable();
    } else if (!enabled && self.m_EnabledNotified) {
        self.m_EnabledNotified = false;
        OnDisable();
    }
}

bool Behaviour::IsActiveAndEnabled() const {
    return m_Enabled && GetGameObject() && GetGameObject()->ActiveInHierarchy();
}

// The result tells whether a method is bound under the hash; it is true even when the argument has
// the wrong type and only a message is printed.
bool Behaviour::CallMethod(uint32_t nameHash, const MessageArg& arg) {
    auto it = m_Methods.find(nameHash);
    if (it == m_Methods.end()) {
        return false;
    }
    // Copy: the method may rebind or destroy.
    Method m = it->second;
    if (!m(this, arg)) {
        std::fprintf(stderr, "engine: %s: argument of the wrong type for a bound method\n",
                     std::string(TypeName()).c_str());
    }
    return true;
}

void Behaviour::Invoke(std::string_view method, float delaySeconds) {
    Scheduler::Get().Invoke(this, method, delaySeconds);
}

void Behaviour::InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds) {
    Scheduler::Get().Invoke(this, method, delaySeconds, repeatSeconds);
}

void Behaviour::CancelInvoke(std::string_view method) {
    Scheduler::Get().Cancel(this, method);
}

void Behaviour::CancelInvoke() {
    Scheduler::Get().CancelAll(this);
}

bool Behaviour::IsInvoking(std::string_view method) const {
    return Scheduler::Get().IsInvoking(this, method);
}

bool Behaviour::IsInvoking() const {
    return Scheduler::Get().IsInvoking(this);
}

// Depends on the object being active, not on m_Enabled, so a disabled behaviour can still start
// one. A refused routine is destroyed on return, since it was taken by value.
void Behaviour::StartCoroutine(Coroutine routine) {
    if (!GetGameObject() || !GetGameObject()->ActiveInHierarchy() || IsDestroyed()) {
        std::fprintf(stderr, "engine: %s: a routine cannot start on an inactive object\n",
                     std::string(TypeName()).c_str());
        return;
    }
    Scheduler::Get().Start(this, std::move(routine));
}

void Behaviour::StopAllCoroutines() {
    Scheduler::Get().StopAll(this);
}

namespace {

void WarnUnknownOnce(uint32_t hash, std::string_view method) {
#ifndef NDEBUG
    static std::unordered_set<uint32_t> warned;
    // insert reports true only for a hash not yet in the set, which limits the message to one per
    // name.
    if (warned.insert(hash).second) {
        std::fprintf(stderr, "engine: no receiver for message '%.*s'\n",
                     static_cast<int>(method.size()), method.data());
    }
#else
    (void)hash;
    (void)method;
#endif
}

// Returns how many behaviours were called. Calls may add or remove components, so the list is
// complete before the first one.
int SendToObject(GameObject* obj, uint32_t hash, const MessageArg& arg) {
    std::vector<Handle<Behaviour>> receivers;
    for (size_t i = 0; i < obj->ComponentCount(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(obj->ComponentAt(i));
        if (b && !b->IsDestroyed() && b->HasMethod(hash)) {
            receivers.emplace_back(b);
        }
    }
    int count = 0;
    for (auto& h : receivers) {
        if (Behaviour* b = h.Get()) {
            b->CallMethod(hash, arg);
            ++count;
        }
    }
    return count;
}

}  // namespace

// Delivers to inactive objects too, unlike BroadcastMessage, and warns when nobody receives.
int SendMessage(GameObject* obj, std::string_view method, const MessageArg& arg) {
    if (!obj || obj->IsDestroyed()) {
        return 0;
    }
    const uint32_t hash = NameHash(method);
    const int count = SendToObject(obj, hash, arg);
    if (count == 0) {
        WarnUnknownOnce(hash, method);
    }
    return count;
}

int BroadcastMessage(GameObject* obj, std::string_view method, const MessageArg& arg) {
    if (!obj || obj->IsDestroyed() || !obj->ActiveInHierarchy()) {
        return 0;
    }
    const uint32_t hash = NameHash(method);
    std::vector<Handle<GameObject>> targets;
    obj->ForEachInHierarchy([&](GameObject* g) {
        // Activity is judged while collecting, so an object that an earlier receiver deactivates
        // is still called.
        if (g->ActiveInHierarchy()) {
            targets.emplace_back(g);
        }
    });
    int count = 0;
    for (auto& h : targets) {
        if (GameObject* g = h.Get()) {
            count += SendToObject(g, hash, arg);
        }
    }
    return count;
}

}  // namespace engine
