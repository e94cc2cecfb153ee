#pragma once
// A progress bar showing a value from 0 to 1.
//
// Scene fields: "value" (0..1), "fill" (object stretched along its local x to show the value:
// its x scale is the value times its scale when the bar woke; copies keep the original's).
// Values outside 0..1 are clamped; a value that is not a number reads as 0. Main thread only.
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace engine {

class UIProgressBar : public ComponentT<UIProgressBar> {
public:
    static constexpr std::string_view kTypeName = "UIProgressBar";

    void Fields(FieldVisitor& v) override;
    void Awake() override;

    float Value() const { return m_Value; }
    void SetValue(float value);

private:
    void Show();

    float m_Value = 0.0f;
    ObjectRef m_Fill;
    float m_FullScale = 1.0f;
    bool m_Measured = false;  // copies keep the original's full scale
};

}  // namespace engine
