/*
 * Checks the byte layout that BinaryWriter produces and that BinaryReader gives the same values
 * back. Values carry no type mark in the stream, so reads must follow the order of the writes. A
 * read past the end puts the reader into a failed state that lasts, in which it returns zeros.
 */
#include "platform/storage/BinaryStream.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

using engine::BinaryReader;
using engine::BinaryWriter;

namespace {

TEST(BinaryStream, LittleEndianBytes) {
    BinaryWriter w;
    w.WriteByte(0xAB);
    w.WriteUInt32(0x11223344u);
    w.WriteFloat(1.0f);
    w.WriteFloat(-2.5f);
    // 1.0f is 0x3F800000 and -2.5f is 0xC0200000, lowest byte first.
    EXPECT_EQ(w.Bytes(), (std::vector<uint8_t>{0xAB, 0x44, 0x33, 0x22, 0x11, 0x00, 0x00, 0x80, 0x3F,
                                               0x00, 0x00, 0x20, 0xC0}));
    BinaryReader r(w.Bytes());
    EXPECT_EQ(r.ReadByte(), 0xAB);
    EXPECT_EQ(r.ReadUInt32(), 0x11223344u);
    EXPECT_EQ(r.ReadFloat(), 1.0f);
    EXPECT_EQ(r.ReadFloat(), -2.5f);
    EXPECT_EQ(r.Remaining(), 0u);
    EXPECT_FALSE(r.Failed());
}

TEST(BinaryStream, FloatsKeepTheirBits) {
    const float values[] = {-0.0f, std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::denorm_min(),
                            std::bit_cast<float>(0x7FC01234u)};  // a NaN with a payload
    BinaryWriter w;
    for (float v : values) {
        w.WriteFloat(v);
    }
    BinaryReader r(w.Bytes());
    for (float v : values) {
        // Compared as bits, because a NaN never equals itself and -0.0f equals 0.0f.
        EXPECT_EQ(std::bit_cast<uint32_t>(r.ReadFloat()), std::bit_cast<uint32_t>(v));
    }
}

TEST(BinaryStream, ReadingPastTheEndFailsAndStaysFailed) {
    const uint8_t bytes[] = {1, 2, 3};
    BinaryReader r(bytes);
    EXPECT_EQ(r.ReadByte(), 1);
    EXPECT_EQ(r.ReadUInt32(), 0u);  // only two bytes left
    EXPECT_TRUE(r.Failed());
    // The failed read also gives up the two bytes that were left.
    EXPECT_EQ(r.Remaining(), 0u);
    EXPECT_EQ(r.ReadByte(), 0);
    EXPECT_EQ(r.ReadFloat(), 0.0f);

    BinaryReader skip(bytes);
    skip.Skip(2);
    EXPECT_EQ(skip.ReadByte(), 3);
    // All three bytes are used by now, so skipping one more runs past the end.
    skip.Skip(1);
    EXPECT_TRUE(skip.Failed());
}

}  // namespace
