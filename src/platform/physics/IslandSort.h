#pragma once
// Bullet sorts the manifolds of a step by island with btAlignedObjectArray::quickSort, which
// does not keep the order of equal elements: the order it leaves the manifolds of one island
// in is the order the solver meets them (and the union find's sort, the order of an island's
// bodies). IslandSorter makes the same comparisons and swaps on island ids stored beside each
// item (Bullet's comparison of manifolds reads both bodies of both each time), so it leaves
// every item where Bullet's sort would. Physics sources only.
#include <numeric>
#include <utility>
#include <vector>

namespace engine::physics_detail {

// Key()(item) gives an item's island id.
template <class T, class Key>
class IslandSorter {
public:
    void Sort(T* data, int count) {
        if (count > 1) {
            Range(data, 0, count - 1);
        }
    }

private:
    // Runs up to this long have their order kept (at most 2 MB of orders).
    static constexpr int kKeptRun = 1024;

    // btAlignedObjectArray::quickSortInternal step for step, comparing the keys.
    void Range(T* data, int lo, int hi) {
        // Most of a pile is one island: a run of one id is ordered without comparisons.
        int k = lo + 1;
        while (k <= hi && Key()(data[k]) == Key()(data[lo])) {
            ++k;
        }
        if (k > hi) {
            EqualRun(data, lo, hi);
            return;
        }
        int i = lo;
        int j = hi;
        const int x = Key()(data[(lo + hi) / 2]);
        do {
            while (Key()(data[i]) < x) {
                ++i;
            }
            while (x < Key()(data[j])) {
                --j;
            }
            if (i <= j) {
                std::swap(data[i], data[j]);
                ++i;
                --j;
            }
        } while (i <= j);
        if (lo < j) {
            Range(data, lo, j);
        }
        if (i < hi) {
            Range(data, i, hi);
        }
    }

    // What the sort does to a run of equal ids depends on its length only: every pass swaps
    // the run end for end (nothing is less than the pivot) and goes on with both halves.
    template <class U>
    static void Swaps(U* data, int lo, int hi) {
        int i = lo;
        int j = hi;
        do {
            std::swap(data[i], data[j]);
            ++i;
            --j;
        } while (i <= j);
        if (lo < j) {
            Swaps(data, lo, j);
        }
        if (i < hi) {
            Swaps(data, i, hi);
        }
    }

    void EqualRun(T* data, int lo, int hi) {
        const int n = hi - lo + 1;
        if (n > kKeptRun) {
            Swaps(data, lo, hi);
            return;
        }
        if (static_cast<int>(m_Orders.size()) <= n) {
            m_Orders.resize(static_cast<size_t>(n) + 1);
        }
        std::vector<int>& order = m_Orders[static_cast<size_t>(n)];
        if (order.empty()) {
            order.resize(static_cast<size_t>(n));
            std::iota(order.begin(), order.end(), 0);
            Swaps(order.data(), 0, n - 1);
        }
        m_Scratch.assign(data + lo, data + hi + 1);
        for (int k = 0; k < n; ++k) {
            data[lo + k] = m_Scratch[static_cast<size_t>(order[static_cast<size_t>(k)])];
        }
    }

    std::vector<std::vector<int>> m_Orders;  // by run length: where each item comes from
    std::vector<T> m_Scratch;
};

}  // namespace engine::physics_detail
