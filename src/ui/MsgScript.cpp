/*
 * Shows a message on the label of its own object and hides the whole object when the time is up.
 * SetText stores an end time in game seconds, which Update compares with the current game time.
 * Start and ChangeStatus hide the object only while no line is up, so neither cuts one short.
 */
#include "ui/MsgScript.h"

#include "platform/core/ComponentFactory.h"
#include "platform/core/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/UILabel.h"

ENGINE_REGISTER_COMPONENT(MsgScript);

namespace {

float Now() {
    return static_cast<float>(engine::Time::GameTime());
}

}  // namespace

void MsgScript::Awake() {
    m_text = GetGameObject()->GetComponent<engine::UILabel>();
}

void MsgScript::Start() {
    // A line set before the first frame stays for its time.
    if (!m_bShow) {
        GetGameObject()->SetActive(false);
    }
}

void MsgScript::Update() {
    if (m_bShow && m_fUpdateTime < Now()) {
        m_bShow = false;
        GetGameObject()->SetActive(false);
    }
}

void MsgScript::SetText(const std::string& text) {
    m_bShow = true;
    // An end time, not a countdown: set at 10.0 it is 11.2, and the first Update past that hides
    // the line.
    m_fUpdateTime = Now() + kShowSeconds;
    if (!m_text) {
        m_text = GetGameObject()->GetComponent<engine::UILabel>();  // before Awake
    }
    if (engine::UILabel* label = m_text.Get()) {
        label->SetText(text);
    }
    GetGameObject()->SetActive(true);
}

void MsgScript::ChangeStatus() {
    if (!m_bShow) {
        GetGameObject()->SetActive(false);
    }
}

const std::string& MsgScript::Text() const {
    static const std::string empty;
    const engine::UILabel* label = m_text.Get();
    return label ? label->Text() : empty;
}
