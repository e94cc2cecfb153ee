#pragma once
// A push button: a UIControl with a text label.
//
// Scene fields: those of UIControl, and "label" (object holding the UILabel; none: the first
// UILabel on the button's object or below it, inactive ones included).
// Main thread only.
#include <string>

#include "platform/core/ObjectRef.h"
#include "platform/ui/UIControl.h"

namespace engine {

class UILabel;

class UIButton : public ComponentT<UIButton, UIControl> {
public:
    static constexpr std::string_view kTypeName = "UIButton";

    void Fields(FieldVisitor& v) override;

    // nullptr when the button has no label.
    UILabel* Label() const;
    void SetText(std::string text);
    // Empty without a label.
    std::string Text() const;

private:
    ObjectRef m_Label;
};

}  // namespace engine
