/*
 * Runs the start-up scene as a small state machine made of three flags and one shared deadline,
 * m_fUpdateTime. Start() picks the opening state: a stored choice sets m_bSelectLang and leaves
 * the language lists empty; otherwise the lists are filled and either the connection wait or the
 * selector begins. Update() acts on the deadline according to that state, and endWaiting() turns
 * the wait into the selector, whether the timeout or a connection callback comes first. m_bLeaving
 * is set with each scene load and stops Update() and OptionClose() from starting another.
 */
#include "scenes/SceneInit.h"

#include "definitions/GameDefine.h"
#include "definitions/GlobalData.h"
#include "effects/SoundManager.h"
#include "platform/app/AppServices.h"
#include "platform/core/ComponentFactory.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/storage/PrefStore.h"
#include "platform/time/Time.h"
#include "platform/ui/UILabel.h"
#include "scenes/FrontEndDump.h"
#include "scenes/LanguageList.h"

ENGINE_REGISTER_COMPONENT(SceneInit);

namespace {

float Now() {
    return static_cast<float>(engine::Time::GameTime());
}

void SetActive(const engine::ObjectRef& ref, bool active) {
    if (engine::GameObject* obj = ref.Get()) {
        obj->SetActive(active);
    }
}

// Does nothing when the object is gone or has no label, so callers need not check their references
// first.
void SetLabel(const engine::ObjectRef& ref, const std::string& text) {
    engine::GameObject* obj = ref.Get();
    if (auto* label = obj ? obj->GetComponent<engine::UILabel>() : nullptr) {
        label->SetText(text);
    }
}

}  // namespace

SceneInit::SceneInit() {
    bindMethods();
}

// Copies only the fields set in the scene. The flags, indices and lists keep their initial values,
// so a copy starts its own run through Start(), and it needs its own method bindings.
SceneInit::SceneInit(const SceneInit& other)
    : ComponentT(other),
      SelectLang(other.SelectLang),
      AdultPanel(other.AdultPanel),
      LangText(other.LangText),
      LangTitle(other.LangTitle),
      ButtonText(other.ButtonText),
      LoadIcon(other.LoadIcon) {
    bindMethods();
}

SceneInit::~SceneInit() {
    // A copy that never woke, or an instance already replaced by a later one, must not clear the
    // pointer of the live controller.
    if (ms_pkInstance == this) {
        ms_pkInstance = nullptr;
    }
}

void SceneInit::bindMethods() {
    BindMethod("ChangeLangL", &SceneInit::ChangeLangL);
    BindMethod("ChangeLangR", &SceneInit::ChangeLangR);
    BindMethod("OptionClose", &SceneInit::OptionClose);
    BindMethod("OnConnectSuccess", &SceneInit::OnConnectSuccess);
    BindMethod("OnConnectFail", &SceneInit::OnConnectFail);
}

void SceneInit::Fields(engine::FieldVisitor& v) {
    v.Field("SelectLang", SelectLang);
    v.Field("AdultPanel", AdultPanel);
    v.Field("LangText", LangText);
    v.Field("LangTitle", LangTitle);
    v.Field("ButtonText", ButtonText);
    v.Field("LoadIcon", LoadIcon);
}

void SceneInit::Awake() {
    ms_pkInstance = this;
    GlobalData::GetManager()->Startup();
    FrontEndDump::Install();
}

