#pragma once
// On a one-shot effect (a figure's or an item's landing): the copy destroys its own object once
// every particle system in it has died out, so rare effects leave nothing behind. Game time.
// Main thread only.
#include <string_view>

#include "platform/core/Behaviour.h"

class EffectSelfDestroy : public engine::ComponentT<EffectSelfDestroy, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "EffectSelfDestroy";

    void Update() override;
};
