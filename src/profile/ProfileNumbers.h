#pragma once
// Number texts of the profile: the server's player number under "uidx" is a decimal signed
// 64-bit number, written by the server check and read back at every load. Pure functions; any
// thread.
#include <cstdint>
#include <optional>
#include <string_view>

class ProfileNumbers {
public:
    ProfileNumbers() = delete;

    // The whole text as one decimal number with an optional leading "-"; nullopt for anything
    // else (empty, spaces, a "+", other characters, or too large for 64 bits).
    static std::optional<int64_t> ParseInt64(std::string_view text);
};
