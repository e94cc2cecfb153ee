// The field snapshot reader on any "ct" text: Base64, the structure scan and the record reads
// the game manager does, then a rewrite of what was read, which must scan back the same.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/Base64.h"
#include "platform/storage/BinaryStream.h"
#include "profile/FieldSnapshotFormat.h"

namespace {

using Format = FieldSnapshotFormat;

void Check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

// As loadCoinTable reads a record: the index byte, a boss byte for figures, six floats.
void ReadRecord(Format::Kind kind, std::span<const uint8_t> record) {
    engine::BinaryReader r(record);
    r.ReadByte();
    if (kind == Format::Figure) {
        r.ReadByte();
    }
    for (int i = 0; i < 6; ++i) {
        r.ReadFloat();
    }
    Check(!r.Failed() && r.Remaining() == 0);
}

void ScanAndRewrite(std::span<const uint8_t> bytes) {
    std::string why;
    const auto layout = Format::Scan(bytes, why);
    if (!layout) {
        Check(!why.empty());
        return;
    }
    std::array<std::vector<std::span<const uint8_t>>, Format::KindCount> kept;
    for (size_t kind = 0; kind < Format::KindCount; ++kind) {
        const size_t size = Format::kRecordSize[kind];
        for (size_t at : layout->records[kind]) {
            Check(at + size <= bytes.size());
            const auto record = bytes.subspan(at, size);
            Check(Format::RecordIsUsable(static_cast<Format::Kind>(kind), record));
            ReadRecord(static_cast<Format::Kind>(kind), record);
            kept[kind].push_back(record);
        }
    }

    // Saving the rebuilt field writes the same records again, every one of them usable.
    std::array<Format::Section, Format::KindCount> sections;
    for (size_t kind = 0; kind < Format::KindCount; ++kind) {
        sections[kind] = {kept[kind].size(), [&kept, kind](engine::BinaryWriter& w, size_t i) {
                              for (uint8_t b : kept[kind][i]) {
                                  w.WriteByte(b);
                              }
                          }};
    }
    const std::vector<uint8_t> rewritten = Format::Write(sections);
    const auto again = Format::Scan(rewritten, why);
    Check(again.has_value() && again->dropped == 0 && !again->strayBytes);
    for (size_t kind = 0; kind < Format::KindCount; ++kind) {
        Check(again->records[kind].size() == kept[kind].size());
        for (size_t i = 0; i < kept[kind].size(); ++i) {
            const auto record =
                std::span(rewritten).subspan(again->records[kind][i], kept[kind][i].size());
            Check(std::equal(record.begin(), record.end(), kept[kind][i].begin()));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> raw(data, size);
    // The input as decoded bytes, and as the stored text.
    ScanAndRewrite(raw);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto bytes = engine::Base64::Decode(text)) {
        const std::string encoded = engine::Base64::Encode(*bytes);
        Check(encoded.size() % 4 == 0);
        Check(engine::Base64::Decode(encoded) == bytes);
        ScanAndRewrite(*bytes);
    }
    return 0;
}
