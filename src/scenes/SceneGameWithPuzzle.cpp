/*
 * Runs the game scene around m_status: Update either advances the jackpot or turns touches into
 * shots. Awake looks up the windows and starts the field, then Start chooses the camera and
 * registers this object for the back key. Windows, buttons and timers call back by name through
 * the table that bindMethods fills. The quit question and the paused notice both stop time and
 * share m_fSaveTimeScale, so the scale must be saved before it is set to zero and restored by the
 * matching answer.
 */
#include "scenes/SceneGameWithPuzzle.h"

#include <cstdio>

#include "definitions/GameDefine.h"
#include "definitions/GameUtility.h"
#include "definitions/GlobalData.h"
#include "effects/SoundManager.h"
#include "field/GameManager.h"
#include "platform/anim/Animation.h"
#include "platform/core/ComponentFactory.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/services/Analytics.h"
#include "platform/time/Time.h"
#include "profile/UserInfo.h"
#include "puzzle/JackpotMachine.h"
#include "scenes/FieldDump.h"
#include "scenes/ShotTouch.h"
#include "ui/MenuScript.h"
#include "ui/MsgWindow.h"
#include "ui/ShopScript.h"
#include "ui/WindowsDump.h"

ENGINE_REGISTER_COMPONENT(SceneGameWithPuzzle);

namespace {

constexpr const char* kPanelManager = "/UICamera/PanelManager";

float Now() {
    return static_cast<float>(engine::Time::GameTime());
}

void SetObjectActive(engine::GameObject* obj, bool active) {
    if (obj) {
        obj->SetActive(active);
    }
}

void PlayDefaultClip(engine::GameObject* obj) {
    if (auto* anim = obj ? obj->GetComponent<engine::Animation>() : nullptr) {
        anim->Play();
    }
}

SoundManager* Sound() {
    return SoundManager::GetManager();
}

// The field's game manager; every call into it goes through here so a scene without one
// (broken content) does nothing instead of crashing.
GameManager* Field() {
    return GameManager::Manager;
}

}  // namespace

SceneGameWithPuzzle::SceneGameWithPuzzle() {
    bindMethods();
}

// Copies only the references set in the scene. Windows, timers and the jackpot machine start from
// their defaults and are filled by the copy's own Awake. A new scene reference has to be added
// here as well as in Fields.
SceneGameWithPuzzle::SceneGameWithPuzzle(const SceneGameWithPuzzle& other) : ComponentT(other) {
    m_maincamera = other.m_maincamera;
    m_jpotcamera = other.m_jpotcamera;
    m_uicamera = other.m_uicamera;
    m_pusher = other.m_pusher;
    m_toucharea = other.m_toucharea;
    m_targetarea = other.m_targetarea;
    bindMethods();
}

SceneGameWithPuzzle::~SceneGameWithPuzzle() {
    // The next scene's controller may already have put itself in ms_pkInstance, so only the
    // current owner clears it.
    if (ms_pkInstance == this) {
        ms_pkInstance = nullptr;
    }
}

// These strings are the names handed to the message window, to Invoke and to the scene's buttons,
// so a renamed method needs its string changed in both places.
void SceneGameWithPuzzle::bindMethods() {
    BindMethod("OnEscFunc", &SceneGameWithPuzzle::OnEscFunc);
    BindMethod("fnQ_OK", &SceneGameWithPuzzle::fnQ_OK);
    BindMethod("fnQ_CX", &SceneGameWithPuzzle::fnQ_CX);
    BindMethod("fnP_OK", &SceneGameWithPuzzle::fnP_OK);
    BindMethod("OnMenuOpen", &SceneGameWithPuzzle::OnMenuOpen);
    BindMethod("OnMenuQuit", &SceneGameWithPuzzle::OnMenuQuit);
    BindMethod("OnShopOpenItem", &SceneGameWithPuzzle::OnShopOpenItem);
    BindMethod("OnShopOpenCoin", &SceneGameWithPuzzle::OnShopOpenCoin);
    BindMethod("CloseShop", &SceneGameWithPuzzle::CloseShop);
    BindMethod("DCTimeUpdate", &SceneGameWithPuzzle::DCTimeUpdate);
    BindMethod("OnMyItemView", &SceneGameWithPuzzle::OnMyItemView);
    BindMethod("OnMyItem1", &SceneGameWithPuzzle::OnMyItem1);
    BindMethod("OnMyItem2", &SceneGameWithPuzzle::OnMyItem2);
    BindMethod("OnMyItem3", &SceneGameWithPuzzle::OnMyItem3);
    BindMethod("OnMyItem4", &SceneGameWithPuzzle::OnMyItem4);
    BindMethod("OnMyItem5", &SceneGameWithPuzzle::OnMyItem5);
    BindMethod("OnMyItem6", &SceneGameWithPuzzle::OnMyItem6);
    BindMethod("OnMyItem7", &SceneGameWithPuzzle::OnMyItem7);
    BindMethod("OnMyItem8", &SceneGameWithPuzzle::OnMyItem8);
    BindMethod("cbEvtJackPotScaleEnd", &SceneGameWithPuzzle::cbEvtJackPotScaleEnd);
    BindMethod("cbEvtJackPotCurtainEnd", &SceneGameWithPuzzle::cbEvtJackPotCurtainEnd);
    BindMethod("postJackPotEnd", &SceneGameWithPuzzle::postJackPotEnd);
}

