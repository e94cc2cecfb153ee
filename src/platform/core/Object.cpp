#include "platform/core/Object.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct HandleTable {
    std::vector<Slot> slots{Slot{}};  // slot 0 is never used, so a default handle is null
    std::vector<uint32_t> freeList;
    uint64_t nextId = 1;
};

HandleTable& Table() {
    static HandleTable* table = new HandleTable();  // outlives every static object
    return *table;
}

}  // namespace

Object::Object() {
    Register();
}

Object::Object(const Object&) {
    Register();
}

void Object::Register() {
    HandleTable& t = Table();
    uint32_t index;
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
    }
    t.slots[index].object = this;
    m_HandleIndex = index;
    m_HandleGeneration = t.slots[index].generation;
    m_InstanceId = t.nextId++;
}

Object::~Object() {
    HandleTable& t = Table();
    Slot& slot = t.slots[m_HandleIndex];
    slot.object = nullptr;
    ++slot.generation;
    t.freeList.push_back(m_HandleIndex);
}

Object* Object::Resolve(uint32_t index, uint32_t generation) {
    HandleTable& t = Table();
    if (index == 0 || index >= t.slots.size()) {
        return nullptr;
    }
    const Slot& slot = t.slots[index];
    return slot.generation == generation ? slot.object : nullptr;
}

}  // namespace engine
