#pragma once
// A UI widget that takes touches: a click runs a method by name on a target object.
//
// Scene fields: "target" (object path; none: the widget's own object), "method" (name of the
// method the click runs), "enabled" (bool, true: a disabled control ignores clicks),
// "colliderSize" (size of the touch box in local units; [0, 0, 0]: the UISprite's size on the
// same object, else 1 x 1, always 1 deep).
//
// What callers may rely on:
// - The control's object is on the UI layer (9) with a collider, so a ray from the UI camera
//   finds it; an object left on the default layer 0 is moved to 9 when it wakes, any other
//   layer is kept. Without a collider of its own it gets a trigger BoxCollider of colliderSize
//   when it wakes; a collider the content gave is kept as it is.
// - Click does nothing (and returns false) while the control is disabled or its object is
//   inactive; otherwise the control reacts (a toggle flips first) and then the method runs
//   as SendMessage(target, method). A target that is gone receives nothing.
// - The engine clicks a control when the pointer goes down and comes up on it (UISystem).
// Main thread only.
#include <glm/glm.hpp>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace engine {

class UIControl : public Component {
public:
    static constexpr int kUILayer = 9;

    void Fields(FieldVisitor& v) override;
    void Awake() override;

    bool IsEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    // Enabled, on an active object, not destroyed.
    bool IsInteractable() const;

    GameObject* Target() const;
    void SetTarget(GameObject* target, std::string method);
    const std::string& Method() const { return m_Method; }

    bool Click();

protected:
    // The widget's own reaction, before the method runs.
    virtual void OnClick() {}

private:
    ObjectRef m_Target;
    std::string m_Method;
    bool m_Enabled = true;
    glm::vec3 m_ColliderSize{0.0f};
};

}  // namespace engine
