/*
 * Parses with from_chars, which ignores the locale and skips no spaces, and accepts only a fully
 * consumed text.
 */
#include "profile/ProfileNumbers.h"

#include <charconv>
#include <system_error>

std::optional<int64_t> ProfileNumbers::ParseInt64(std::string_view text) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}
