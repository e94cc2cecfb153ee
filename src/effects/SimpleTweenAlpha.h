#pragma once
// Fades its object back and forth between its own alpha and AphaValue for ever, TimeValue
// seconds each way, on game time. Main thread only.
#include <string_view>

#include "platform/core/Behaviour.h"

class SimpleTweenAlpha : public engine::ComponentT<SimpleTweenAlpha, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "SimpleTweenAlpha";

    float TimeValue = 1.0f;
    float AphaValue = 0.0f;

    void Fields(engine::FieldVisitor& v) override;
    void Start() override;
};
