#pragma once
// Pulses its object between its own scale and ScaleValue on every axis for ever, TimeValue
// seconds each way, linear, after DelayValue seconds; game time. Main thread only.
#include <string_view>

#include "platform/core/Behaviour.h"

class SimpleTweenScale : public engine::ComponentT<SimpleTweenScale, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "SimpleTweenScale";

    float TimeValue = 1.0f;
    float ScaleValue = 1.0f;
    float DelayValue = 0.0f;

    SimpleTweenScale();
    void Fields(engine::FieldVisitor& v) override;
    void Start() override;
    void ScaleStart();
};
