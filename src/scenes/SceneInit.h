#pragma once
// The controller of the start-up scene, the application's first: brings up the global data
// and, on the very first run, lets the player pick one of the eleven languages before the
// title. Later runs go straight to the title in the first frame with game time.
//
// First run: waiting icon for 2 s (only when the internet counts as reachable), then the
// selector with a prompt that cycles through the languages every 2 s; the arrows move the
// choice, the confirm button stores it and loads "SceneTitle" (or "SceneChangeLang" when the
// language changed). Main thread only; the button methods are reached by name.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/ObjectRef.h"

class SceneInit : public engine::ComponentT<SceneInit, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "SceneInit";
    static constexpr float DisplayLangTime = 2.0f;
    // Degrees per second the waiting icon turns about its z axis.
    static constexpr float kLoadIconTurn = -270.0f;

    static inline SceneInit* ms_pkInstance = nullptr;

    // Set in the scene.
    engine::ObjectRef SelectLang;
    engine::ObjectRef AdultPanel;
    engine::ObjectRef LangText;
    engine::ObjectRef LangTitle;
    engine::ObjectRef ButtonText;
    engine::ObjectRef LoadIcon;

    bool m_bSelectLang = false;
    std::vector<std::string> m_LangList;
    std::vector<std::string> m_LangExpList;
    int m_preLangIdx = 0;
    int m_nowLangIdx = 0;
    int m_displayLangIdx = 0;
    float m_fUpdateTime = 0.0f;
    bool m_bNeedTapjoyConnect = false;

    SceneInit();
    SceneInit(const SceneInit& other);
    ~SceneInit() override;

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void ChangeLangL();
    void ChangeLangR();
    void OptionClose();
    // An outside connection answered: the waiting ends at once, as at its timeout.
    void OnConnectSuccess() { endWaiting(); }
    void OnConnectFail() { endWaiting(); }

    // For the state dump: "waiting", "selecting", "to_title" (a choice was stored earlier) or
    // "leaving".
    std::string_view Phase() const;

private:
    void bindMethods();
    void endWaiting();
    void showPrompt();
    void showName();
    int langCount() const { return static_cast<int>(m_LangList.size()); }

    bool m_bLeaving = false;
};
