#pragma once
// A generational reference to a GameObject or component. Get() returns nullptr once the target
// has been deleted (at the end of the frame it was destroyed in), never a dangling pointer.
// Main thread only.
#include <cstdint>

#include "platform/core/Object.h"

namespace engine {

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(T* target) {  // NOLINT: implicit, so a pointer can be stored where a handle is kept
        if (target) {
            m_Index = target->HandleIndex();
            m_Generation = target->HandleGeneration();
        }
    }

    T* Get() const { return static_cast<T*>(Object::Resolve(m_Index, m_Generation)); }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsNull() const { return m_Index == 0; }
    void Reset() { m_Index = m_Generation = 0; }

    friend bool operator==(const Handle& a, const Handle& b) {
        return a.m_Index == b.m_Index && a.m_Generation == b.m_Generation;
    }

private:
    uint32_t m_Index = 0;
    uint32_t m_Generation = 0;
};

}  // namespace engine
