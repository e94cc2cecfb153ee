#pragma once
// The controller of "SceneTitle", where every run lands after start-up: the title artwork of
// the current language, the version, the buttons to the game and the tutorial, the option
// panel (music, effects, graphics quality, language), the game-service buttons with the
// achievements screen, and the quit window behind the back key.
//
// Scene objects it binds: "/MainCamera/title_en", "title_ko", "title_cn", "title_tw" and
// "/MainCamera/PanelManager/Version"; below "/UICamera/PanelManager": "buttonlist" with "B_1",
// "B_2", "B_3", "B_5" and the game-service buttons, "option", "QuitPanel", "AchievePanel", and
// the named slots "MemoWindow", "ReviewWindow", "ReviewBonus" and "LoadWindow" whose scripts
// are reached by name ("CheckFirst", "ShowPage", "HidePage"), so an empty slot costs nothing.
//
// One per title scene, in ms_pkInstance while it lives. Main thread only; the button methods
// and "OnEscFunc" are reached by name. Leaving for the game or the tutorial locks input and
// forgets the back-key chain; a scene that cannot be loaded is reported and the title stays.
#include <string>
#include <string_view>
#include <vector>

#include "definitions/Enums.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectRef.h"

class QuitWindow;
class AchievementsWindow;

class SceneTitle : public engine::ComponentT<SceneTitle, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "SceneTitle";
    static constexpr const char* kPanelManager = "/UICamera/PanelManager";
    static constexpr const char* kVersionPath = "/MainCamera/PanelManager/Version";
    // Real seconds away at the store page that earn the review reward.
    static constexpr float kReviewAwaySeconds = 3.0f;

    static inline SceneTitle* ms_pkInstance = nullptr;

    // Settings of the scene.
    std::string UpgradeUrl;
    bool m_bFreeCoinButton = false;
    bool m_bRunOnce = false;

    engine::GameObject* title = nullptr;
    engine::GameObject* buttonlist = nullptr;
    engine::GameObject* option = nullptr;
    engine::GameObject* freecoinbutton = nullptr;
    QuitWindow* m_quitWindow = nullptr;
    AchievementsWindow* m_achieveWindow = nullptr;
    engine::GameObject* m_memoWindow = nullptr;
    engine::GameObject* reviewWindow = nullptr;
    engine::GameObject* reviewBonus = nullptr;
    engine::GameObject* loadWindow = nullptr;
    engine::GameObject* GooglePlayIn = nullptr;
    engine::GameObject* GooglePlayOut = nullptr;
    engine::GameObject* GoogleAchieve = nullptr;
    engine::GameObject* GoogleLeaderBoard = nullptr;
    engine::GameObject* RotateObject = nullptr;
    engine::GameObject* m_titlename = nullptr;
    engine::GameObject* m_LangText = nullptr;

    bool m_bButton1_Start = false;
    int m_preLangIdx = 0;
    int m_nowLangIdx = 0;
    std::vector<std::string> m_LangList;
    bool mWaitingForAuth = false;
    int mReview = 0;
    float mReviewTime = 0.0f;

    SceneTitle();
    SceneTitle(const SceneTitle& other);
    ~SceneTitle() override;

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    void OnButton1();
    void OnButton2();
    void OnButton3();
    void OnButton4() {}
    void OnButtonFreeCoin() {}
    void OnButtonUpgrade();
    void toggleBGM();
    void toggleSound();
    void toggleTips();
    void ChangeLangL();
    void ChangeLangR();
    void OptionClose();
    void OnGoogleIn();
    void OnGoogleOut();
    void OnGoogleAchieve();
    void OnGoogleLeaderBoard();
    void OnGoogleConnect(bool isok);
    void QuitWindowCancel();
    void OnGotoReview();
    void OnEscFunc();
    // The option panel's background: swallows touches meant for what lies behind it.
    void OnButtonBatang() {}

    void GameStart();
    void TutorialStart();

    // The title artwork's object path for a language.
    static std::string_view TitlePath(eNATIONCODE code);
    // For the state dump: "option", "quit", "achievements" or "none".
    std::string_view OpenPanel() const;
    bool OptionOpen() const;

private:
    void bindMethods();
    void findObjects();
    void setButtonLabels();
    void setVersion();
    void setOwnTexts();
    void showOptionState();
    void showLangName();
    void bringInTitle();
    void showGameServiceButtons(bool signedIn);
    void leaveFor(const char* scene);
    static bool inputLocked();
    static void askSlot(engine::GameObject* slot, const char* method);

    bool m_bLeaving = false;
};
