#include "platform/core/Object.h"

#include <vector>

namespace engine {
namespace {}  // namespace

struct Object::HandleTable {
    std::vector<Slot> slots{Slot{}};  // slot 0 is never used, so a default handle is null
    std::vector<uint32_t> freeList;
    uint64_t nextId = 1;
};

Object::HandleTable& Object::SlotTable() {
    static HandleTable* table = new HandleTable();  // outlives every static object
    return *table;
}

Object::Object() {
    Register();
}

Object::Object(const Object&) {
    Register();
}

void Object::Register() {
    HandleTable& t = SlotTable();
    uint32_t index;
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
        s_Slots = t.slots.data();
        s_SlotCount = static_cast<uint32_t>(t.slots.size());
    }
    t.slots[index].object = this;
    m_HandleIndex = index;
    m_HandleGeneration = t.slots[index].generation;
    m_InstanceId = t.nextId++;
}

Object::~Object() {
    HandleTable& t = SlotTable();
    Slot& slot = t.slots[m_HandleIndex];
    slot.object = nullptr;
    ++slot.generation;
    t.freeList.push_back(m_HandleIndex);
}

}  // namespace engine
