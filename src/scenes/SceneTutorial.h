#pragma once
// The controller of the tutorial scene: the guide's talk lines step by step, the two exercises
// on the tutorial field, the touch test that shoots during them, the leave question on the
// back key, and the gift at the end, after which the game scene is loaded.
//
// One per tutorial scene, in ms_pkInstance while it lives. Scene objects it keeps belong to
// the same scene. Main thread only; the window answers ("TutorialGo1", "TutorialGo2",
// "GiveGift", "fnQ_OK", "fnQ_CX"), "OnEscFunc", "OnButtonNext" and the delayed "delayCall" are
// reached by name.
#include <glm/vec3.hpp>
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectRef.h"

namespace engine {
class Camera;
}

class MsgWindow;
class OkWindow;
class TutorialWindow;

class SceneTutorial : public engine::ComponentT<SceneTutorial, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "SceneTutorial";

    static constexpr int kLastStep = 9;
    static constexpr int kCrystalGift = 5;
    static constexpr int kCoinGift = 10;
    static constexpr float kInputInterval = 0.2f;
    static constexpr float kExercise1EndDelay = 0.7f;
    static constexpr float kExercise2EndDelay = 1.0f;

    static inline SceneTutorial* ms_pkInstance = nullptr;
    static SceneTutorial* GetManager() { return ms_pkInstance; }

    // Set in the scene.
    engine::ObjectRef m_maincamera;
    engine::ObjectRef m_uicamera;
    engine::ObjectRef m_pusher;
    engine::ObjectRef m_toucharea;
    engine::ObjectRef m_targetarea;

    int m_tutorialIndex = 0;
    engine::GameObject* m_TutorialPanel = nullptr;
    TutorialWindow* m_TutorialWindow = nullptr;
    MsgWindow* m_MsgWindow = nullptr;
    OkWindow* m_OkWindow = nullptr;
    engine::GameObject* m_girl = nullptr;
    engine::GameObject* m_mask = nullptr;
    glm::vec3 m_shotstartpos{0.0f};
    glm::vec3 m_shotendpos{0.0f};
    float m_fNextInputTime = 0.0f;
    float m_fSaveTimeScale = 1.0f;
    // The exercise being played: 0 none (talk or notice), 1 or 2.
    int m_exercise = 0;

    SceneTutorial();
    SceneTutorial(const SceneTutorial& other);
    ~SceneTutorial() override;

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OnButtonNext();
    void TutorialGo1();
    void TutorialGo2();
    void GiveGift();
    void TutorialGo1End();
    void TutorialGo2End();
    void delayCall();
    void ExplainNext();
    void CaseShow(std::string_view name, bool b);
    void GamePlayStart();
    bool IsTouchShotArea();
    void OnEscFunc();
    void fnQ_OK();
    void fnQ_CX();
    // The mask swallows touches meant for the field while the guide talks.
    void OnButtonBatang() {}

    bool TalkShown() const;
    engine::Camera* MainCamera() const;
    engine::Camera* UICamera() const;

private:
    void bindMethods();
    void findObjects();
    void showTalk(bool b);
    void setInputDisabled(bool disabled);
    void playPusher(bool on);
};