void SceneGameWithPuzzle::Fields(engine::FieldVisitor& v) {
    v.Field("m_maincamera", m_maincamera);
    v.Field("m_jpotcamera", m_jpotcamera);
    v.Field("m_uicamera", m_uicamera);
    v.Field("m_pusher", m_pusher);
    v.Field("m_toucharea", m_toucharea);
    v.Field("m_targetarea", m_targetarea);
}

// Gives null when the reference is empty or the object has no Camera. The lookup is repeated on
// each call, so no camera pointer is kept.
engine::Camera* SceneGameWithPuzzle::MainCamera() const {
    engine::GameObject* obj = m_maincamera.Get();
    return obj ? obj->GetComponent<engine::Camera>() : nullptr;
}

engine::Camera* SceneGameWithPuzzle::UICamera() const {
    engine::GameObject* obj = m_uicamera.Get();
    return obj ? obj->GetComponent<engine::Camera>() : nullptr;
}

void SceneGameWithPuzzle::Awake() {
    // Set before the field and the roulette start, so code they run can already reach this scene
    // through GetManager.
    ms_pkInstance = this;
    // Started already when the title led here; started now when the game scene is the first.
    GlobalData::GetManager();
    m_JackpotMachine = std::make_unique<JackpotMachine>();
    SetObjectActive(m_toucharea.Get(), false);
    SetObjectActive(m_targetarea.Get(), false);

    // Windows that are not found stay null, and the methods that use them test for that before
    // each call.
    if (engine::GameObject* panels = engine::SceneManager::Get().Find(kPanelManager)) {
        auto below = [panels](std::string_view name) {
            return GameUtility::FindChildObject(panels, name, true);
        };
        if (engine::GameObject* shop = below("ShopPanel")) {
            m_ShopPanel = shop->GetComponent<ShopScript>();
        }
        if (engine::GameObject* menu = below("MenuPanel")) {
            m_MenuPanel = menu->GetComponent<MenuScript>();
        }
        m_jackPanel = below("JackPanel");
        if (engine::GameObject* msg = below("MsgPanel")) {
            m_MsgWindow = msg->GetComponent<MsgWindow>();
        }
        m_curtain_l = below("cur_l");
        m_curtain_r = below("cur_r");
        m_evtJackPot = below("evt_jackpot");
        m_evtRoulletteChance = below("evt_rolle");
    } else {
        std::fprintf(stderr, "SceneGameWithPuzzle: no %s; no windows in this scene\n",
                     kPanelManager);
    }
    if (m_evtJackPot) {
        // Taken before an event moves the banner; update_JackPot puts it back here when the event
        // ends.
        m_evtJackPotInitPos = m_evtJackPot->GetTransform().LocalPosition();
    }
    m_JackpotMachine->Startup("/jackpot_camera/jackpotmachine/jackpot");
    GameManager::GetManager()->GameStart();
    Sound()->SoundStart("/z_list");
    FieldDump::Install();
    WindowsDump::Install();
}

