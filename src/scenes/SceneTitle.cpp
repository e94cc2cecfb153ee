/*
 * Drives the title scene from its first frame to the departure for the game or the tutorial.
 * Awake() finds the scene objects once, keeps them as raw pointers and fills in artwork and texts;
 * Start() resets input, time scale and music, then starts the chained entrance of the artwork and
 * the button list. After that Update() serves the back key and a pending review request, while the
 * button methods react to touches. Both ways out end in leaveFor(), which tests the target scene
 * before it gives anything up. Scene parts may be missing, so the pointers are checked before they
 * are followed.
 */
#include "scenes/SceneTitle.h"

#include <cstdio>

#include "definitions/GameDefine.h"
#include "definitions/GlobalData.h"
#include "effects/SoundManager.h"
#include "platform/anim/Animation.h"
#include "platform/app/AppServices.h"
#include "platform/core/ComponentFactory.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/services/GameService.h"
#include "platform/services/ProductSettings.h"
#include "platform/storage/PrefStore.h"
#include "platform/time/Time.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPanel.h"
#include "scenes/FrontEndDump.h"
#include "scenes/LanguageList.h"
#include "scenes/SceneLoadCheck.h"
#include "ui/AchievementsWindow.h"
#include "ui/QuitWindow.h"
#include "ui/TitleTexts.h"
#include "ui/WindowCommon.h"

ENGINE_REGISTER_COMPONENT(SceneTitle);

namespace wc = window_common;

namespace {

// In front of the version on the title.
constexpr const char* kVersionNotice = "Monster Coin Pusher  ";

engine::GameObject* FindAny(std::string_view path) {
    return engine::SceneManager::Get().ActiveScene().FindByPath(path, true);
}

void SetActive(engine::GameObject* obj, bool active) {
    if (obj) {
        obj->SetActive(active);
    }
}

// Accepts null and also returns null for an object without a panel, so callers need a single
// check.
engine::UIPanel* PanelOf(engine::GameObject* obj) {
    return obj ? obj->GetComponent<engine::UIPanel>() : nullptr;
}

}  // namespace

// A window slot without its script yet takes no message.
void SceneTitle::askSlot(engine::GameObject* slot, const char* method) {
    if (slot && slot->GetComponent<engine::Behaviour>()) {
        wc::Answer(slot, method);
    }
}

namespace {

SoundManager* Sound() {
    return SoundManager::GetManager();
}

}  // namespace

SceneTitle::SceneTitle() {
    bindMethods();
}

// Only the scene settings are copied. The object pointers belong to the other instance's scene
// objects, so a copy starts with null ones and finds its own in Awake().
SceneTitle::SceneTitle(const SceneTitle& other)
    : ComponentT(other),
      UpgradeUrl(other.UpgradeUrl),
      m_bFreeCoinButton(other.m_bFreeCoinButton),
      m_bRunOnce(other.m_bRunOnce) {
    bindMethods();
}

SceneTitle::~SceneTitle() {
    // A copy that never woke must not clear the pointer of the title that is live.
    if (ms_pkInstance == this) {
        ms_pkInstance = nullptr;
    }
}

void SceneTitle::bindMethods() {
    BindMethod("OnButton1", &SceneTitle::OnButton1);
    BindMethod("OnButton2", &SceneTitle::OnButton2);
    BindMethod("OnButton3", &SceneTitle::OnButton3);
    BindMethod("OnButton4", &SceneTitle::OnButton4);
    BindMethod("OnButtonFreeCoin", &SceneTitle::OnButtonFreeCoin);
    BindMethod("OnButtonUpgrade", &SceneTitle::OnButtonUpgrade);
    BindMethod("toggleBGM", &SceneTitle::toggleBGM);
    BindMethod("toggleSound", &SceneTitle::toggleSound);
    BindMethod("toggleTips", &SceneTitle::toggleTips);
    BindMethod("ChangeLangL", &SceneTitle::ChangeLangL);
    BindMethod("ChangeLangR", &SceneTitle::ChangeLangR);
    BindMethod("OptionClose", &SceneTitle::OptionClose);
    BindMethod("OnGoogleIn", &SceneTitle::OnGoogleIn);
    BindMethod("OnGoogleOut", &SceneTitle::OnGoogleOut);
    BindMethod("OnGoogleAchieve", &SceneTitle::OnGoogleAchieve);
    BindMethod("OnGoogleLeaderBoard", &SceneTitle::OnGoogleLeaderBoard);
    BindMethod("QuitWindowCancel", &SceneTitle::QuitWindowCancel);
    BindMethod("OnGotoReview", &SceneTitle::OnGotoReview);
    BindMethod("OnEscFunc", &SceneTitle::OnEscFunc);
    BindMethod("OnButtonBatang", &SceneTitle::OnButtonBatang);
}

