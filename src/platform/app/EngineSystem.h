#pragma once
// A subsystem the engine drives from its frame (physics, animation, tweens, UI). Each hook
// runs at its step of the frame, for every system in the order they were added.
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

}  // namespace engine
