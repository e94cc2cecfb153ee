/*
 * Runs the tutorial as a sequence of talk lines numbered by m_tutorialIndex, interrupted by two
 * exercises on the field. OnButtonNext advances the lines and opens a notice whose answer starts
 * an exercise; while it runs, Update turns touches into shots. The field reports the end through
 * TutorialGo1End or TutorialGo2End, which set the next line and schedule delayCall to bring the
 * guide back. Talk box, mask, pusher animation and the shared bInputDisable flag must change
 * together at each of these handovers. After the second exercise a gift is credited and the game
 * scene is loaded.
 */
#include "scenes/SceneTutorial.h"

#include <cstdio>
#include <string>

#include "definitions/GlobalData.h"
#include "definitions/StrIndex.h"
#include "effects/SoundManager.h"
#include "field/GameManager.h"
#include "platform/anim/Animation.h"
#include "platform/core/ComponentFactory.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/time/Time.h"
#include "profile/UserInfo.h"
#include "scenes/ShotTouch.h"
#include "scenes/TutorialDump.h"
#include "scenes/TutorialWindow.h"
#include "ui/MsgWindow.h"
#include "ui/OkWindow.h"

ENGINE_REGISTER_COMPONENT(SceneTutorial);

namespace {

constexpr const char* kTutorialPanel = "/UICamera/PanelManager/TutorialPanel";
constexpr const char* kMsgPanel = "/UICamera/PanelManager/MsgPanel";
constexpr const char* kCases[] = {"case1", "case2", "case3"};

float Now() {
    return static_cast<float>(engine::Time::GameTime());
}

void SetObjectActive(engine::GameObject* obj, bool active) {
    if (obj) {
        obj->SetActive(active);
    }
}

SoundManager* Sound() {
    return SoundManager::GetManager();
}

engine::GameObject* FindTutorialPart(engine::GameObject* panel, std::string_view name) {
    engine::GameObject* obj = panel ? panel->FindInHierarchy(name, true) : nullptr;
    if (!obj) {
        // A string_view need not end in a zero byte, so its length is passed along with the
        // pointer.
        std::fprintf(stderr, "SceneTutorial: no %s/%.*s\n", kTutorialPanel,
                     static_cast<int>(name.size()), name.data());
    }
    return obj;
}

// "{0}" of a string-table line filled with a number.
std::string WithNumber(eStrIndex index, int n) {
    std::string out = GlobalData::Manager ? GlobalData::Manager->GetString(index) : "";
    // Only the first placeholder is filled: "x{0}" with 5 becomes "x5". A line without one comes
    // back unchanged, and without GlobalData the result is empty.
    const size_t at = out.find("{0}");
    if (at != std::string::npos) {
        out.replace(at, 3, std::to_string(n));
    }
    return out;
}

void SetTutorialRailScroll(bool on) {
    engine::GameObject* rail = engine::SceneManager::Get().Find("/house/rail");
    if (!rail) {
        return;
    }
    for (size_t i = 0; i < rail->ComponentCount(); ++i) {
        // The component is recognised by its type name, and the loop does not stop at the first
        // match, so several scrollers on the rail are all switched.
        if (auto* b = dynamic_cast<engine::Behaviour*>(rail->ComponentAt(i));
            b && b->TypeName() == "uvScroll") {
            b->SetEnabled(on);
        }
    }
}

}  // namespace

SceneTutorial::SceneTutorial() {
    bindMethods();
}

// A copy takes over the references set in the scene but not the progress or the found objects,
// which start at their defaults until findObjects runs. The methods are bound again for the new
// object.
SceneTutorial::SceneTutorial(const SceneTutorial& other) : ComponentT(other) {
    m_maincamera = other.m_maincamera;
    m_uicamera = other.m_uicamera;
    m_pusher = other.m_pusher;
    m_toucharea = other.m_toucharea;
    m_targetarea = other.m_targetarea;
    bindMethods();
}

SceneTutorial::~SceneTutorial() {
    // Cleared only if it still points here, so that a controller that has since taken the place in
    // Awake is not wiped out by the old one going away.
    if (ms_pkInstance == this) {
        ms_pkInstance = nullptr;
    }
}