void SceneTitle::Fields(engine::FieldVisitor& v) {
    v.Field("UpgradeUrl", UpgradeUrl);
    v.Field("m_bFreeCoinButton", m_bFreeCoinButton);
    v.Field("m_bRunOnce", m_bRunOnce);
}

std::string_view SceneTitle::TitlePath(eNATIONCODE code) {
    switch (code) {
        case eNATIONCODE::KO:
            return "/MainCamera/title_ko";
        case eNATIONCODE::CN:
            return "/MainCamera/title_cn";
        case eNATIONCODE::TW:
            return "/MainCamera/title_tw";
        // English and every language without artwork of its own share this path.
        default:
            return "/MainCamera/title_en";
    }
}

void SceneTitle::Awake() {
    ms_pkInstance = this;
    GlobalData::GetManager()->Startup();
    FrontEndDump::Install();
    m_LangList = LanguageList::LoadNames();
    m_preLangIdx = m_nowLangIdx = ToInt(GameDefine::NationCode);
    // Has to come before the artwork and label steps below, which work through the pointers it
    // fills.
    findObjects();
    SetActive(m_titlename, false);
    // Only the artwork of the current language shows.
    for (eNATIONCODE code : {eNATIONCODE::EN, eNATIONCODE::KO, eNATIONCODE::CN, eNATIONCODE::TW}) {
        engine::GameObject* art = FindAny(TitlePath(code));
        // For a language without its own artwork, title is the object at title_en, so the EN pass
        // matches and the other three are hidden. When title is null, whatever artwork exists is
        // hidden.
        SetActive(art, art == title);
    }
    setButtonLabels();
    SetActive(freecoinbutton, m_bFreeCoinButton);
    setVersion();
    setOwnTexts();
    // Update() polls this value: a stored 100 opens the review window, and a missing entry counts
    // as 0.
    mReview = engine::PrefStore::Get().GetInt("weiv", 0);
    Sound()->SoundStart("/z_list");
}

void SceneTitle::findObjects() {
    const std::string pm = kPanelManager;
    auto below = [&pm](std::string_view rest) { return FindAny(pm + "/" + std::string(rest)); };
    title = FindAny(TitlePath(GameDefine::NationCode));
    // Missing artwork is reported but not fatal: bringInTitle() then shows the button list without
    // an entrance.
    if (!title) {
        std::fprintf(stderr, "SceneTitle: no %s; no title artwork\n",
                     std::string(TitlePath(GameDefine::NationCode)).c_str());
    }
    buttonlist = below("buttonlist");
    option = below("option");
    if (engine::GameObject* quit = below("QuitPanel")) {
        // Stays null when the panel has no such script; OnEscFunc() and OpenPanel() then treat the
        // window as absent.
        m_quitWindow = quit->GetComponent<QuitWindow>();
    }
    if (engine::GameObject* achieve = below("AchievePanel")) {
        m_achieveWindow = achieve->GetComponent<AchievementsWindow>();
    }
    m_memoWindow = below("MemoWindow");
    reviewWindow = below("ReviewWindow");
    reviewBonus = below("ReviewBonus");
    loadWindow = below("LoadWindow");
    m_titlename = below("titlename");
    // Without the button list these pointers all stay null, and the code that uses them skips its
    // work.
    if (buttonlist) {
        freecoinbutton = buttonlist->FindChild("B_5");
        GooglePlayIn = buttonlist->FindChild("GooglePlayIn");
        GooglePlayOut = buttonlist->FindChild("GooglePlayOut");
        GoogleAchieve = buttonlist->FindChild("GoogleAchieve");
        GoogleLeaderBoard = buttonlist->FindChild("GoogleLeaderBoard");
        RotateObject = buttonlist->FindChild("RotateObject");
    }
    if (option) {
        m_LangText = option->FindChild("lang");
    }
}

