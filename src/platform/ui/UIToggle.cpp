/*
 * Keeps a two-valued state and what is drawn in step. Awake repairs the loaded fields, then a
 * click or SetState changes m_State; these paths end in Show, which pushes the state to the listed
 * objects and the sprite.
 */
#include "platform/ui/UIToggle.h"

#include <cstdio>

#include "platform/core/ComponentFactory.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UISprite.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(UIToggle);

void UIToggle::Fields(FieldVisitor& v) {
    UIControl::Fields(v);
    v.Field("state", m_State);
    v.Field("stateObjects", m_StateObjects);
    v.Field("statePixels", m_StatePixels);
}

void UIToggle::Awake() {
    UIControl::Awake();
    const std::string path = GetGameObject()->Path();
    if (m_State != 0 && m_State != 1) {
        std::fprintf(stderr, "ui: toggle %s: state %d is not 0 or 1; using 0\n", path.c_str(),
                     m_State);
        m_State = 0;
    }
    if (!m_StatePixels.empty() && m_StatePixels.size() != 4) {
        std::fprintf(stderr, "ui: toggle %s: statePixels needs 4 numbers; ignoring them\n",
                     path.c_str());
        m_StatePixels.clear();
    }
    Show();
}

void UIToggle::SetState(int state) {
    if (state != 0 && state != 1) {
        std::fprintf(stderr, "ui: toggle %s: state %d is not 0 or 1\n",
                     GetGameObject() ? GetGameObject()->Path().c_str() : "?", state);
        return;
    }
    m_State = state;
    Show();
}

void UIToggle::OnClick() {
    // The flip relies on m_State being 0 or 1, which Awake and SetState ensure; a 2 would become
    // -1.
    m_State = 1 - m_State;
    Show();
}

void UIToggle::Show() {
    // Entries past the second match no state and are switched off; a null reference is skipped.
    for (size_t i = 0; i < m_StateObjects.size(); ++i) {
        if (GameObject* g = m_StateObjects[i].Get()) {
            g->SetActive(static_cast<int>(i) == m_State);
        }
    }
    if (m_StatePixels.size() == 4) {
        if (UISprite* s = GetGameObject()->GetComponent<UISprite>()) {
            // State 1 gives i = 2, so the sprite takes elements 2 and 3.
            const size_t i = static_cast<size_t>(m_State) * 2;
            s->SetLowerLeftPixel({m_StatePixels[i], m_StatePixels[i + 1]});
        }
    }
}

}  // namespace engine