void SceneGameWithPuzzle::Start() {
    // Zero lets the first touch count without waiting for an interval.
    m_fNextInputTime = 0.0f;
    const bool jackpot = m_status == eGameStatus::eGameStatus_JackPot;
    SetObjectActive(m_maincamera.Get(), !jackpot);
    SetObjectActive(m_jpotcamera.Get(), jackpot);
    PlayDefaultClip(m_pusher.Get());
    // Below High quality the cloud group's children are switched off and the flower clips are left
    // unplayed.
    if (GameDefine::rtProgramQuality != GameQuality::High) {
        if (engine::GameObject* clouds = engine::SceneManager::Get().Find("/cloudgroup")) {
            GameUtility::SetOnlyChildActive(clouds, false);
        }
    } else {
        PlayDefaultClip(engine::SceneManager::Get().Find("/house/flower1"));
        PlayDefaultClip(engine::SceneManager::Get().Find("/house/flower2"));
    }
    GlobalData* global = GlobalData::GetManager();
    // EventJackPot sets this flag on the shared GlobalData, and leaving the scene before the
    // curtains close would carry it over, so each start clears it.
    global->bInputDisable = false;
    global->SetQuitObject(GetGameObject(), true);
    Sound()->PlayBgm("/bgm");
    engine::Analytics::GameStart();
}

void SceneGameWithPuzzle::Update() {
    if (m_status == eGameStatus::eGameStatus_JackPot) {
        // In jackpot mode the touch test is not even reached, so touches on the roulette cannot
        // become shots or change the shot positions.
        update_JackPot();
    } else if (m_status == eGameStatus::eGameStatus_GamePlay && IsTouchShotArea()) {
        if (GameManager* field = Field()) {
            field->ShotCoin(m_shotstartpos, m_shotendpos);
        }
    }
    if (engine::Input::BackKeyPressed()) {
        // The key goes to whichever object is registered with GlobalData, not straight to
        // OnEscFunc, so an open window can answer it first.
        GlobalData::GetManager()->CallQuitObject();
    }
}

bool SceneGameWithPuzzle::IsTouchShotArea() {
    // Both positions change only when a touch yields a shot; otherwise they keep those of the last
    // shot.
    const auto shot = TakeShotTouch(Now(), m_fNextInputTime, kInputInterval, UICamera(),
                                    MainCamera(), m_toucharea.Get(), m_targetarea.Get());
    if (!shot) {
        return false;
    }
    m_shotstartpos = shot->start;
    m_shotendpos = shot->end;
    return true;
}

// Asks whether to leave and stops time meanwhile. The saved scale is whatever applies now: 1 in
// play, so fnQ_CX resumes, or 0 during the roulette, so cancelling leaves the field stopped. If
// the roulette ends while the question is up, ChangeGamePlayMode changes the saved value to 1.
void SceneGameWithPuzzle::OnEscFunc() {
    if (!m_MsgWindow) {
        return;  // nobody could answer the question: time must not stop
    }
    Sound()->PlaySoundTouch();
    m_fSaveTimeScale = engine::Time::TimeScale();
    engine::Time::SetTimeScale(0.0f);
    m_MsgWindow->MsgOKCancel(GetGameObject(), "fnQ_OK", "fnQ_CX", eStrIndex::MsgGotoMenu);
}

void SceneGameWithPuzzle::fnQ_CX() {
    engine::Time::SetTimeScale(m_fSaveTimeScale);
}

void SceneGameWithPuzzle::fnQ_OK() {
    StartCoroutine(quitToTitle());
}

// Leaves in two coroutines: this one shows the wait message and holds until saveAndLeave reports
// through m_bSaved, then loads the title. Neither wait counts seconds, so the time scale of 0 set
// by OnEscFunc does not hold them up.
engine::Coroutine SceneGameWithPuzzle::quitToTitle() {
    if (m_MsgWindow) {
        m_MsgWindow->MsgWait();
    }
    // Cleared before the save starts, so the wait cannot end on a value left from earlier.
    m_bSaved = false;
    StartCoroutine(saveAndLeave());
    co_await engine::WaitUntil{[this] { return m_bSaved; }};
    // Time is still stopped; the title sets it running again.
    engine::SceneManager::Get().LoadScene("SceneTitle");
}

engine::Coroutine SceneGameWithPuzzle::saveAndLeave() {
    GlobalData::GetManager()->GameEnd();
    // Gives GameEnd one more frame before the title scene is requested.
    co_await engine::NextFrame{};
    m_bSaved = true;
}

