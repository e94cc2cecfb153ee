/*
 * Keys sit in a power-of-two table searched by linear probing, and a slot is occupied only while
 * its stamp equals m_Stamp. Single keys are not removed, so the first stale slot ends a search.
 * Insert keeps the table at most half full, which guarantees that such a slot exists.
 */
#include "platform/physics/PairSet.h"

namespace engine::physics_detail {

size_t PairSet::Hash(const PairKey& key) {
    // splitmix64's finaliser over the fields folded together.
    uint64_t x = key.a * 0x9e3779b97f4a7c15ull ^ (key.b + (uint64_t{key.ga} << 32 | key.gb));
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ull;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebull;
    x ^= x >> 31;
    return static_cast<size_t>(x);
}

bool PairSet::Contains(const PairKey& key) const {
    if (m_Count == 0) {
        return false;
    }
    const size_t mask = m_Slots.size() - 1;
    for (size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
        const Slot& s = m_Slots[i];
        if (s.stamp != m_Stamp) {
            return false;
        }
        if (s.key == key) {
            return true;
        }
    }
}

bool PairSet::Insert(const PairKey& key) {
    // Tested before the search, so an empty table gets slots before its mask is taken. With 64
    // slots the 32nd key fits (64 > 64 is false), and the next call doubles the table.
    if ((m_Count + 1) * 2 > m_Slots.size()) {
        Grow();
    }
    const size_t mask = m_Slots.size() - 1;
    for (size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
        Slot& s = m_Slots[i];
        if (s.stamp != m_Stamp) {
            s = {key, m_Stamp};
            ++m_Count;
            return true;
        }
        if (s.key == key) {
            return false;
        }
    }
}

void PairSet::Clear() {
    m_Count = 0;
    if (++m_Stamp == 0) {  // wrapped: no slot may look current
        for (Slot& s : m_Slots) {
            s.stamp = 0;
        }
        m_Stamp = 1;
    }
}

void PairSet::Grow() {
    std::vector<Slot> old(m_Slots.empty() ? 64 : m_Slots.size() * 2);
    old.swap(m_Slots);
    // The new slots carry stamp 0, so the set must restart at 1 for Insert to see them as empty.
    const uint32_t oldStamp = m_Stamp;
    m_Stamp = 1;
    m_Count = 0;
    for (const Slot& s : old) {
        if (s.stamp == oldStamp) {
            Insert(s.key);
        }
    }
}

}  // namespace engine::physics_detail
