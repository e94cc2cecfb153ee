/*
 * Start applies the first state and sets a deadline; Update flips OnOff once game time has passed
 * it, sets the next deadline and applies the new state through show. OnOff is thus both the
 * initial setting and the running state.
 */
#include "effects/SimpleTweenOnOff.h"

#include "platform/core/ComponentFactory.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/time/Time.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISprite.h"

ENGINE_REGISTER_COMPONENT(SimpleTweenOnOff);

namespace {

float Now() {
    return static_cast<float>(engine::Time::GameTime());
}

}  // namespace

void SimpleTweenOnOff::Fields(engine::FieldVisitor& v) {
    v.Field("TimeValue", TimeValue);
    v.Field("DelayValue", DelayValue);
    v.Field("OnOff", OnOff);
}

// A mesh switches its renderer; a UI sprite its visibility; a label has neither, so its
// colour's alpha stands in.
void SimpleTweenOnOff::show() {
    engine::GameObject* g = GetGameObject();
    if (auto* r = g->GetComponent<engine::MeshRenderer>()) {
        r->SetEnabled(OnOff);
    }
    if (auto* s = g->GetComponent<engine::UISprite>()) {
        s->SetVisible(OnOff);
    }
    if (auto* l = g->GetComponent<engine::UILabel>()) {
        glm::vec4 c = l->GetColor();
        c.a = OnOff ? 1.0f : 0.0f;
        l->SetColor(c);
    }
}

void SimpleTweenOnOff::Start() {
    m_fUpdateTime = Now() + TimeValue;
    // Started at 10 with TimeValue 1 and DelayValue 0.5, the first switch comes after 11.5.
    if (DelayValue > 0.0f) {
        m_fUpdateTime += DelayValue;
    }
    show();
}

void SimpleTweenOnOff::Update() {
    const float now = Now();
    if (now > m_fUpdateTime) {
        OnOff = !OnOff;
        // Counted from now, so a long stall gives one switch, not a burst: due at 5 but made at
        // 5.3, the next is at 6.3 with TimeValue 1.
        m_fUpdateTime = now + TimeValue;
        show();
    }
}
