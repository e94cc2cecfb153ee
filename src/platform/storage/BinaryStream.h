#pragma once
// Little-endian binary writing and reading of small records (saves, snapshots): bytes,
// 32-bit unsigned integers and IEEE-754 single-precision floats, the same bytes on every
// platform.
//
// What callers may rely on:
// - BinaryWriter appends to its own buffer; Bytes() is everything written so far, and nothing
//   else (no padding).
// - BinaryReader reads from a span the caller keeps alive for the reader's lifetime. It never
//   reads outside the span: a read past the end returns 0 (0.0f), leaves the reader at the
//   end and sets Failed(), which stays set (every later read returns 0 too). Floats come back bit
//   for bit, NaN and infinities included.
// Not thread-safe; one thread per object.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class BinaryWriter {
public:
    void WriteByte(uint8_t value) { m_Bytes.push_back(value); }
    void WriteUInt32(uint32_t value);
    void WriteFloat(float value);

    const std::vector<uint8_t>& Bytes() const { return m_Bytes; }
    size_t Size() const { return m_Bytes.size(); }

private:
    std::vector<uint8_t> m_Bytes;
};

class BinaryReader {
public:
    explicit BinaryReader(std::span<const uint8_t> bytes) : m_Bytes(bytes) {}

    uint8_t ReadByte();
    uint32_t ReadUInt32();
    float ReadFloat();
    // Moves past n bytes; past the end it stops there and fails.
    void Skip(size_t n);

    size_t Position() const { return m_Pos; }
    size_t Remaining() const { return m_Bytes.size() - m_Pos; }
    // The bytes not read yet.
    std::span<const uint8_t> Rest() const { return m_Bytes.subspan(m_Pos); }
    bool Failed() const { return m_Failed; }

private:
    bool Take(size_t n);

    std::span<const uint8_t> m_Bytes;
    size_t m_Pos = 0;
    bool m_Failed = false;
};

}  // namespace engine
