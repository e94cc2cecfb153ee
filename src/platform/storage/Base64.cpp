/*
 * Encode packs three bytes into a 24-bit number and cuts it into four 6-bit alphabet indexes;
 * Decode reverses this, one character at a time, through a lookup table built at compile time. The
 * table sorts every possible byte into a value from 0 to 63 or one of three negative marks, so
 * Decode needs no range checks.
 */
#include "platform/storage/Base64.h"

#include <array>

namespace engine {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int8_t kPad = -2;
constexpr int8_t kSpace = -3;
constexpr int8_t kInvalid = -1;

constexpr std::array<int8_t, 256> MakeTable() {
    std::array<int8_t, 256> t{};
    // Invalid must be written explicitly: the zero from initialization is the value of "A".
    for (auto& v : t) {
        v = kInvalid;
    }
    for (int i = 0; i < 64; ++i) {
        t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
    }
    t['='] = kPad;
    for (char c : {' ', '\t', '\n', '\r', '\f', '\v'}) {
        t[static_cast<unsigned char>(c)] = kSpace;
    }
    return t;
}

constexpr std::array<int8_t, 256> kTable = MakeTable();

}  // namespace

std::string Base64::Encode(std::span<const uint8_t> bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // For example the bytes of "Man", 4D 61 6E, split into 19, 22, 5 and 46, which is "TWFu".
        const uint32_t v = uint32_t{bytes[i]} << 16 | uint32_t{bytes[i + 1]} << 8 | bytes[i + 2];
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += kAlphabet[v >> 6 & 63];
        out += kAlphabet[v & 63];
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        // Missing bytes count as zero bits: the single byte 4D gives 19 and 16, then two pads,
        // "TQ==".
        uint32_t v = uint32_t{bytes[i]} << 16;
        if (rest == 2) {
            v |= uint32_t{bytes[i + 1]} << 8;
        }
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += rest == 2 ? kAlphabet[v >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::vector<uint8_t>> Base64::Decode(std::string_view text) {
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    uint32_t quantum = 0;
    int filled = 0;   // characters of the current group of four
    int padding = 0;  // "=" seen; only more "=" and whitespace may follow
    for (const char ch : text) {
        const int8_t v = kTable[static_cast<unsigned char>(ch)];
        if (v == kSpace) {
            continue;
        }
        if (v == kInvalid) {
            return std::nullopt;
        }
        if (v == kPad) {
            // "=" only as the third or fourth character of the last group.
            if (filled < 2) {
                return std::nullopt;
            }
            ++padding;
            ++filled;
        } else {
            if (padding > 0) {
                return std::nullopt;
            }
            quantum = quantum << 6 | static_cast<uint32_t>(v);
            ++filled;
        }
        if (filled == 4) {
            const int data = 4 - padding;
            // Moves a short group up to its full 24 bits. "TQ==" collects 4D0; shifted by 12 it is
            // 4D0000, whose top byte is the 4D that was encoded.
            quantum <<= 6 * padding;
            out.push_back(static_cast<uint8_t>(quantum >> 16));
            if (data >= 3) {
                out.push_back(static_cast<uint8_t>(quantum >> 8));
            }
            if (data == 4) {
                out.push_back(static_cast<uint8_t>(quantum));
            }
            quantum = 0;
            filled = 0;
            if (padding > 0) {
                padding = 3;  // the group after padding must not start
            }
        }
    }
    // Text that stops inside a group is refused. Empty or all-whitespace text passes and gives an
    // empty vector, not nullopt.
    if (filled != 0) {
        return std::nullopt;
    }
    return out;
}

}  // namespace engine
