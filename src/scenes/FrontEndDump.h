#pragma once
// The "frontend" section of the --dump-state file: the scene in front, the stored language
// choice and tutorial flag, and the state of the start-up or title screen while one is up.
#include <string>

class FrontEndDump {
public:
    FrontEndDump() = delete;

    // Adds the section to the running engine once.
    static void Install();
    static std::string ToJson();
};
