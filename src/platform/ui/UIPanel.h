#pragma once
// A panel with show, dismiss and bring-in-forward transitions. A transition is state the
// renderer draws on top of the panel's own transform: an offset, a scale factor and an alpha
// that move between a start pose and a rest pose over the transition's time. The panel's
// transform and its children's colliders are never moved by it.
//
// Scene fields: "showTime", "dismissTime", "bringInTime" (seconds, 0.3 each), "showOffset"
// (where a show starts, relative to rest, [0, 0, 0]), "showScale" (scale a show starts at, 1),
// "dismissOffset", "dismissScale" (where a dismiss ends, [0, 0, 0] and 1), "bringInScale"
// (scale a bring-in-forward starts at, 0.5), "fade" (bool, true: shows and bring-ins fade in,
// dismisses fade out), "easeType" (an Ease name, "easeOutQuad"), "startHidden" (bool, false:
// the panel starts in its dismissed pose), "realTime" (bool, true: transitions run on real
// time, so a panel opened at time scale 0 still moves).
//
// What callers may rely on:
// - Callbacks given to Show/Dismiss/BringInForward, or registered with OnNextTransitionDone
//   before them, belong to that transition: they run once, in the order given, in the UI step
//   of the frame in which it completes (never inside the call that started it, even for a
//   transition of no time). A transition replaced by another before it completes does not
//   complete: its callbacks are dropped, never run later.
// - A new transition starts from the pose shown at that moment (from its start pose when the
//   panel is at rest or dismissed).
// - Time runs only while the panel's object is active.
// - Named callbacks run as SendMessage(target, method, panel object).
// Main thread only.
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/anim/Easing.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/render/ComponentList.h"

namespace engine {

enum class PanelTransition { Show, Dismiss, BringInForward };
enum class PanelState { Shown, Showing, Dismissing, Dismissed };

class UIPanel : public ComponentT<UIPanel> {
public:
    static constexpr std::string_view kTypeName = "UIPanel";
    using Callback = std::function<void(UIPanel&)>;

    UIPanel() = default;
    UIPanel(const UIPanel& other);

    void Fields(FieldVisitor& v) override;
    void Awake() override;

    void StartTransition(PanelTransition transition);
    void Show() { StartTransition(PanelTransition::Show); }
    void Dismiss() { StartTransition(PanelTransition::Dismiss); }
    void BringInForward() { StartTransition(PanelTransition::BringInForward); }
    void Show(Callback done);
    void Dismiss(Callback done);
    void BringInForward(Callback done);

    // A one-time callback for the next transition that starts.
    void OnNextTransitionDone(Callback done);
    void OnNextTransitionDone(GameObject* target, std::string method);

    PanelState State() const { return m_State; }
    bool IsTransitioning() const {
        return m_State == PanelState::Showing || m_State == PanelState::Dismissing;
    }
    PanelTransition CurrentTransition() const { return m_Transition; }
    // 0..1 through the current transition; 1 at rest.
    float Progress() const;
    const glm::vec3& VisualOffset() const { return m_Offset; }
    float VisualScale() const { return m_Scale; }
    float VisualAlpha() const { return m_Alpha; }

    // Engine side: advance by the clock the panel follows, then run completed callbacks.
    void Advance(float gameDt, float realDt);
    static ComponentList<UIPanel>& All();

private:
    struct Pose {
        glm::vec3 offset{0.0f};
        float scale = 1.0f;
        float alpha = 1.0f;
    };
    void Start(PanelTransition transition, Callback done);
    void SetPose(const Pose& p);
    Pose StartPoseOf(PanelTransition t) const;
    Pose EndPoseOf(PanelTransition t) const;

    float m_ShowTime = 0.3f;
    float m_DismissTime = 0.3f;
    float m_BringInTime = 0.3f;
    glm::vec3 m_ShowOffset{0.0f};
    float m_ShowScale = 1.0f;
    glm::vec3 m_DismissOffset{0.0f};
    float m_DismissScale = 1.0f;
    float m_BringInScale = 0.5f;
    bool m_Fade = true;
    std::string m_EaseName = "easeOutQuad";
    bool m_StartHidden = false;
    bool m_RealTime = true;

    Ease m_Ease = Ease::EaseOutQuad;
    PanelState m_State = PanelState::Shown;
    PanelTransition m_Transition = PanelTransition::Show;
    float m_Elapsed = 0.0f;
    float m_Duration = 0.0f;
    Pose m_From;
    Pose m_To;
    glm::vec3 m_Offset{0.0f};
    float m_Scale = 1.0f;
    float m_Alpha = 1.0f;
    std::vector<Callback> m_Pending;  // for the next transition
    std::vector<Callback> m_Current;  // for the running one
};

}  // namespace engine
