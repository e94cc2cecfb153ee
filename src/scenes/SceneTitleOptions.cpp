// The title's option panel: music, effects and graphics quality toggles, and the language
// with the same change flow as the start-up selector.
#include "definitions/GlobalData.h"
#include "effects/SoundManager.h"
#include "platform/core/SceneManager.h"
#include "platform/storage/PrefStore.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UIToggle.h"
#include "profile/UserInfo.h"
#include "scenes/LanguageList.h"
#include "scenes/SceneTitle.h"

namespace {

// State 0 shows "on", 1 "off".
void ShowToggle(engine::GameObject* option, std::string_view name, bool on) {
    // A missing panel, a missing child or a child without a UIToggle ends here quietly, so a scene
    // may leave out any of these switches.
    engine::GameObject* obj = option ? option->FindChild(name) : nullptr;
    if (auto* toggle = obj ? obj->GetComponent<engine::UIToggle>() : nullptr) {
        toggle->SetState(on ? 0 : 1);
    }
}

void Touch() {
    SoundManager::GetManager()->PlaySoundTouch();
}

}  // namespace

void SceneTitle::showOptionState() {
    const UserInfo* user = UserInfo::Manager;
    if (!user) {
        return;
    }
    ShowToggle(option, "opt_bgm", user->bOnBGM);
    ShowToggle(option, "opt_eff", user->bOnSound);
    ShowToggle(option, "opt_hq", user->bHQ);
}

void SceneTitle::showLangName() {
    auto* label = m_LangText ? m_LangText->GetComponent<engine::UILabel>() : nullptr;
    // With an empty list or an index outside it, the label keeps the text it had.
    if (label && m_nowLangIdx >= 0 && m_nowLangIdx < static_cast<int>(m_LangList.size())) {
        label->SetText(m_LangList[static_cast<size_t>(m_nowLangIdx)]);
    }
}

void SceneTitle::toggleBGM() {
    Touch();
    if (UserInfo* user = UserInfo::Manager) {
        user->SetToggleOption(0);
    }
    // The switches are redrawn from the profile instead of being flipped here, so they show what
    // SetToggleOption left there.
    showOptionState();
}

void SceneTitle::toggleSound() {
    Touch();
    if (UserInfo* user = UserInfo::Manager) {
        user->SetToggleOption(1);
    }
    showOptionState();
}

void SceneTitle::toggleTips() {
    Touch();
    if (UserInfo* user = UserInfo::Manager) {
        user->SetToggleOption(2);
    }
    showOptionState();
}

void SceneTitle::ChangeLangL() {
    Touch();
    // Only the pending choice moves and its name is shown; nothing is stored or switched until
    // OptionClose compares it with m_preLangIdx.
    m_nowLangIdx = LanguageList::Step(m_nowLangIdx, -1, static_cast<int>(m_LangList.size()));
    showLangName();
}

void SceneTitle::ChangeLangR() {
    Touch();
    m_nowLangIdx = LanguageList::Step(m_nowLangIdx, 1, static_cast<int>(m_LangList.size()));
    showLangName();
}

void SceneTitle::OptionClose() {
    if (!OptionOpen()) {
        return;
    }
    Touch();
    // ChangeNationCode is asked only when the choice differs. With m_preLangIdx 2 and m_nowLangIdx
    // 5 it gets 5: on true the scene is left with the panel still up, on false the code goes on to
    // close the panel.
    if (m_nowLangIdx != m_preLangIdx &&
        GlobalData::GetManager()->ChangeNationCode(static_cast<eNATIONCODE>(m_nowLangIdx))) {
        m_bLeaving = true;
        GlobalData::GetManager()->bInputDisable = true;
        engine::SceneManager::Get().LoadScene("SceneChangeLang");
        return;
    }
    // First-run path, taken when the language was left as it was. The flag is cleared first, so a
    // later close does not bring the title in again; after a refused change the indexes differ and
    // the flag stays set.
    if (m_nowLangIdx == m_preLangIdx && m_bRunOnce) {
        m_bRunOnce = false;
        engine::PrefStore::Get().SetInt("lang", m_nowLangIdx);
        bringInTitle();
    }
    // The panel's buttons must stop taking touches once it is out of sight.
    if (engine::UIPanel* panel = option->GetComponent<engine::UIPanel>()) {
        // The callback works on the panel it is handed and captures nothing from the title.
        panel->Dismiss([](engine::UIPanel& p) { p.GetGameObject()->SetActive(false); });
    } else {
        option->SetActive(false);
    }
}
