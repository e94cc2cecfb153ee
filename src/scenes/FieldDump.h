#pragma once
// The "field" section of the --dump-state file: the scene, the game manager's status, the
// profile's counters and everything lying on the field (every coin with its type and place,
// every figure and item with its index and place, in world coordinates). Pooled and template
// objects, being inactive, are not on the field. Main thread only.
#include <string>

class FieldDump {
public:
    FieldDump() = delete;
    // Adds the section to the running engine once, however many game scenes start.
    static void Install();
    static std::string ToJson();
};
