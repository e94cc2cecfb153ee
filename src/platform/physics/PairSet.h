#pragma once
// The set of collider pairs touching in a tick, probed for every manifold of every substep:
// open addressing, emptied in O(1) by a new stamp. Physics sources only.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::physics_detail {

struct PairKey {
    uint64_t a = 0, b = 0;    // instance ids, a < b
    uint32_t ga = 0, gb = 0;  // registration generations: a collider that left and came back
                              // touches anew
    auto operator<=>(const PairKey&) const = default;
};

class PairSet {
public:
    bool Contains(const PairKey& key) const;
    // False when it was there already.
    bool Insert(const PairKey& key);
    void Clear();
    size_t Size() const { return m_Count; }

private:
    struct Slot {
        PairKey key;
        uint32_t stamp = 0;  // the slot holds a key of this set when it equals m_Stamp
    };
    static size_t Hash(const PairKey& key);
    void Grow();

    std::vector<Slot> m_Slots;
    uint32_t m_Stamp = 1;
    size_t m_Count = 0;
};

}  // namespace engine::physics_detail
