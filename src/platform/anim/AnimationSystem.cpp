// Advances every animation player of an active object: on game time in the frame's animation
// step, or per fixed step for players that move physics bodies.
#include "platform/anim/Animation.h"
#include "platform/app/EngineSystem.h"
#include "platform/core/GameObject.h"

namespace engine {

namespace {

class AnimationSystem : public EngineSystem {
public:
    void FixedStep(float dt) override { Step(dt, true); }
    void Animate(float gameDt, float /*realDt*/) override { Step(gameDt, false); }

private:
    static void Step(float dt, bool physics) {
        Animation::Players(physics).ForEach([&](Animation* a) {
            // Advance does nothing for a player with no clip playing: asked first, as it is
            // the cheapest test.
            if (a->IsPlaying() && a->AnimatePhysics() == physics &&
                a->GetGameObject()->ActiveInHierarchy()) {
                a->Advance(dt);
            }
        });
    }
};

}  // namespace

ENGINE_REGISTER_SYSTEM(AnimationSystem, 200);

}  // namespace engine
