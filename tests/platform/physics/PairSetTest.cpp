// The set of touching pairs: what went in is found, nothing else is, through growth and
// emptying.
#include <gtest/gtest.h>

#include <set>

#include "platform/physics/PairSet.h"

using engine::physics_detail::PairKey;
using engine::physics_detail::PairSet;

namespace {

PairKey Key(uint64_t i) {
    // Neighbouring ids and generations, as a pile's coins have.
    return {i / 3, i / 3 + 1 + i % 3, static_cast<uint32_t>(i % 2), 0};
}

}  // namespace

TEST(PairSet, FindsWhatWentInThroughGrowthAndEmptying) {
    PairSet set;
    std::set<PairKey> expected;
    for (uint64_t i = 0; i < 5000; i += 2) {
        EXPECT_TRUE(set.Insert(Key(i)));
        expected.insert(Key(i));
    }
    EXPECT_FALSE(set.Insert(Key(10)));  // already there
    EXPECT_EQ(set.Size(), expected.size());
    for (uint64_t i = 0; i < 5000; ++i) {
        EXPECT_EQ(set.Contains(Key(i)), expected.count(Key(i)) == 1) << i;
    }
    // A key differing only in a generation is another pair.
    PairKey again = Key(10);
    again.gb = 7;
    EXPECT_FALSE(set.Contains(again));

    set.Clear();
    EXPECT_EQ(set.Size(), 0u);
    EXPECT_FALSE(set.Contains(Key(10)));
    EXPECT_TRUE(set.Insert(Key(11)));
    EXPECT_TRUE(set.Contains(Key(11)));
    EXPECT_FALSE(set.Contains(Key(10)));
}
