#pragma once
// The "effects" section of --dump-state: per effect id how often it was started, the pool's
// peak use and size, and the combo counter's best run. Installed once per engine.
#include <string>

class EffectDump {
public:
    static void Install();
    static std::string ToJson();
};
