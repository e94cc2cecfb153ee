/*
 * Runs a panel's transitions as a state machine that blends offset, scale and alpha between two
 * poses. Show, Dismiss and BringInForward all go through Start, which picks the poses and duration
 * and takes over the pending callbacks. Advance then moves the pose and, at the end, settles the
 * state and runs those callbacks. OnNextTransitionDone has to be called before the transition it
 * is meant for, since later callbacks wait for the next one.
 */
#include "platform/ui/UIPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/Behaviour.h"
#include "platform/core/ComponentFactory.h"
#include "platform/core/GameObject.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(UIPanel);

namespace {

float Seconds(float v) {
    return std::isfinite(v) && v > 0.0f ? v : 0.0f;
}

}  // namespace

ComponentList<UIPanel>& UIPanel::All() {
    static ComponentList<UIPanel> all;
    return all;
}

// Members are copied by hand, so a new one left out of this list takes its default in copies. A
// copy made during a transition carries on from the same pose and elapsed time, but calls nobody
// at the end.
UIPanel::UIPanel(const UIPanel& other)
    : ComponentT(other),
      m_ShowTime(other.m_ShowTime),
      m_DismissTime(other.m_DismissTime),
      m_BringInTime(other.m_BringInTime),
      m_ShowOffset(other.m_ShowOffset),
      m_ShowScale(other.m_ShowScale),
      m_DismissOffset(other.m_DismissOffset),
      m_DismissScale(other.m_DismissScale),
      m_BringInScale(other.m_BringInScale),
      m_Fade(other.m_Fade),
      m_EaseName(other.m_EaseName),
      m_StartHidden(other.m_StartHidden),
      m_RealTime(other.m_RealTime),
      m_Ease(other.m_Ease),
      m_State(other.m_State),
      m_Transition(other.m_Transition),
      m_Elapsed(other.m_Elapsed),
      m_Duration(other.m_Duration),
      m_From(other.m_From),
      m_To(other.m_To),
      m_Offset(other.m_Offset),
      m_Scale(other.m_Scale),
      m_Alpha(other.m_Alpha) {
    // Callbacks stay with the original: they were asked of it.
}

void UIPanel::Fields(FieldVisitor& v) {
    v.Field("showTime", m_ShowTime);
    v.Field("dismissTime", m_DismissTime);
    v.Field("bringInTime", m_BringInTime);
    v.Field("showOffset", m_ShowOffset);
    v.Field("showScale", m_ShowScale);
    v.Field("dismissOffset", m_DismissOffset);
    v.Field("dismissScale", m_DismissScale);
    v.Field("bringInScale", m_BringInScale);
    v.Field("fade", m_Fade);
    v.Field("easeType", m_EaseName);
    v.Field("startHidden", m_StartHidden);
    v.Field("realTime", m_RealTime);
}

void UIPanel::Awake() {
    All().Add(this);
    m_ShowTime = Seconds(m_ShowTime);
    m_DismissTime = Seconds(m_DismissTime);
    m_BringInTime = Seconds(m_BringInTime);
    if (auto e = ParseEase(m_EaseName)) {
        m_Ease = *e;
    } else {
        std::fprintf(stderr, "ui: panel %s: unknown easeType \"%s\"; using easeOutQuad\n",
                     GetGameObject()->Path().c_str(), m_EaseName.c_str());
        m_Ease = Ease::EaseOutQuad;
    }
    // A transition started before the panel woke has already changed the state, and is not
    // overridden here.
    if (m_StartHidden && m_State == PanelState::Shown) {
        m_State = PanelState::Dismissed;
        SetPose(EndPoseOf(PanelTransition::Dismiss));
    }
}

UIPanel::Pose UIPanel::StartPoseOf(PanelTransition t) const {
    const float hiddenAlpha = m_Fade ? 0.0f : 1.0f;
    switch (t) {
        case PanelTransition::Show:
            return Pose{m_ShowOffset, m_ShowScale, hiddenAlpha};
        case PanelTransition::BringInForward:
            return Pose{glm::vec3(0.0f), m_BringInScale, hiddenAlpha};
        case PanelTransition::Dismiss:
            break;
    }
    // A dismiss leaves from the current pose. Dismissing a panel already dismissed therefore moves
    // nothing visibly, yet still takes its time and runs its callbacks.
    return Pose{m_Offset, m_Scale, m_Alpha};
}