// Undoes the three things OnApplicationPause did to show the notice: the state, the time scale and
// the paused sound.
void SceneGameWithPuzzle::fnP_OK() {
    m_nGamePause = 0;
    engine::Time::SetTimeScale(m_fSaveTimeScale);
    Sound()->SoundPause(false);
}

void SceneGameWithPuzzle::OnMenuOpen() {
    if (GlobalData::GetManager()->bInputDisable) {
        return;
    }
    if (m_MenuPanel) {
        m_MenuPanel->OpenMenu(0);
    }
}

void SceneGameWithPuzzle::OnMenuQuit() {
    StartCoroutine(menuQuit());
}

// The delay has to run out before OnEscFunc, which stops time.
engine::Coroutine SceneGameWithPuzzle::menuQuit() {
    co_await engine::WaitSeconds{kMenuQuitDelay};
    OnEscFunc();
}

void SceneGameWithPuzzle::OnShopOpenItem() {
    if (!GlobalData::GetManager()->bInputDisable && m_ShopPanel) {
        m_ShopPanel->OpenShop(2);
    }
}

void SceneGameWithPuzzle::OnShopOpenCoin() {
    if (!GlobalData::GetManager()->bInputDisable && m_ShopPanel) {
        m_ShopPanel->OpenShop(1);
    }
}

void SceneGameWithPuzzle::CloseShop() {
    if (m_ShopPanel) {
        m_ShopPanel->CloseShop();
    }
    // Takes the back key back for this scene, so the next press asks the quit question again.
    GlobalData::GetManager()->SetQuitObject(GetGameObject(), true);
}

void SceneGameWithPuzzle::DCTimeUpdate() {
    if (m_ShopPanel) {
        m_ShopPanel->DCTimeUpdate();
    }
}

void SceneGameWithPuzzle::OnMyItemView() {
    Sound()->PlaySoundTouch();
    if (GameManager* field = Field()) {
        field->OnMyItemWindow();
    }
}

// Spends the item in the profile first and starts its effect only if that succeeded, so an item
// the player does not own does nothing. Ignored while input is disabled, as in the jackpot's
// opening.
void SceneGameWithPuzzle::itemUse(eGameItem gameitem) {
    if (GlobalData::GetManager()->bInputDisable) {
        return;
    }
    UserInfo* user = UserInfo::Manager;
    if (!user || !user->UseGameItem(ToInt(gameitem))) {
        return;
    }
    if (GameManager* field = Field()) {
        field->UseGameItem(gameitem, true);
        field->OnMyItemWindow();
    }
}

// Saves on the way out and decides on return whether to show the notice. From play at scale 1 the
// state goes 0, 1 in the background, 2 with the notice up and 0 again on fnP_OK, which restores 1.
// With time already stopped it goes 0, 3, 0 and the scale is left alone.
void SceneGameWithPuzzle::OnApplicationPause(bool paused) {
    if (paused) {
        // With the notice still up, time is 0; going on would replace the saved scale and the
        // state that fnP_OK relies on.
        if (m_nGamePause > 0) {
            return;
        }
        if (UserInfo::Manager) {
            UserInfo::Manager->Save();
        }
        if (GameManager* field = Field()) {
            field->SaveGame();
        }
        const float scale = engine::Time::TimeScale();
        if (scale > kRunningTimeScale) {
            m_nGamePause = 1;
            m_fSaveTimeScale = scale;
        } else {
            m_nGamePause = 3;
        }
        return;
    }
    if (m_nGamePause == 3) {
        m_nGamePause = 0;  // whatever stopped time restores it itself
    } else if (!m_MsgWindow) {
        // Without a window there would be no button to end the pause, so play simply continues.
        m_nGamePause = 0;
    } else if (m_nGamePause == 1) {
        m_nGamePause = 2;
        engine::Time::SetTimeScale(0.0f);
        Sound()->SoundPause(true);
        m_MsgWindow->MsgGamePaused(GetGameObject(), "fnP_OK");
    }
}

void SceneGameWithPuzzle::OnApplicationQuit() {
    engine::Time::SetTimeScale(0.0f);
    // Called directly and not through saveAndLeave, because no further frame may come to finish a
    // coroutine.
    GlobalData::GetManager()->GameEnd();
}

// Clears the pointer as soon as the component is destroyed; the destructor repeats the test for
// objects that never get this call.
void SceneGameWithPuzzle::OnDestroy() {
    if (ms_pkInstance == this) {
        ms_pkInstance = nullptr;
    }
}