// These strings are the ones handed to MsgOK, MsgOKCancel and Invoke in this class, so renaming a
// method's string here means changing it there too.
void SceneTutorial::bindMethods() {
    BindMethod("OnButtonNext", &SceneTutorial::OnButtonNext);
    BindMethod("TutorialGo1", &SceneTutorial::TutorialGo1);
    BindMethod("TutorialGo2", &SceneTutorial::TutorialGo2);
    BindMethod("GiveGift", &SceneTutorial::GiveGift);
    BindMethod("delayCall", &SceneTutorial::delayCall);
    BindMethod("OnEscFunc", &SceneTutorial::OnEscFunc);
    BindMethod("fnQ_OK", &SceneTutorial::fnQ_OK);
    BindMethod("fnQ_CX", &SceneTutorial::fnQ_CX);
    BindMethod("OnButtonBatang", &SceneTutorial::OnButtonBatang);
}

void SceneTutorial::Fields(engine::FieldVisitor& v) {
    v.Field("m_maincamera", m_maincamera);
    v.Field("m_uicamera", m_uicamera);
    v.Field("m_pusher", m_pusher);
    v.Field("m_toucharea", m_toucharea);
    v.Field("m_targetarea", m_targetarea);
}

engine::Camera* SceneTutorial::MainCamera() const {
    engine::GameObject* obj = m_maincamera.Get();
    return obj ? obj->GetComponent<engine::Camera>() : nullptr;
}

engine::Camera* SceneTutorial::UICamera() const {
    engine::GameObject* obj = m_uicamera.Get();
    return obj ? obj->GetComponent<engine::Camera>() : nullptr;
}

// Called from both Awake and Start. Whatever is not found leaves a null pointer, which the methods
// using it check, so the tutorial can go on without that part.
void SceneTutorial::findObjects() {
    engine::SceneManager& sm = engine::SceneManager::Get();
    m_TutorialPanel = sm.ActiveScene().FindByPath(kTutorialPanel, true);
    if (!m_TutorialPanel) {
        std::fprintf(stderr, "SceneTutorial: no %s; the guide cannot talk\n", kTutorialPanel);
    }
    if (engine::GameObject* talk = FindTutorialPart(m_TutorialPanel, "talkbox")) {
        m_TutorialWindow = talk->GetComponent<TutorialWindow>();
    }
    if (engine::GameObject* ok = FindTutorialPart(m_TutorialPanel, "OkPanel")) {
        m_OkWindow = ok->GetComponent<OkWindow>();
    }
    if (engine::GameObject* msg = sm.ActiveScene().FindByPath(kMsgPanel, true)) {
        m_MsgWindow = msg->GetComponent<MsgWindow>();
    }
    m_girl = FindTutorialPart(m_TutorialPanel, "Girl");
    m_mask = FindTutorialPart(m_TutorialPanel, "mask");
}

void SceneTutorial::Awake() {
    ms_pkInstance = this;
    GlobalData::GetManager();
    findObjects();
    // Both areas start switched off, since the shot test turns each on just for its own ray.
    SetObjectActive(m_toucharea.Get(), false);
    SetObjectActive(m_targetarea.Get(), false);
    Sound()->SoundStart("/z_list");
    GameManager::GetManager()->TutorialStart();
    TutorialDump::Install();
}

void SceneTutorial::Start() {
    m_fNextInputTime = 0.0f;
    findObjects();
    SetTutorialRailScroll(false);
    for (const char* name : kCases) {
        CaseShow(name, false);
    }
    GlobalData* global = GlobalData::GetManager();
    // The flag lives in GlobalData and outlasts a scene: GamePlayStart, for one, leaves it set
    // when it loads the next scene. Without this reset the field would take no touches.
    global->bInputDisable = false;
    // Makes this object the receiver of the back key that Update passes on through CallQuitObject;
    // GamePlayStart takes it off again.
    global->SetQuitObject(GetGameObject(), true);
    Sound()->PlayBgm("/bgm");
}

void SceneTutorial::OnDestroy() {
    if (ms_pkInstance == this) {
        ms_pkInstance = nullptr;
    }
}

