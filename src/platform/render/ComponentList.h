#pragma once
// The live components of one type, for the engine systems that drive them (animations,
// particles, cameras, panels). Entries are generational handles, so a deleted component simply
// drops out; nothing has to unregister. Main thread only.
#include <cstddef>
#include <vector>

#include "platform/core/Handle.h"

namespace engine {

template <class T>
class ComponentList {
public:
    void Add(T* component) { m_Items.emplace_back(component); }

    // Calls f for every live, not destroyed entry, in the order they were added. Entries added
    // by f are visited from the next call on.
    template <class F>
    void ForEach(F&& f) {
        // Deleted entries are skipped on the way and only then compacted away, when there were
        // any: one pass over the list in most calls instead of two.
        const size_t count = m_Items.size();
        bool deleted = false;
        for (size_t i = 0; i < count && i < m_Items.size(); ++i) {
            T* t = m_Items[i].Get();
            if (!t) {
                deleted = true;
            } else if (!t->IsDestroyed()) {
                f(t);
            }
        }
        if (deleted) {
            Compact();
        }
    }

    size_t Size() {
        Compact();
        return m_Items.size();
    }

private:
    void Compact() {
        size_t w = 0;
        for (size_t r = 0; r < m_Items.size(); ++r) {
            if (m_Items[r].Get()) {
                m_Items[w++] = m_Items[r];
            }
        }
        m_Items.resize(w);
    }

    std::vector<Handle<T>> m_Items;
};

}  // namespace engine