void SceneTitle::setButtonLabels() {
    GlobalData* global = GlobalData::GetManager();
    // Read once and kept, so that captions and actions agree: OnButton1() and OnButton2() decide
    // by this same flag. With the tutorial done, B_1 starts the game and B_2 the tutorial; before
    // that the two are swapped, which puts the tutorial first for a new player.
    m_bButton1_Start = global->bTutorialOK;
    if (buttonlist) {
        wc::SetButtonCaption(buttonlist->FindChild("B_1"),
                             m_bButton1_Start ? eStrIndex::ButtonStart : eStrIndex::ButtonTutorial);
        wc::SetButtonCaption(buttonlist->FindChild("B_2"),
                             m_bButton1_Start ? eStrIndex::ButtonTutorial : eStrIndex::ButtonStart);
        wc::SetButtonCaption(buttonlist->FindChild("B_3"), eStrIndex::ButtonOption);
    }
    if (GoogleLeaderBoard) {
        if (engine::GameObject* text = GoogleLeaderBoard->FindChild("text")) {
            wc::SetLabelText(text->GetComponent<engine::UILabel>(),
                             wc::Text(eStrIndex::ButtonRanking));
        }
    }
}

void SceneTitle::setOwnTexts() {
    // The entries are indexed without a size check, so Load() must deliver one for each TitleTexts
    // index used here.
    const std::vector<std::string> texts = TitleTexts::Load();
    auto put = [](engine::GameObject* obj, const std::string& text) {
        engine::UILabel* label = nullptr;
        if (obj) {
            label = obj->GetComponentInChildren<engine::UILabel>(true);
        }
        wc::SetLabelText(label, text);
    };
    put(GooglePlayIn, texts[TitleTexts::SignIn]);
    put(GooglePlayOut, texts[TitleTexts::SignOut]);
    put(GoogleAchieve, texts[TitleTexts::Achievements]);
    if (option) {
        put(option->FindChild("t_bgm"), texts[TitleTexts::Music]);
        put(option->FindChild("t_eff"), texts[TitleTexts::SoundEffects]);
        // This caption comes from the general string table; its neighbours come from TitleTexts.
        put(option->FindChild("t_hq"), wc::Text(eStrIndex::MsgGameQuality));
        put(option->FindChild("t_lang"), texts[TitleTexts::Language]);
    }
}

void SceneTitle::setVersion() {
    engine::GameObject* version = FindAny(kVersionPath);
    if (auto* label = version ? version->GetComponent<engine::UILabel>() : nullptr) {
        label->SetText(kVersionNotice + GameDefine::VersionLabel());
    }
}

void SceneTitle::Start() {
    if (option) {
        wc::SetButtonCaption(option->FindChild("Return"), eStrIndex::ButtonReturn);
        // The panel stays inactive until OnButton3() opens it.
        SetActive(option, false);
    }
    showOptionState();
    showLangName();
    GlobalData* global = GlobalData::GetManager();
    global->bInputDisable = false;
    // Makes this object the receiver for the back key that Update() forwards; leaveFor() withdraws
    // it again.
    global->SetQuitObject(GetGameObject(), true);
    engine::Time::SetTimeScale(1.0f);
    Sound()->PlayBgm("/bgm");
    // Must run before bringInTitle(): its last callback decides about the game-service buttons,
    // and hiding them afterwards could undo that.
    for (engine::GameObject* b :
         {GooglePlayIn, GooglePlayOut, RotateObject, GoogleAchieve, GoogleLeaderBoard}) {
        SetActive(b, false);
    }
    bringInTitle();
    askSlot(m_memoWindow, "CheckFirst");
}

// Plays the entrance in sequence: the artwork panel comes in, then its animation starts and the
// button list comes in, and last the game-service buttons are set. Each step starts from the
// callback of the one before.
void SceneTitle::bringInTitle() {
    engine::UIPanel* panel = PanelOf(title);
    // With no artwork panel there is no callback to bring in the list, so it is switched on
    // directly; otherwise the player would have no buttons.
    if (!panel) {
        SetActive(buttonlist, true);
        return;
    }
    // The callbacks run later and may find the title already gone. The handle then yields null,
    // where a captured this would dangle.
    engine::Handle<SceneTitle> self(this);
    panel->BringInForward([self](engine::UIPanel& p) {
        SceneTitle* me = self.Get();
        if (!me) {
            return;
        }
        if (auto* anim = p.GetGameObject()->GetComponent<engine::Animation>()) {
            anim->Play();
        }
        if (engine::UIPanel* list = PanelOf(me->buttonlist)) {
            // The sign-in button comes with the list, reflecting whether the player is in.
            list->BringInForward([self](engine::UIPanel&) {
                if (SceneTitle* m = self.Get()) {
                    // The sign-in state is asked for at this moment, not when the entrance began,
                    // so a sign-in completed in between is taken into account.
                    m->showGameServiceButtons(engine::GameService::Get().IsSignedIn());
                }
            });
        }
    });
}