void SceneTutorial::Update() {
    // Nothing here tests m_exercise. When an exercise ends, bInputDisable holds shots back at
    // once, and delayCall then hands that task to the mask.
    if (IsTouchShotArea()) {
        if (GameManager* field = GameManager::Manager) {
            field->TutorialShotCoin(m_shotstartpos, m_shotendpos);
        }
    }
    if (engine::Input::BackKeyPressed()) {
        GlobalData::GetManager()->CallQuitObject();
    }
}

bool SceneTutorial::TalkShown() const {
    return m_TutorialWindow && m_TutorialWindow->GetGameObject()->ActiveInHierarchy();
}

void SceneTutorial::showTalk(bool b) {
    SetObjectActive(m_girl, b);
    if (m_TutorialWindow) {
        m_TutorialWindow->GetGameObject()->SetActive(b);
    }
}

void SceneTutorial::setInputDisabled(bool disabled) {
    GlobalData::GetManager()->bInputDisable = disabled;
}

void SceneTutorial::playPusher(bool on) {
    auto* anim = m_pusher ? m_pusher->GetComponent<engine::Animation>() : nullptr;
    if (!anim) {
        return;
    }
    if (on) {
        anim->Play();
    } else {
        anim->Stop();
    }
}

void SceneTutorial::CaseShow(std::string_view name, bool b) {
    if (engine::GameObject* obj = m_TutorialPanel ? m_TutorialPanel->FindChild(name) : nullptr) {
        obj->SetActive(b);
    }
}

void SceneTutorial::ExplainNext() {
    // Counts up by one and wraps after the last line: 1 becomes 2, 9 becomes 0.
    m_tutorialIndex = m_tutorialIndex >= kLastStep ? 0 : m_tutorialIndex + 1;
    if (m_TutorialWindow) {
        m_TutorialWindow->SetText(m_tutorialIndex);
    }
}

void SceneTutorial::OnButtonNext() {
    // Only the talk box's own button moves on: a hidden talk box has nothing to answer.
    if (!TalkShown()) {
        return;
    }
    Sound()->PlaySoundTouch();
    switch (m_tutorialIndex) {
        case 0:
            ExplainNext();
            CaseShow("case1", true);
            break;
        case 2:
            CaseShow("case1", false);
            showTalk(false);
            // The exercise starts when the notice is answered. Without an OkWindow nobody could
            // answer, so it starts directly instead of leaving the tutorial stuck.
            if (m_OkWindow) {
                m_OkWindow->MsgOK(GetGameObject(), "TutorialGo1", eStrIndex::TutorialMsgTouchGo);
            } else {
                TutorialGo1();
            }
            break;
        case 3:
            ExplainNext();
            CaseShow("case2", false);
            break;
        case 4:
            ExplainNext();
            CaseShow("case3", true);
            break;
        case 5:
            CaseShow("case3", false);
            showTalk(false);
            if (m_OkWindow) {
                m_OkWindow->MsgOK(GetGameObject(), "TutorialGo2", eStrIndex::TutorialMsgPushGo);
            } else {
                TutorialGo2();
            }
            break;
        case 6:
            m_tutorialIndex = GlobalData::GetManager()->bTutorialOK ? 8 : 7;
            if (m_TutorialWindow) {
                m_TutorialWindow->SetText(m_tutorialIndex);
            }
            break;
        case 7:
        case 8: {
            // Hiding the talk box also guards the gift: a second press fails TalkShown at the top
            // and cannot pay again.
            showTalk(false);
            const bool first = m_tutorialIndex == 7;
            if (UserInfo* user = UserInfo::Manager) {
                if (first) {
                    user->AddCash(kCrystalGift);
                } else {
                    user->AddCoin(kCoinGift);
                }
            }
            if (first) {
                GlobalData::GetManager()->SetTutorialOK();
            }
            const std::string notice = first ? WithNumber(eStrIndex::ProvideCrystal, kCrystalGift)
                                             : WithNumber(eStrIndex::ProvideCoin, kCoinGift);
            if (m_OkWindow) {
                m_OkWindow->MsgOK(GetGameObject(), "GiveGift", notice);
            } else {
                GiveGift();
            }
            break;
        }
        case kLastStep:
            GamePlayStart();
            break;
        default:
            ExplainNext();
            break;
    }
}

