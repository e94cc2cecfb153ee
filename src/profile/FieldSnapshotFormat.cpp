/*
 * Packs records of three kinds into bytes and finds them again. The main part gives each kind a
 * count byte and its records; what exceeds kMaxSectionCount follows in an optional extension,
 * opened by a magic, with a 32-bit count per kind. Write pulls records through the sections'
 * callbacks, while Scan notes only the offsets of usable ones, so its caller needs the same bytes
 * to read them. A truncated section ends the scan; a bad record is merely dropped.
 */
#include "profile/FieldSnapshotFormat.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>

#include "definitions/Enums.h"
#include "platform/storage/BinaryStream.h"

namespace {

// Any item index from here up is a crystal (the game manager's jewelindex).
constexpr int kCrystalIndex = 104;

const char* KindName(size_t kind) {
    static constexpr const char* kNames[] = {"coin", "figure", "item"};
    return kNames[kind];
}

// Little-endian on any machine: the highest byte is taken first, so 00 00 80 3F becomes
// 0x3F800000, which is 1.0.
float FloatAt(std::span<const uint8_t> bytes, size_t at) {
    uint32_t v = 0;
    for (size_t i = 4; i-- > 0;) {
        v = v << 8 | bytes[at + i];
    }
    return std::bit_cast<float>(v);
}

bool AllZero(std::span<const uint8_t> bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; });
}

bool StartsWithMagic(std::span<const uint8_t> bytes) {
    const auto& magic = FieldSnapshotFormat::kExtensionMagic;
    return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin());
}

}  // namespace

std::vector<uint8_t> FieldSnapshotFormat::Write(const std::array<Section, KindCount>& sections) {
    engine::BinaryWriter w;
    auto records = [&](size_t kind, size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            [[maybe_unused]] const size_t start = w.Size();
            sections[kind].write(w, i);
            // Scan steps by kRecordSize, so a callback writing another length would shift
            // everything after it.
            assert(w.Size() - start == kRecordSize[kind]);
        }
    };
    bool needExtension = false;
    std::array<size_t, KindCount> counts{};
    for (size_t kind = 0; kind < KindCount; ++kind) {
        // Records past the kind's cap are left out of both parts.
        counts[kind] = std::min(sections[kind].count, kMaxRecords[kind]);
    }
    for (size_t kind = 0; kind < KindCount; ++kind) {
        const size_t inMain = std::min(counts[kind], kMaxSectionCount);
        // One kind over the limit brings the extension for all, with a count of 0 for those that
        // fit. With a limit of 255, 300 records split into 255 here and 45 there.
        needExtension |= counts[kind] > kMaxSectionCount;
        w.WriteByte(static_cast<uint8_t>(inMain));
        records(kind, 0, inMain);
    }
    if (needExtension) {
        for (uint8_t b : kExtensionMagic) {
            w.WriteByte(b);
        }
        for (size_t kind = 0; kind < KindCount; ++kind) {
            const size_t total = counts[kind];
            const size_t inMain = std::min(total, kMaxSectionCount);
            w.WriteUInt32(static_cast<uint32_t>(total - inMain));
            records(kind, inMain, total);
        }
    }
    return w.Bytes();
}

std::optional<FieldSnapshotFormat::Layout> FieldSnapshotFormat::Scan(std::span<const uint8_t> bytes,
                                                                     std::string& why) {
    Layout layout;
    engine::BinaryReader r(bytes);
    // Reads `count` records of a kind; false when the bytes end first.
    auto section = [&](size_t kind, uint64_t count, const char* where) {
        const size_t size = kRecordSize[kind];
        // Tested before the loop, so a false count fails at once and the subspan and Skip below
        // stay in range. With 100 bytes left and records of 30, 100 / 30 = 3, so a count of 4
        // fails.
        if (count > r.Remaining() / size) {
            why = "ends before its " + std::to_string(count) + " " + KindName(kind) + " records" +
                  where + " (" + std::to_string(r.Remaining()) + " bytes left)";
            return false;
        }
        for (uint64_t i = 0; i < count; ++i) {
            const size_t at = r.Position();
            // Unusable records are sorted out before the cap is tested, so they take no place
            // under it. The Skip below runs in every case to reach the next record.
            if (!RecordIsUsable(static_cast<Kind>(kind), bytes.subspan(at, size))) {
                ++layout.dropped;
            } else if (layout.records[kind].size() >= kMaxRecords[kind]) {
                ++layout.overCap;
            } else {
                layout.records[kind].push_back(at);
            }
            r.Skip(size);
        }
        return true;
    };
    for (size_t kind = 0; kind < KindCount; ++kind) {
        if (r.Remaining() < 1) {
            why = std::string("ends before its ") + KindName(kind) + " count";
            return std::nullopt;
        }
        if (!section(kind, r.ReadByte(), "")) {
            return std::nullopt;
        }
    }
    if (StartsWithMagic(r.Rest())) {
        layout.extension = true;
        r.Skip(kExtensionMagic.size());
        for (size_t kind = 0; kind < KindCount; ++kind) {
            if (r.Remaining() < 4) {
                why = std::string("ends before the count of its further ") + KindName(kind) +
                      " records";
                return std::nullopt;
            }
            if (!section(kind, r.ReadUInt32(), " beyond the first 255")) {
                return std::nullopt;
            }
        }
    }
    // Trailing zeros pass as padding, as does an empty rest; other bytes set the flag, yet the
    // layout is still returned.
    layout.strayBytes = !AllZero(r.Rest());
    return layout;
}

bool FieldSnapshotFormat::RecordIsUsable(Kind kind, std::span<const uint8_t> record) {
    // The exact size is needed before the index byte and the floats are read.
    if (record.size() != kRecordSize[kind]) {
        return false;
    }
    const int index = record[0];
    switch (kind) {
        case Coin:
            if (index >= ToInt(eCoinType::eCoinType_CoinMax)) {
                return false;
            }
            break;
        case Figure:
            if (index >= ToInt(eMonsterIndex::Max)) {
                return false;
            }
            break;
        case Item:
            // Two ranges pass: below eGameItem::Max, and from kCrystalIndex up to 255. Only the
            // gap between them is refused.
            if (index >= ToInt(eGameItem::Max) && index < kCrystalIndex) {
                return false;
            }
            break;
        default:
            return false;
    }
    const size_t pose = kPoseOffset[kind];
    // Six consecutive floats must be finite; the first three must also lie within kCabinetReach of
    // zero, either way.
    for (size_t i = 0; i < 6; ++i) {
        const float v = FloatAt(record, pose + 4 * i);
        if (!std::isfinite(v) || (i < 3 && std::abs(v) > kCabinetReach)) {
            return false;
        }
    }
    return true;
}
