#pragma once
// The "uid" of a check-in: decimal digits only, a positive number that fits 64 bits signed.
// Anything else (a sign, letters, spaces, an empty value, too many digits) is no player.
// Pure function; any thread.
#include <cstdint>
#include <optional>
#include <string_view>

std::optional<int64_t> ParseUid(std::string_view text);
