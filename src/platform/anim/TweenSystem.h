#pragma once
// The running tweens of an Engine; Tween's static calls land here. See Tween.h for what
// callers may rely on. Main thread only.
#include <array>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "platform/anim/Easing.h"
#include "platform/anim/Tween.h"
#include "platform/app/EngineSystem.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/MessageArg.h"

namespace engine {

enum class TweenLoop { None, Loop, PingPong };

struct TweenParams {
    TweenKind kind = TweenKind::Move;
    Handle<GameObject> target;
    float time = 1.0f;
    float delay = 0.0f;
    Ease ease = kDefaultEase;
    TweenLoop loop = TweenLoop::None;
    bool realTime = false;
    bool local = false;  // MoveTo only
    bool includeChildren = true;
    glm::vec4 to{0.0f};
    std::array<bool, 4> given{false, false, false, false};  // which axes / channels change
    std::string onComplete;
    Handle<GameObject> onCompleteTarget;  // unset: the tweened object
    bool hasCompleteTarget = false;
    MessageArg onCompleteArg;
};

class TweenSystem : public EngineSystem {
public:
    static TweenSystem* Current();

    TweenId Add(TweenParams params);
    void Stop(GameObject* target, const TweenKind* kind);
    void Stop(TweenId id);
    bool IsRunning(TweenId id) const;
    int Count(GameObject* target) const;

    void Animate(float gameDt, float realDt) override;
    void Shutdown() override { m_Tweens.clear(); }

private:
    struct ColorTrack {
        Handle<Component> component;
        glm::vec4 from;
        glm::vec4 to;
    };
    struct Running {
        TweenParams params;
        TweenId id = 0;
        bool started = false;
        bool dead = false;
        float elapsed = 0.0f;
        float delayLeft = 0.0f;
        glm::vec4 from{0.0f};
        glm::vec4 to{0.0f};
        glm::quat baseRotation{1.0f, 0.0f, 0.0f, 0.0f};
        std::vector<ColorTrack> colors;  // Color: each colourable from its own start
    };
    struct Completion {
        Handle<GameObject> target;
        std::string method;
        MessageArg arg;
    };

    void Begin(Running& r, GameObject* target);
    void Apply(Running& r, GameObject* target, float t);
    // Advances one tween; false once it is over.
    bool Step(Running& r, float dt, std::vector<Completion>& done);

    std::vector<Running> m_Tweens;
    TweenId m_NextId = 1;
};

}  // namespace engine