void SceneTitle::Update() {
    if (engine::Input::BackKeyPressed()) {
        GlobalData::GetManager()->CallQuitObject();
    }
    if (mReview == 100) {
        // Lowered before the window is asked, so the request goes out once and not again on every
        // following frame.
        mReview = 99;
        askSlot(reviewWindow, "ShowPage");
    }
}

void SceneTitle::OnDestroy() {
    // Clears the pointer only if it is still this title, so a successor that has already
    // registered keeps its place.
    if (ms_pkInstance == this) {
        ms_pkInstance = nullptr;
    }
}

bool SceneTitle::inputLocked() {
    return GlobalData::GetManager()->bInputDisable;
}

void SceneTitle::OnButton1() {
    if (inputLocked()) {
        return;
    }
    Sound()->PlaySoundTouch();
    // The counterpart of the captions in setButtonLabels(): true means this button reads as start,
    // and OnButton2() takes the opposite action.
    m_bButton1_Start ? GameStart() : TutorialStart();
}

void SceneTitle::OnButton2() {
    if (inputLocked()) {
        return;
    }
    Sound()->PlaySoundTouch();
    m_bButton1_Start ? TutorialStart() : GameStart();
}

void SceneTitle::OnButton3() {
    // A missing option panel makes the button silent, since the check comes before the touch
    // sound.
    if (inputLocked() || !option) {
        return;
    }
    Sound()->PlaySoundTouch();
    // Start() left the object inactive, so it is switched on before its panel is told to come in.
    option->SetActive(true);
    if (engine::UIPanel* panel = PanelOf(option)) {
        panel->BringInForward();
    }
}

void SceneTitle::OnButtonUpgrade() {
    // The scene's address wins; the product settings name the store page otherwise.
    const std::string& url =
        UpgradeUrl.empty() ? engine::ProductSettings::Get().storePageUrl : UpgradeUrl;
    // With neither address set, the button does nothing.
    if (!url.empty()) {
        engine::AppServices::Get().OpenUrl(url);
    }
}

void SceneTitle::GameStart() {
    leaveFor("SceneGame");
}

void SceneTitle::TutorialStart() {
    leaveFor("SceneTutorial");
}

void SceneTitle::leaveFor(const char* scene) {
    // A second touch while the departure is under way must not test and load a scene again.
    if (m_bLeaving) {
        return;
    }
    // A scene that cannot be built would leave the player in an empty one: stay here.
    if (!SceneLoadCheck::CanLoad(scene)) {
        std::fprintf(stderr, "SceneTitle: scene '%s' cannot be loaded; staying on the title\n",
                     scene);
        return;
    }
    m_bLeaving = true;
    GlobalData* global = GlobalData::GetManager();
    // From here inputLocked() turns the main buttons away. The lock sits in the global data and
    // outlives this scene, which is why Start() clears it on each arrival.
    global->bInputDisable = true;
    global->ResetQuitObject();
    engine::SceneManager::Get().LoadScene(scene);
}

void SceneTitle::OnEscFunc() {
    // Without a quit window the call ends here, before the sound, so nothing hints at a window
    // that will not appear.
    if (!m_quitWindow) {
        return;
    }
    Sound()->PlaySoundTouch();
    m_quitWindow->MsgOnOff(true);
}

void SceneTitle::QuitWindowCancel() {
    if (m_quitWindow) {
        m_quitWindow->OnButtonCancel();
    }
}

std::string_view SceneTitle::OpenPanel() const {
    // The order sets the priority when several are open: with the quit window over the option
    // panel the answer is "quit".
    if (m_quitWindow && m_quitWindow->IsShown()) {
        return "quit";
    }
    if (m_achieveWindow && m_achieveWindow->IsShown()) {
        return "achievements";
    }
    return OptionOpen() ? "option" : "none";
}

bool SceneTitle::OptionOpen() const {
    engine::UIPanel* panel = PanelOf(option);
    // A panel on its way out already counts as closed, although its object is still active. An
    // option object without a panel is never reported as open.
    return option && option->ActiveSelf() && panel &&
           panel->State() != engine::PanelState::Dismissing;
}
