/*
 * Switches a button's sprite between two atlas positions by moving its lower left pixel. The
 * sprite's first position is remembered as the figure's own before any change is made.
 */
#include "ui/FigureIcon.h"

#include "platform/core/ComponentFactory.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UISprite.h"

ENGINE_REGISTER_COMPONENT(FigureIcon);

void FigureIcon::Awake() {
    TakeSprite();
}

// Reads the sprite once. A second read after ChangePixel(false) would remember the locked picture
// as the figure's own, and the real one would be lost.
void FigureIcon::TakeSprite() {
    if (m_bTaken) {
        return;
    }
    m_bTaken = true;
    m_spr = GetGameObject()->GetComponent<engine::UISprite>();
    if (engine::UISprite* spr = m_spr.Get()) {
        lowerLeftPixel = spr->LowerLeftPixel();
    }
}

void FigureIcon::Start() {
    SetEnabled(false);
}

void FigureIcon::ChangePixel(bool bSrc) {
    // The menu may ask before the button's first frame.
    TakeSprite();
    if (engine::UISprite* spr = m_spr.Get()) {
        spr->SetLowerLeftPixel(bSrc ? lowerLeftPixel : glm::vec2(px, py));
    }
}

bool FigureIcon::ShowsOwnPicture() const {
    const engine::UISprite* spr = m_spr.Get();
    return spr && spr->LowerLeftPixel() == lowerLeftPixel;
}
