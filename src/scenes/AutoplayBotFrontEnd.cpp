// The bot on the front-end screens: it keeps the language the selector offers and starts the
// game from the title, after a moment of reading each screen.
#include "scenes/AutoplayBot.h"
#include "scenes/SceneInit.h"
#include "scenes/SceneTitle.h"

bool AutoplayBot::throughFrontEnd(engine::BotHands& hands) {
    const char* button = nullptr;
    if (SceneInit::ms_pkInstance) {
        button = "OptionClose";
    } else if (const SceneTitle* title = SceneTitle::ms_pkInstance) {
        button = title->m_bButton1_Start ? "OnButton1" : "OnButton2";
    } else {
        return false;
    }
    hands.held = false;
    engine::UIControl* control = FindControl(button);
    if (!control) {
        return true;  // not on screen yet
    }
    if (m_frontEndAt < 0.0) {
        m_frontEndAt = m_now + Uniform(0.4, 1.5);
    } else if (m_now >= m_frontEndAt) {
        m_frontEndAt = -1.0;
        tapControl(hands, control);
    }
    return true;
}
