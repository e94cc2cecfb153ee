#pragma once
// Standard Base64 (RFC 4648 alphabet "A-Z a-z 0-9 + /", "=" padding), as saves store binary
// data in the text values of the preference store.
//
// What callers may rely on:
// - Encode always pads to a multiple of four characters and never breaks lines.
// - Decode accepts exactly what Encode writes, plus ASCII whitespace anywhere (ignored). It
//   refuses (nullopt) any other character, a length that is not a multiple of four, and "="
//   anywhere but in the last one or two places. Unused low bits of the last character are
//   ignored. It never reads outside the text, whatever the text holds.
// Pure functions; any thread.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Base64 {
public:
    Base64() = delete;

    static std::string Encode(std::span<const uint8_t> bytes);
    static std::optional<std::vector<uint8_t>> Decode(std::string_view text);
};

}  // namespace engine