UIPanel::Pose UIPanel::EndPoseOf(PanelTransition t) const {
    if (t == PanelTransition::Dismiss) {
        return Pose{m_DismissOffset, m_DismissScale, m_Fade ? 0.0f : 1.0f};
    }
    return Pose{};
}

void UIPanel::SetPose(const Pose& p) {
    m_Offset = p.offset;
    m_Scale = p.scale;
    m_Alpha = p.alpha;
}

void UIPanel::Start(PanelTransition t, Callback done) {
    // This has to come before m_State changes below. A show that interrupts a fade-out at alpha
    // 0.4 continues from 0.4 instead of jumping to 0.
    m_From = IsTransitioning() ? Pose{m_Offset, m_Scale, m_Alpha} : StartPoseOf(t);
    m_To = EndPoseOf(t);
    m_Transition = t;
    m_State = t == PanelTransition::Dismiss ? PanelState::Dismissing : PanelState::Showing;
    m_Elapsed = 0.0f;
    m_Duration = t == PanelTransition::Show      ? m_ShowTime
                 : t == PanelTransition::Dismiss ? m_DismissTime
                                                 : m_BringInTime;
    // What the replaced transition was asked to call goes with it.
    m_Current = std::move(m_Pending);
    m_Pending.clear();
    if (done) {
        m_Current.push_back(std::move(done));
    }
    // Applied at once, so the panel does not appear in its old pose until the first Advance.
    SetPose(m_From);
}

void UIPanel::StartTransition(PanelTransition transition) {
    Start(transition, nullptr);
}

void UIPanel::Show(Callback done) {
    Start(PanelTransition::Show, std::move(done));
}

void UIPanel::Dismiss(Callback done) {
    Start(PanelTransition::Dismiss, std::move(done));
}

void UIPanel::BringInForward(Callback done) {
    Start(PanelTransition::BringInForward, std::move(done));
}

void UIPanel::OnNextTransitionDone(Callback done) {
    if (done) {
        m_Pending.push_back(std::move(done));
    }
}

void UIPanel::OnNextTransitionDone(GameObject* target, std::string method) {
    // The callback may run much later, so it holds a handle and looks the target up then, instead
    // of keeping a raw pointer.
    Handle<GameObject> to(target);
    OnNextTransitionDone([to, method = std::move(method)](UIPanel& panel) {
        SendMessage(to.Get(), method, panel.GetGameObject());
    });
}

float UIPanel::Progress() const {
    if (!IsTransitioning()) {
        return 1.0f;
    }
    // A zero duration counts as complete and avoids dividing by zero; the transition then ends on
    // the next Advance that finds the panel active.
    return m_Duration > 0.0f ? std::min(1.0f, m_Elapsed / m_Duration) : 1.0f;
}

void UIPanel::Advance(float gameDt, float realDt) {
    if (!IsTransitioning() || !GetGameObject()->ActiveInHierarchy()) {
        return;
    }
    m_Elapsed += std::max(0.0f, m_RealTime ? realDt : gameDt);
    const float u = Progress();
    const float f = EaseFraction(m_Ease, u);
    // With scale going from 0.5 to 1 and an eased fraction of 0.75, the panel is drawn at 0.875.
    SetPose(Pose{m_From.offset + (m_To.offset - m_From.offset) * f,
                 m_From.scale + (m_To.scale - m_From.scale) * f,
                 m_From.alpha + (m_To.alpha - m_From.alpha) * f});
    if (u < 1.0f) {
        return;
    }
    // Lands exactly on the end pose, whatever the ease or rounding gave.
    SetPose(m_To);
    m_State = m_State == PanelState::Dismissing ? PanelState::Dismissed : PanelState::Shown;
    // The state is settled and the list moved out before the first callback runs, because a
    // callback may start another transition on this panel, which refills m_Current.
    std::vector<Callback> done = std::move(m_Current);
    m_Current.clear();
    for (Callback& cb : done) {
        cb(*this);
    }
}

}  // namespace engine
