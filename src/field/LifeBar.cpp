/*
 * Creates a life bar and drives it through the UIProgressBar on its object. Make starts it at 0
 * and ShowDamage sets it to the share of life already taken, so the bar fills up towards death.
 */
#include "field/LifeBar.h"

#include "platform/core/GameObject.h"
#include "platform/ui/UIProgressBar.h"

namespace LifeBar {

engine::GameObject* Make(engine::GameObject* tmpl, engine::GameObject* owner) {
    if (!tmpl || !owner) {
        return nullptr;
    }
    // Under its owner a copy keeps the template's own local placement.
    engine::GameObject* bar = engine::Instantiate(tmpl, owner);
    bar->SetActive(true);
    Show(bar, 0.0f);
    return bar;
}

void Show(engine::GameObject* bar, float fraction) {
    if (engine::UIProgressBar* p = bar ? bar->GetComponent<engine::UIProgressBar>() : nullptr) {
        p->SetValue(fraction);
    }
}

// The result does not depend on bar, since Monster::OnHit takes it as the sign of death. With max
// 2.99, taken 1 shows about 0.33 and taken 3 hides the bar.
bool ShowDamage(engine::GameObject* bar, float taken, float max) {
    if (taken >= max) {
        if (bar) {
            bar->SetActive(false);
        }
        return true;
    }
    Show(bar, taken / max);
    return false;
}

float Value(const engine::GameObject* bar) {
    const engine::UIProgressBar* p = bar ? bar->GetComponent<engine::UIProgressBar>() : nullptr;
    return p ? p->Value() : 0.0f;
}

}  // namespace LifeBar
