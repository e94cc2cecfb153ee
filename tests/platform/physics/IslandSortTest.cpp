// The island sort must leave every manifold where Bullet's quicksort leaves it: the order of
// one island's manifolds is the order the solver meets them.
#include <gtest/gtest.h>

#include <LinearMath/btAlignedObjectArray.h>
#include <algorithm>
#include <random>
#include <vector>

#include "platform/physics/ContactIslands.h"
#include "platform/physics/IslandSort.h"

using engine::physics_detail::IslandSorter;

namespace {

struct Item {
    int island;
    int id;
};

struct IslandOf {
    int operator()(const Item& item) const { return item.island; }
};

struct ByIsland {
    bool operator()(const Item& a, const Item& b) const { return a.island < b.island; }
};

}  // namespace

TEST(IslandSort, LeavesEveryItemWhereBulletsQuicksortDoes) {
    struct Case {
        const char* name;
        int islands;   // ids drawn from 0..islands-1
        int bigShare;  // percent of items on island 0 (the pile)
        bool presorted;
    };
    const Case cases[] = {
        {"one island", 1, 100, false},      {"a pile and strays", 40, 85, false},
        {"two halves", 2, 50, false},       {"many small islands", 300, 0, false},
        {"already in order", 12, 60, true}, {"a few islands", 5, 30, false},
    };
    std::mt19937 rng(7);
    IslandSorter<Item, IslandOf> sorter;  // one for all, as the world keeps one
    for (const Case& c : cases) {
        for (int n : {2, 3, 4, 5, 7, 8, 16, 31, 100, 257, 466, 1023, 1024, 1025, 3000}) {
            for (int round = 0; round < 4; ++round) {
                std::uniform_int_distribution<int> island(0, c.islands - 1);
                std::uniform_int_distribution<int> percent(0, 99);
                std::vector<Item> ours(static_cast<size_t>(n));
                for (int k = 0; k < n; ++k) {
                    ours[k] = {percent(rng) < c.bigShare ? 0 : island(rng), k};
                }
                if (c.presorted) {
                    std::stable_sort(ours.begin(), ours.end(), ByIsland());
                }
                btAlignedObjectArray<Item> bullet;
                for (const Item& item : ours) {
                    bullet.push_back(item);
                }
                bullet.quickSort(ByIsland());
                sorter.Sort(ours.data(), n);
                for (int k = 0; k < n; ++k) {
                    ASSERT_EQ(bullet[k].id, ours[k].id) << c.name << " n " << n << " at " << k;
                }
            }
        }
    }
}

// The union find's elements, sorted by island, give each island its bodies in order.
TEST(IslandSort, SortsTheUnionFindAsBulletDoes) {
    engine::physics_detail::ContactIslandManager islands;
    std::mt19937 rng(3);
    for (int n : {1, 2, 9, 140, 600}) {
        for (int joins : {0, n / 3, n, 4 * n}) {
            btUnionFind bullet;
            bullet.reset(n);
            std::uniform_int_distribution<int> any(0, n - 1);
            for (int k = 0; k < joins; ++k) {
                // Mostly into one pile, as on the field.
                const int a = any(rng);
                bullet.unite(a, k % 3 == 0 ? any(rng) : 0);
            }
            btUnionFind ours = bullet;
            bullet.sortIslands();
            islands.SortIslands(ours);
            for (int k = 0; k < n; ++k) {
                ASSERT_EQ(bullet.getElement(k).m_id, ours.getElement(k).m_id) << n << " " << k;
                ASSERT_EQ(bullet.getElement(k).m_sz, ours.getElement(k).m_sz) << n << " " << k;
            }
        }
    }
}
