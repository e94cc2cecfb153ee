#pragma once
// The "tutorial" section of the --dump-state file: the lesson being played (0 while the guide
// talks, 1 or 2 during an exercise), the talk step, the tutorial's own coins and hearts, which
// window is open, and whether the tutorial has ever been finished. Main thread only.
#include <string>

class TutorialDump {
public:
    TutorialDump() = delete;
    // Adds the section to the running engine once, however many tutorial scenes start.
    static void Install();
    static std::string ToJson();
};
