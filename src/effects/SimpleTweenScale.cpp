/*
 * Starts one ping-pong scale tween, at once or through a delayed Invoke, and leaves the rest to
 * the tween library.
 */
#include "effects/SimpleTweenScale.h"

#include <glm/vec3.hpp>

#include "platform/anim/Tween.h"
#include "platform/core/ComponentFactory.h"

ENGINE_REGISTER_COMPONENT(SimpleTweenScale);

SimpleTweenScale::SimpleTweenScale() {
    // Start invokes the method by this name, so the two strings must stay the same.
    BindMethod("ScaleStart", &SimpleTweenScale::ScaleStart);
}

void SimpleTweenScale::Fields(engine::FieldVisitor& v) {
    v.Field("TimeValue", TimeValue);
    v.Field("ScaleValue", ScaleValue);
    v.Field("DelayValue", DelayValue);
}

void SimpleTweenScale::Start() {
    // A delay of 0.001 or less starts the tween within Start itself.
    if (DelayValue > 0.001f) {
        Invoke("ScaleStart", DelayValue);
    } else {
        ScaleStart();
    }
}

void SimpleTweenScale::ScaleStart() {
    engine::Tween::ScaleTo(GetGameObject(), {{"scale", glm::vec3(ScaleValue)},
                                             {"time", TimeValue},
                                             {"looptype", "pingPong"},
                                             {"easetype", "linear"}});
}
