/*
 * Gets the player id out of a login query in two steps: SingleUid cuts the value from the raw
 * text, then ParseUid turns it into a number.
 */
#include "UidParam.h"

std::optional<int64_t> ParseUid(std::string_view text) {
    // The longest accepted value, 9223372036854775807, has 19 digits. Leading zeros count towards
    // the length.
    if (text.empty() || text.size() > 19) {
        return std::nullopt;
    }
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    // 19 digits never overflow 64 unsigned bits; the signed range is checked here.
    if (value == 0 || value > static_cast<uint64_t>(INT64_MAX)) {
        return std::nullopt;
    }
    return static_cast<int64_t>(value);
}

std::optional<std::string_view> SingleUid(std::string_view query) {
    std::optional<std::string_view> found;
    int count = 0;
    while (true) {
        const size_t amp = query.find('&');
        const std::string_view part = query.substr(0, amp);
        const size_t eq = part.find('=');
        if (part.substr(0, eq) == "uid") {
            ++count;
            // A bare "uid" without "=" counts as present but empty, which ParseUid then refuses.
            found = eq == std::string_view::npos ? std::string_view() : part.substr(eq + 1);
        }
        if (amp == std::string_view::npos) {
            break;
        }
        query.remove_prefix(amp + 1);
    }
    // "uid=5&uid=5" counts two and is refused, even though the values agree.
    if (count != 1) {
        return std::nullopt;
    }
    return found;
}
