/*
 * Forwards the game's play events to the engine's analytics, using its level calls where they
 * exist and named custom events for the rest.
 */
#include "services/CustomAnalytics.h"

#include "platform/services/Analytics.h"

void CustomAnalytics::LevelStart(int stage) {
    engine::Analytics::LevelStart(stage);
}

void CustomAnalytics::LevelFail(int stage) {
    engine::Analytics::LevelFail(stage);
}

void CustomAnalytics::LevelComplete(int stage) {
    engine::Analytics::LevelComplete(stage);
}

void CustomAnalytics::JackpotComplete(int stage) {
    // Widened explicitly, so the parameter is passed as a 64-bit integer.
    engine::Analytics::CustomEvent("jackpot", {{"level", int64_t{stage}}});
}

void CustomAnalytics::AvatarUse(const std::string& avatarname) {
    engine::Analytics::CustomEvent("use_avatar", {{"avatarname", avatarname}});
}
