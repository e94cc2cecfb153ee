#pragma once
// Blinks its object's renderers: on or off as OnOff says, switching every TimeValue seconds of
// game time, the first switch DelayValue later. Main thread only.
#include <string_view>

#include "platform/core/Behaviour.h"

class SimpleTweenOnOff : public engine::ComponentT<SimpleTweenOnOff, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "SimpleTweenOnOff";

    float TimeValue = 1.0f;
    float DelayValue = 0.0f;
    bool OnOff = true;
    float m_fUpdateTime = 0.0f;

    void Fields(engine::FieldVisitor& v) override;
    void Start() override;
    void Update() override;

private:
    void show();
};
