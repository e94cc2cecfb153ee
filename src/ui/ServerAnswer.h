#pragma once
// Reading the game server's answers strictly: the whole body is an optional sign and decimal
// digits, nothing else (no spaces, no line break, no trailing text), within the type's range.
// Anything else is no answer. Pure functions; any thread.
#include <cstdint>
#include <optional>
#include <string_view>

class ServerAnswer {
public:
    ServerAnswer() = delete;

    // The check-in answer: a 32-bit number ("1" for today's first check-in).
    static std::optional<int32_t> CheckIn(std::string_view body);
    // The registration answer: a new player number, positive and 64-bit.
    static std::optional<int64_t> NewPlayerId(std::string_view body);
};