void SceneInit::Start() {
    SetActive(LoadIcon, false);
    SetActive(AdultPanel, false);
    SetActive(SelectLang, false);
    if (engine::Camera* cam = engine::Camera::Main()) {
        cam->SetBackgroundColor(glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    }
    // Returns with m_fUpdateTime still 0, so the deadline in Update() has passed as soon as game
    // time is above 0.
    if (LanguageList::HasStoredChoice()) {
        m_bSelectLang = true;
        return;
    }
    const LanguageList::Texts texts = LanguageList::LoadAll();
    m_LangList = texts.names;
    m_LangExpList = texts.prompts;
    // Prompts and button captions share one list: all prompts first, then all captions in the same
    // language order. showPrompt() depends on this layout.
    m_LangExpList.insert(m_LangExpList.end(), texts.buttons.begin(), texts.buttons.end());
    // Both start at the current language. m_preLangIdx then stays put, so OptionClose() can tell
    // whether the player really changed it.
    m_preLangIdx = m_nowLangIdx = ToInt(GameDefine::NationCode);
    m_displayLangIdx = 0;
    showName();
    showPrompt();
    if (engine::AppServices::Get().InternetReachable()) {
        SetActive(LoadIcon, true);
        m_bNeedTapjoyConnect = true;
    } else {
        SetActive(SelectLang, true);
    }
    // One deadline for both cases: the end of the wait when the icon shows, or the first prompt
    // change when the selector is already open.
    m_fUpdateTime = Now() + DisplayLangTime;
}

void SceneInit::Update() {
    if (m_bLeaving) {
        return;
    }
    const float now = Now();
    if (m_bNeedTapjoyConnect) {
        if (engine::GameObject* icon = LoadIcon.Get()) {
            // Scaled by the frame time so the speed does not depend on the frame rate: a frame of
            // 0.1 s turns the icon by -27 degrees.
            icon->GetTransform().Rotate(
                glm::vec3(0.0f, 0.0f, kLoadIconTurn * engine::Time::DeltaTime()));
        }
        if (now > m_fUpdateTime) {
            endWaiting();
        }
        return;
    }
    if (m_bSelectLang) {
        if (now > m_fUpdateTime) {
            m_bLeaving = true;
            engine::SceneManager::Get().LoadScene("SceneTitle");
        }
        return;
    }
    if (now > m_fUpdateTime) {
        m_displayLangIdx = LanguageList::Step(m_displayLangIdx, 1, langCount());
        showPrompt();
        m_fUpdateTime = now + DisplayLangTime;
    }
}

void SceneInit::OnDestroy() {
    if (ms_pkInstance == this) {
        ms_pkInstance = nullptr;
    }
}

void SceneInit::endWaiting() {
    // A callback can arrive after the timeout has already opened the selector. Without this check
    // it would restart the prompt timer.
    if (!m_bNeedTapjoyConnect) {
        return;
    }
    m_bNeedTapjoyConnect = false;
    SetActive(LoadIcon, false);
    SetActive(SelectLang, true);
    m_fUpdateTime = Now() + DisplayLangTime;
}

void SceneInit::showPrompt() {
    const size_t n = m_LangList.size();
    const auto k = static_cast<size_t>(m_displayLangIdx);
    // With 11 languages and k = 2, the prompt is entry 2 and the caption entry 13. The check skips
    // the update when the lists are empty or the captions are incomplete, leaving the old texts in
    // place.
    if (k < n && n + k < m_LangExpList.size()) {
        SetLabel(LangTitle, m_LangExpList[k]);
        SetLabel(ButtonText, m_LangExpList[n + k]);
    }
}

void SceneInit::showName() {
    if (m_nowLangIdx >= 0 && m_nowLangIdx < langCount()) {
        SetLabel(LangText, m_LangList[static_cast<size_t>(m_nowLangIdx)]);
    }
}

// The arrows move only the choice in m_nowLangIdx. The cycling prompt has its own index,
// m_displayLangIdx, and goes on undisturbed.
void SceneInit::ChangeLangL() {
    SoundManager::GetManager()->PlaySoundTouch();
    m_nowLangIdx = LanguageList::Step(m_nowLangIdx, -1, langCount());
    showName();
}

void SceneInit::ChangeLangR() {
    SoundManager::GetManager()->PlaySoundTouch();
    m_nowLangIdx = LanguageList::Step(m_nowLangIdx, 1, langCount());
    showName();
}

void SceneInit::OptionClose() {
    // The list is empty when a stored choice skipped the selector, so a confirm has nothing to act
    // on then.
    if (m_bLeaving || m_bNeedTapjoyConnect || m_LangList.empty()) {
        return;
    }
    SoundManager::GetManager()->PlaySoundTouch();
    // Confirming the current language needs no switch, but the choice is still written under
    // "lang".
    if (m_nowLangIdx == m_preLangIdx) {
        engine::PrefStore::Get().SetInt("lang", m_nowLangIdx);
        m_bLeaving = true;
        engine::SceneManager::Get().LoadScene("SceneTitle");
        return;
    }
    // When the switch is refused, m_bLeaving stays false and the selector remains usable for
    // another try.
    if (GlobalData::GetManager()->ChangeNationCode(static_cast<eNATIONCODE>(m_nowLangIdx))) {
        m_bLeaving = true;
        engine::SceneManager::Get().LoadScene("SceneChangeLang");
    }
}

std::string_view SceneInit::Phase() const {
    // Tested first because the other flags are not cleared on leaving: on the way to the title
    // m_bSelectLang is still true.
    if (m_bLeaving) {
        return "leaving";
    }
    if (m_bNeedTapjoyConnect) {
        return "waiting";
    }
    return m_bSelectLang ? "to_title" : "selecting";
}
