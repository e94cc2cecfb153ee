#pragma once
// The "windows" section of the --dump-state file: which of the game scene's windows are up
// (shop with its tab, menu with its tab and viewer, the message window with its text), the
// time scale and who holds the back key, so a scripted run can show it left everything
// closed. Main thread only.
#include <string>

class WindowsDump {
public:
    WindowsDump() = delete;
    // Adds the section to the running engine once, however many game scenes start.
    static void Install();
    static std::string ToJson();
};
