/*
 * Shows a coin amount, lets it rise and hides its own object when the time is up. SetCoinNum()
 * places and starts the text, and Update() moves it until m_fEndTime.
 */
#include "effects/EffectCoinDropText.h"

#include "definitions/GlobalData.h"
#include "platform/core/ComponentFactory.h"
#include "platform/core/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/UILabel.h"

ENGINE_REGISTER_COMPONENT(EffectCoinDropText);

void EffectCoinDropText::Awake() {
    remember();
}

// Reads the scene's position and colour once, before the first pop-up changes them. A later read
// would take the risen place, or the double-coin colour, as the starting values.
void EffectCoinDropText::remember() {
    if (m_bRemembered) {
        return;
    }
    m_bRemembered = true;
    m_tm = &GetTransform();
    m_initPos = m_tm->LocalPosition();
    m_text = GetGameObject()->GetComponent<engine::UILabel>();
    if (m_text) {
        initColor = m_text->GetColor();
    }
}

void EffectCoinDropText::Start() {
    if (GlobalData* g = GlobalData::Manager) {
        m_prevstring = g->GetString(eStrIndex::AddCoin);
    }
    // A pop-up started before the first frame is already showing.
    if (m_fEndTime <= 0.0f) {
        GetGameObject()->SetActive(false);
    }
}

void EffectCoinDropText::SetCoinNum(float nowtime, int coinnum, float x, bool doublecoin) {
    remember();
    // A pop-up can come before Start() has fetched the prefix, so it is fetched here when still
    // empty.
    if (m_prevstring.empty()) {
        if (GlobalData* g = GlobalData::Manager) {
            m_prevstring = g->GetString(eStrIndex::AddCoin);
        }
    }
    GetGameObject()->SetActive(true);
    m_fEndTime = nowtime + showtime;
    // Only x follows the pay-out; y and z return to the scene's values, which undoes the rise of
    // the previous use.
    m_tm->SetLocalPosition(glm::vec3(x, m_initPos.y, m_initPos.z));
    if (m_text) {
        m_text->SetText(m_prevstring + std::to_string(coinnum));
        m_text->SetColor(doublecoin ? doublecoincolor : initColor);
    }
}

void EffectCoinDropText::Update() {
    if (m_fEndTime < static_cast<float>(engine::Time::GameTime())) {
        GetGameObject()->SetActive(false);
        return;
    }
    const float dt = engine::Time::DeltaTime();
    glm::vec3 p = m_tm->LocalPosition();
    p.y += risespeed_y * dt;
    p.z += risespeed_z * dt;
    m_tm->SetLocalPosition(p);
}
