/*
 * Turns a text resource into lines of valid UTF-8. Load picks the resource, trying the fallback
 * name second, and passes its bytes to Split, which walks them once and checks each character with
 * SequenceLength. Damaged text is repaired and reported rather than refused, so only a missing
 * resource yields no lines.
 */
#include "definitions/TextLines.h"

#include <cstdio>

#include "platform/storage/Resources.h"

namespace {

// Length of the well-formed UTF-8 sequence at text[pos], or 0 when it is malformed
// (overlong forms, surrogates and values past U+10FFFF included).
size_t SequenceLength(std::string_view text, size_t pos) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[pos + i]); };
    const unsigned char lead = byte(0);
    size_t length = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (lead < 0x80) {
        // C0 and C1 could only start overlong forms, and 80 to BF are continuation bytes, so none
        // of them may lead.
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After E0, a second byte below A0 would be overlong; after ED, one above 9F would encode
        // a surrogate.
        lo = lead == 0xE0 ? 0xA0 : 0x80;
        hi = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        lo = lead == 0xF0 ? 0x90 : 0x80;
        hi = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The length test must come first, as it keeps byte(1) and the loop below inside the text.
    if (pos + length > text.size() || byte(1) < lo || byte(1) > hi) {
        return 0;
    }
    for (size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

}  // namespace

std::vector<std::string> TextLines::Split(std::string_view text, bool* hadInvalid) {
    std::vector<std::string> lines;
    std::string line;
    bool open = false;  // characters since the last terminator
    size_t pos = 0;
    while (pos < text.size()) {
        const char c = text[pos];
        if (c == '\r' || c == '\n') {
            lines.push_back(std::move(line));
            // A moved-from string has an unspecified value, so it is cleared before reuse.
            line.clear();
            open = false;
            pos += (c == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ? 2 : 1;
            continue;
        }
        open = true;
        const size_t length = SequenceLength(text, pos);
        if (length == 0) {
            line += "\xEF\xBF\xBD";
            if (hadInvalid) {
                *hadInvalid = true;
            }
            // Skipping a single byte lets decoding resume at the next valid lead. E2 82 followed
            // by 'a' gives two replacement characters and then the 'a'.
            ++pos;
        } else {
            line.append(text.substr(pos, length));
            pos += length;
        }
    }
    // Keeps a last line that has no terminator: "a\n\nb" gives "a", "" and "b", while "a\n" gives
    // just "a".
    if (open) {
        lines.push_back(std::move(line));
    }
    return lines;
}

std::optional<std::vector<std::string>> TextLines::Load(std::string_view name,
                                                        std::string_view fallback,
                                                        std::string* usedName) {
    std::string_view used = name;
    auto bytes = engine::Resources::LoadTextResource(name);
    if (!bytes && fallback != name) {
        used = fallback;
        bytes = engine::Resources::LoadTextResource(fallback);
    }
    if (!bytes) {
        std::fprintf(stderr, "text: resource '%.*s' is missing\n", static_cast<int>(used.size()),
                     used.data());
        return std::nullopt;
    }
    if (usedName) {
        *usedName = std::string(used);
    }
    bool invalid = false;
    auto lines = Split(*bytes, &invalid);
    if (invalid) {
        std::fprintf(stderr, "text: '%.*s' is not valid UTF-8; bad bytes are shown as U+FFFD\n",
                     static_cast<int>(used.size()), used.data());
    }
    return lines;
}
