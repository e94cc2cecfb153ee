#pragma once
// A two-state toggle button: each click flips the state between 0 and 1, shows it, and then
// runs the method (which may read the new State).
//
// Scene fields: those of UIControl, and "state" (0 or 1), "stateObjects" (one object per
// state; only the current state's is active), "statePixels" ([x0, y0, x1, y1]: the lower-left
// atlas pixel the UISprite on the toggle's object shows in state 0 and in state 1).
// Main thread only.
#include <vector>

#include "platform/core/ObjectRef.h"
#include "platform/ui/UIControl.h"

namespace engine {

class UIToggle : public ComponentT<UIToggle, UIControl> {
public:
    static constexpr std::string_view kTypeName = "UIToggle";

    void Fields(FieldVisitor& v) override;
    void Awake() override;

    int State() const { return m_State; }
    // Shows the state without running the method; values other than 0 and 1 are refused.
    void SetState(int state);

protected:
    void OnClick() override;

private:
    void Show();

    int m_State = 0;
    std::vector<ObjectRef> m_StateObjects;
    std::vector<float> m_StatePixels;
};

}  // namespace engine
