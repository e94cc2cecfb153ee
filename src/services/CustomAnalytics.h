#pragma once
// The game's play events for the analytics service. Each call sends one event and ignores
// the outcome: a failed or disabled service changes nothing in the game. Main thread only.
#include <string>

class CustomAnalytics {
public:
    CustomAnalytics() = delete;

    static void LevelStart(int stage);
    static void LevelFail(int stage);
    static void LevelComplete(int stage);
    // Custom event "jackpot" with "level" = stage.
    static void JackpotComplete(int stage);
    // Custom event "use_avatar" with "avatarname" = avatarname.
    static void AvatarUse(const std::string& avatarname);
};
