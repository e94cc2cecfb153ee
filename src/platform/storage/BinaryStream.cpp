/*
 * Moves values through a byte buffer in a fixed order, whatever the machine's own; each read first
 * goes through Take, which alone moves the position.
 */
#include "platform/storage/BinaryStream.h"

#include <bit>

namespace engine {

void BinaryWriter::WriteUInt32(uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        m_Bytes.push_back(static_cast<uint8_t>(value >> shift));
    }
}

void BinaryWriter::WriteFloat(float value) {
    WriteUInt32(std::bit_cast<uint32_t>(value));
}

bool BinaryReader::Take(size_t n) {
    // Comparing with Remaining() cannot overflow, as m_Pos + n could for a huge n.
    if (m_Failed || n > Remaining()) {
        m_Pos = m_Bytes.size();
        m_Failed = true;
        return false;
    }
    m_Pos += n;
    return true;
}

uint8_t BinaryReader::ReadByte() {
    if (!Take(1)) {
        return 0;
    }
    return m_Bytes[m_Pos - 1];
}

uint32_t BinaryReader::ReadUInt32() {
    if (!Take(4)) {
        return 0;
    }
    const size_t at = m_Pos - 4;
    uint32_t value = 0;
    // Starts at the highest byte: 78 56 34 12 becomes 0x12345678.
    for (int i = 3; i >= 0; --i) {
        value = value << 8 | m_Bytes[at + static_cast<size_t>(i)];
    }
    return value;
}

float BinaryReader::ReadFloat() {
    return std::bit_cast<float>(ReadUInt32());
}

void BinaryReader::Skip(size_t n) {
    Take(n);
}

}  // namespace engine
