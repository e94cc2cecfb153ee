/*
 * Hands one endless ping-pong tween to the tween library in Start; both values are read then and
 * there is no per-frame code here.
 */
#include "effects/SimpleTweenAlpha.h"

#include "platform/anim/Tween.h"
#include "platform/core/ComponentFactory.h"

ENGINE_REGISTER_COMPONENT(SimpleTweenAlpha);

void SimpleTweenAlpha::Fields(engine::FieldVisitor& v) {
    v.Field("TimeValue", TimeValue);
    v.Field("AphaValue", AphaValue);
}

void SimpleTweenAlpha::Start() {
    engine::Tween::ColorTo(GetGameObject(),
                           {{"a", AphaValue}, {"time", TimeValue}, {"looptype", "pingPong"}});
}
