/*
 * Checks that encoding and decoding undo each other exactly and that the decoder is strict. Known
 * pairs and random bytes go through Encode and back through Decode. Decode's result can be without
 * a value, which keeps malformed text apart from valid empty input.
 */
#include "platform/storage/Base64.h"

#include <gtest/gtest.h>

#include <random>

using engine::Base64;

namespace {

std::vector<uint8_t> BytesOf(std::string_view s) {
    return {s.begin(), s.end()};
}

TEST(Base64, KnownVectors) {
    // RFC 4648, section 10.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(Base64::Encode(BytesOf(plain)), encoded) << plain;
        EXPECT_EQ(Base64::Decode(encoded), BytesOf(plain)) << encoded;
    }
    // The first three bytes split into the six-bit values 62, 63, 62, 63, which are the two
    // symbols + and /. The last two bytes need one padding sign.
    const std::vector<uint8_t> high = {0xFB, 0xFF, 0xBF, 0x00, 0x10};
    EXPECT_EQ(Base64::Encode(high), "+/+/ABA=");
    EXPECT_EQ(Base64::Decode(" +/+/\r\nAB A=\t"), high);  // whitespace is ignored
}

TEST(Base64, EveryLengthRoundTrips) {
    // A fixed seed, so a failure repeats.
    std::mt19937 random(5);
    for (size_t n = 0; n < 70; ++n) {
        std::vector<uint8_t> bytes(n);
        for (auto& b : bytes) {
            b = static_cast<uint8_t>(random());
        }
        const std::string text = Base64::Encode(bytes);
        EXPECT_EQ(text.size() % 4, 0u);
        EXPECT_EQ(Base64::Decode(text), bytes) << n;
    }
}

TEST(Base64, RefusesWhatIsNotBase64) {
    const char* bad[] = {
        "Zg",        // not a multiple of four
        "Zg=",       // padding cut short
        "Z===",      // padding too early
        "=Zg=",      // padding first
        "Zg==Zg==",  // data after padding
        "Zm9v-A==",  // URL alphabet
        "Zm9v\x80",  // not ASCII
        "Zm 9v!",    // stray punctuation
    };
    for (const char* text : bad) {
        EXPECT_FALSE(Base64::Decode(text)) << text;
    }
    // The length is given because a C string would end at the zero byte and be refused for its
    // length instead.
    EXPECT_FALSE(Base64::Decode(std::string_view("Zm\0v", 4)));
}

}  // namespace
