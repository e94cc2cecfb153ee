#pragma once
// Base of everything a handle can point at (game objects and components). Each object owns a
// slot in the handle table; the slot's generation changes when the object is deleted, so a
// handle taken earlier resolves to nullptr instead of a dangling pointer. Main thread only.
#include <cstdint>

namespace engine {

class Object {
public:
    Object();
    // A copy is a new object with its own slot and id; nothing of the handle is shared.
    Object(const Object&);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // Unique for the process lifetime, increasing in creation order: the stable ordering key
    // for contact delivery and other sorted events.
    uint64_t InstanceId() const { return m_InstanceId; }
    uint32_t HandleIndex() const { return m_HandleIndex; }
    uint32_t HandleGeneration() const { return m_HandleGeneration; }

    // Resolves a slot taken from HandleIndex/HandleGeneration; nullptr once the object is gone.
    // Inline: every handle read in a frame comes through here.
    static Object* Resolve(uint32_t index, uint32_t generation) {
        if (index == 0 || index >= s_SlotCount) {
            return nullptr;
        }
        const Slot& slot = s_Slots[index];
        return slot.generation == generation ? slot.object : nullptr;
    }

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };

    struct HandleTable;
    static HandleTable& SlotTable();
    void Register();

    // The handle table's slots as Object.cpp last laid them out; zero before the first object
    // (constant-initialised, so objects made by static initialisers find them right).
    static inline constinit Slot* s_Slots = nullptr;
    static inline constinit uint32_t s_SlotCount = 0;

    uint64_t m_InstanceId = 0;
    uint32_t m_HandleIndex = 0;
    uint32_t m_HandleGeneration = 0;
};

}  // namespace engine
