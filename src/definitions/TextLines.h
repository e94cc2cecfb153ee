#pragma once
// Line-based UTF-8 text resources (string table, item database, language lists, tutorial).
// Main thread only.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TextLines {
public:
    TextLines() = delete;

    // Lines end at CR, LF or CR LF; a terminator at the very end does not start another line.
    // A malformed UTF-8 sequence becomes U+FFFD, and `hadInvalid` (when given) is set.
    static std::vector<std::string> Split(std::string_view text, bool* hadInvalid = nullptr);

    // The lines of the text resource `name`, or of `fallback` when `name` does not exist
    // (silently: a missing translation is expected). `usedName` gets the name that was read.
    // nullopt, with a note on stderr, when neither exists. Malformed UTF-8 is reported.
    static std::optional<std::vector<std::string>> Load(std::string_view name,
                                                        std::string_view fallback,
                                                        std::string* usedName = nullptr);
};
