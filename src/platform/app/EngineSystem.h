#pragma once
// A subsystem the engine drives from its frame (physics, animation, tweens, UI). Each hook
// runs at its step of the frame, for every system in the order they were added.
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Frame step 2, once per fixed step of scaled time: step the world, then deliver its
    // contacts. Never runs at time scale 0.
    virtual void FixedStep(float /*dt*/) {}
    // Frame step 5: animations and tweens (game and real time are already advanced).
    virtual void Animate(float /*gameDt*/, float /*realDt*/) {}
    // Frame step 7, before destroyed objects are deleted.
    virtual void EndOfFrame() {}
    // Before the scene objects are torn down at shutdown.
    virtual void Shutdown() {}
};

// Systems every Engine creates, in ascending order, when it is constructed (physics before
// animation before UI, and so on). Registration happens from static initialisers through
// ENGINE_REGISTER_SYSTEM; the order value must be unique.
class SystemRegistry {
public:
    using Factory = std::function<std::unique_ptr<EngineSystem>()>;
    struct Entry {
        int order;
        Factory make;
    };
    static bool Register(int order, Factory make);
    // Sorted by order.
    static std::vector<Entry> Entries();
};

}  // namespace engine

#define ENGINE_SYSTEM_CONCAT_(a, b) a##b
#define ENGINE_SYSTEM_CONCAT(a, b) ENGINE_SYSTEM_CONCAT_(a, b)
#define ENGINE_REGISTER_SYSTEM(Type, order)                                           \
    static const bool ENGINE_SYSTEM_CONCAT(s_SystemRegistered_, __LINE__) =           \
        ::engine::SystemRegistry::Register((order), [] {                              \
            return std::unique_ptr<::engine::EngineSystem>(std::make_unique<Type>()); \
        })
