#pragma once
// The controller of the game scene: wires the scene's panels and event objects, starts the
// field, turns a finger on the cabinet into shots, answers the back key with the question
// whether to leave for the title, saves when the application goes to the background and shows
// the paused notice on return, opens the menu and the shop, uses owned items from the item
// list, and hosts the jackpot event.
//
// One per game scene, in ms_pkInstance while it lives. Scene objects it keeps belong to the
// same scene. Main thread only; "OnEscFunc", the window answers "fnQ_OK", "fnQ_CX", "fnP_OK",
// the button methods and the jackpot's delayed calls are reached by name.
#include <glm/vec3.hpp>
#include <memory>
#include <string_view>

#include "definitions/Enums.h"
#include "definitions/StateEnums.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectRef.h"

namespace engine {
class Camera;
}

class JackpotMachine;
class MenuScript;
class MsgWindow;
class ShopScript;

class SceneGameWithPuzzle : public engine::ComponentT<SceneGameWithPuzzle, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "SceneGameWithPuzzle";
    using eGameStatus = ::eGameStatus;

    static constexpr float kInputInterval = 0.2f;
    static constexpr float kMenuQuitDelay = 0.3f;
    // Above this time scale the game counts as running when it goes to the background.
    static constexpr float kRunningTimeScale = 0.1f;

    static inline SceneGameWithPuzzle* ms_pkInstance = nullptr;
    static SceneGameWithPuzzle* GetManager() { return ms_pkInstance; }

    // Set in the scene.
    engine::ObjectRef m_maincamera;
    engine::ObjectRef m_jpotcamera;
    engine::ObjectRef m_uicamera;
    engine::ObjectRef m_pusher;
    engine::ObjectRef m_toucharea;
    engine::ObjectRef m_targetarea;

    glm::vec3 m_shotstartpos{0.0f};
    glm::vec3 m_shotendpos{0.0f};
    eGameStatus m_status = eGameStatus::eGameStatus_GamePlay;
    std::unique_ptr<JackpotMachine> m_JackpotMachine;
    int m_JackPotFrameIndex = 0;
    int m_JackPotSelectSlot = 0;
    float m_fEventNextTime = 0.0f;
    engine::GameObject* m_curtain_l = nullptr;
    engine::GameObject* m_curtain_r = nullptr;
    engine::GameObject* m_evtJackPot = nullptr;
    glm::vec3 m_evtJackPotInitPos{0.0f};
    engine::GameObject* m_evtRoulletteChance = nullptr;
    engine::GameObject* m_jackPanel = nullptr;
    ShopScript* m_ShopPanel = nullptr;
    MenuScript* m_MenuPanel = nullptr;
    MsgWindow* m_MsgWindow = nullptr;
    float m_fNextInputTime = 0.0f;
    float m_fSaveTimeScale = 1.0f;
    // 0 running, 1 in the background after play, 2 paused notice up, 3 in the background while
    // something else had stopped time.
    int m_nGamePause = 0;

    SceneGameWithPuzzle();
    SceneGameWithPuzzle(const SceneGameWithPuzzle& other);
    ~SceneGameWithPuzzle() override;

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    bool IsTouchShotArea();
    void OnEscFunc();
    void fnQ_OK();
    void fnQ_CX();
    void fnP_OK();
    void OnMenuOpen();
    void OnMenuQuit();
    void OnShopOpenItem();
    void OnShopOpenCoin();
    void CloseShop();
    void DCTimeUpdate();
    void OnMyItemView();
    void OnMyItem1() { itemUse(eGameItem::Ice); }
    void OnMyItem2() { itemUse(eGameItem::Wall); }
    void OnMyItem3() { itemUse(eGameItem::Unlimited); }
    void OnMyItem4() { itemUse(eGameItem::MultiShot); }
    void OnMyItem5() { itemUse(eGameItem::DoubleShot); }
    void OnMyItem6() { itemUse(eGameItem::Lucky); }
    void OnMyItem7() { itemUse(eGameItem::RandomItem); }
    void OnMyItem8() { itemUse(eGameItem::DoubleCoin); }
    void itemUse(eGameItem gameitem);

    // The jackpot event (SceneGameWithPuzzleJackpot.cpp).
    void ChangeGamePlayMode();
    void ChangeJackpotMode();
    void EventJackPot();
    void update_JackPot();
    void cbEvtJackPotScaleEnd();
    void cbEvtJackPotCurtainEnd();
    void postJackPotEnd();

    engine::Camera* MainCamera() const;
    engine::Camera* UICamera() const;

private:
    void bindMethods();
    engine::Coroutine quitToTitle();
    engine::Coroutine saveAndLeave();
    engine::Coroutine menuQuit();

    bool m_bSaved = false;
};
