#pragma once
// The byte layout of the field snapshot, stored as Base64 under "ct": what lies on the pusher
// field (coins, figures, items and crystals), little-endian, floats IEEE-754 single.
//
//   coins    count C (1 byte), C coin records   (25 bytes: type, position xyz, euler xyz)
//   figures  count F (1 byte), F figure records (26 bytes: index, boss, position, euler)
//   items    count I (1 byte), I item records   (25 bytes: index, position, euler)
//
// Positions are local to the object's parent, Euler angles local, in degrees. An older save may
// carry zero bytes after the last item record; they mean nothing.
//
// More than 255 objects of one kind: the counts above hold the first 255 of each kind, and an
// extension follows the last item record, so that no object is lost and a reader that stops
// after the items still sees a whole, valid (if shorter) field:
//
//   "CTX1" (4 bytes), then for coins, figures and items in turn: a 32-bit count and that many
//   more records of the kind, in the same record layout.
//
// The extension is written only when a kind has more than 255 objects, so any smaller field is
// stored exactly as before, and zero padding can never be mistaken for it (it starts with 'C').
//
// Reading checks the whole structure before anything is built (see Scan): a text that ends
// before the records its counts promise is refused as a whole. A record that describes no
// object (unknown coin type, figure or item index; a position or angle that is not a finite
// number, or a position outside the cabinet, farther than kCabinetReach from its middle on any
// axis) is left out on its own.
//
// A field holds at most kMaxRecords of each kind (far above what play reaches: a full table
// holds a few hundred coins); records past that are left out too, so a huge snapshot can never
// fill the memory or stall the physics. The writer stores no more than that either.
// Pure functions; any thread.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {
class BinaryWriter;
}

class FieldSnapshotFormat {
public:
    FieldSnapshotFormat() = delete;

    static constexpr const char* kKey = "ct";
    enum Kind : size_t { Coin = 0, Figure = 1, Item = 2, KindCount = 3 };
    static constexpr std::array<size_t, KindCount> kRecordSize = {25, 26, 25};
    // Where the six floats of the pose start in each record.
    static constexpr std::array<size_t, KindCount> kPoseOffset = {1, 2, 1};
    static constexpr size_t kMaxSectionCount = 255;
    static constexpr std::array<uint8_t, 4> kExtensionMagic = {'C', 'T', 'X', '1'};
    // The cabinet is about 10 units wide and deep; anything farther out has left it.
    static constexpr float kCabinetReach = 50.0f;
    static constexpr std::array<size_t, KindCount> kMaxRecords = {5000, 500, 500};

    // Writes one record of a kind: index i of count, the writer positioned at its start.
    using RecordWriter = std::function<void(engine::BinaryWriter&, size_t i)>;
    struct Section {
        size_t count = 0;
        RecordWriter write;
    };
    // The whole stream: coins, figures, items, and the extension when one needs it. Each
    // record writer must write exactly kRecordSize of its kind (checked in debug builds).
    static std::vector<uint8_t> Write(const std::array<Section, KindCount>& sections);

    struct Layout {
        // Offsets of the usable records of each kind, in the order they were written.
        std::array<std::vector<size_t>, KindCount> records;
        // Records left out because they describe no object.
        size_t dropped = 0;
        // Records left out because their kind already had kMaxRecords.
        size_t overCap = 0;
        bool extension = false;
        // Bytes after the last record that are neither zero padding nor an extension.
        bool strayBytes = false;
    };
    // The structure of a decoded snapshot, or nullopt with the reason in `why` when it ends
    // before its records.
    static std::optional<Layout> Scan(std::span<const uint8_t> bytes, std::string& why);

    // Whether a record of the kind describes an object the field can rebuild.
    static bool RecordIsUsable(Kind kind, std::span<const uint8_t> record);
};