// Pays nothing itself: the gift was credited in OnButtonNext before the notice opened. This only
// brings the guide back with the last line.
void SceneTutorial::GiveGift() {
    m_tutorialIndex = kLastStep;
    showTalk(true);
    if (m_TutorialWindow) {
        m_TutorialWindow->SetText(m_tutorialIndex);
    }
}

void SceneTutorial::GamePlayStart() {
    GlobalData* global = GlobalData::GetManager();
    // Input and the back key are cut off before the load starts, so the leave question cannot open
    // over the wait message.
    global->bInputDisable = true;
    global->ResetQuitObject();
    showTalk(false);
    if (m_OkWindow) {
        m_OkWindow->MsgWait();
    }
    engine::SceneManager::Get().LoadScene("SceneGame");
}

void SceneTutorial::TutorialGo1() {
    // With the mask gone, touches reach the field; delayCall puts it back.
    SetObjectActive(m_mask, false);
    // Set before the field is told to begin, because TutorialGo1End ignores any report that does
    // not match the exercise being played.
    m_exercise = 1;
    // A coin paid while the guide talked must not keep the exercise from being played.
    setInputDisabled(false);
    if (GameManager* field = GameManager::Manager) {
        field->TutorialGo1();
    }
    playPusher(true);
}

void SceneTutorial::TutorialGo2() {
    SetObjectActive(m_mask, false);
    m_exercise = 2;
    setInputDisabled(false);
    if (GameManager* field = GameManager::Manager) {
        field->TutorialGo2();
    }
    playPusher(true);
}

void SceneTutorial::TutorialGo1End() {
    // Drops a report that comes outside exercise 1. As m_exercise is cleared below, a second
    // report during the delay cannot schedule another delayCall.
    if (m_exercise != 1) {
        return;
    }
    m_exercise = 0;
    // No more shots during the 0.7 s until delayCall, which switches input back on.
    setInputDisabled(true);
    m_tutorialIndex = 3;
    Invoke("delayCall", kExercise1EndDelay);
}

void SceneTutorial::TutorialGo2End() {
    if (m_exercise != 2) {
        return;
    }
    m_exercise = 0;
    setInputDisabled(true);
    // delayCall shows whatever line is set here, so exercise 2 resumes at 6 in the same way that
    // exercise 1 resumes at 3.
    m_tutorialIndex = 6;
    Invoke("delayCall", kExercise2EndDelay);
}

void SceneTutorial::delayCall() {
    setInputDisabled(false);
    // Input was just enabled for the talk box, so the mask has to cover the field again.
    SetObjectActive(m_mask, true);
    playPusher(false);
    showTalk(true);
    if (m_TutorialWindow) {
        m_TutorialWindow->SetText(m_tutorialIndex);
    }
    if (m_tutorialIndex == 3) {
        CaseShow("case2", true);
    }
}

bool SceneTutorial::IsTouchShotArea() {
    // m_fNextInputTime goes in by reference and is moved on by the call. The two shot positions
    // change only when a shot results.
    const auto shot = TakeShotTouch(Now(), m_fNextInputTime, kInputInterval, UICamera(),
                                    MainCamera(), m_toucharea.Get(), m_targetarea.Get());
    if (!shot) {
        return false;
    }
    m_shotstartpos = shot->start;
    m_shotendpos = shot->end;
    return true;
}

void SceneTutorial::OnEscFunc() {
    if (!m_MsgWindow) {
        return;  // nobody could answer the question: time must not stop
    }
    Sound()->PlaySoundTouch();
    m_fSaveTimeScale = engine::Time::TimeScale();
    engine::Time::SetTimeScale(0.0f);
    m_MsgWindow->MsgOKCancel(GetGameObject(), "fnQ_OK", "fnQ_CX", eStrIndex::MsgExitTutorial);
}

void SceneTutorial::fnQ_OK() {
    // Time stays stopped; the title sets it running again.
    engine::SceneManager::Get().LoadScene("SceneTitle");
}

void SceneTutorial::fnQ_CX() {
    engine::Time::SetTimeScale(m_fSaveTimeScale);
}
