#pragma once
// The "uid" of a check-in: decimal digits only, a positive number that fits 64 bits signed.
// Anything else (a sign, letters, spaces, an empty value, too many digits) is no player.
// Pure function; any thread.
#include <cstdint>
#include <optional>
#include <string_view>

std::optional<int64_t> ParseUid(std::string_view text);

// The raw query text of a check-in (after "?", not yet decoded): the value of its one "uid"
// parameter, or nullopt when there is none or more than one (a malformed query). The value
// is taken as sent, so a percent-encoded digit or sign is no digit.
std::optional<std::string_view> SingleUid(std::string_view query);
