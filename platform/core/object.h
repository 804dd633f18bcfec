// The base of everything a scene owns (game objects and components) and the
// one table that gives each of them an id. An id is a slot index plus the
// generation the slot had when the object was registered; a slot's generation
// moves on when its object dies, so an old id never resolves to whoever
// reuses the slot. Weak handles (Ref<T>) are built on these ids.
//
// Main thread only: the table has no lock.
#pragma once

#include <cstdint>
#include <vector>

namespace vk {

class Object;

struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0: no object

    bool isNone() const { return generation == 0; }
    // One integer for places that hold a plain number (the physics user slot).
    uint64_t packed() const { return (static_cast<uint64_t>(generation) << 32) | index; }
    static ObjectId fromPacked(uint64_t v) {
        return {static_cast<uint32_t>(v & 0xffffffffu), static_cast<uint32_t>(v >> 32)};
    }
    friend bool operator==(const ObjectId&, const ObjectId&) = default;
};

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    ObjectId id() const { return id_; }

    // The live object with this id, or null once it has been destroyed.
    // Inline: every pass resolves every component it visits, and every Ref
    // lookup comes through here.
    static Object* resolve(ObjectId id);
    // Number of live registered objects (for leak checks in tests).
    static uint32_t liveCount();

protected:
    Object();

private:
    ObjectId id_;
};

namespace detail {

struct ObjectSlot {
    Object* object = nullptr;
    uint32_t generation = 1;  // never 0, so "no object" (generation 0) never matches
};

struct ObjectTable {
    std::vector<ObjectSlot> slots;
    std::vector<uint32_t> freeSlots;
    uint32_t live = 0;
};

// Constant-initialised: every lookup is a plain load (no guard of a
// function-local static), and it is there before any object and outlives
// them all.
extern constinit ObjectTable gObjectTable;

}  // namespace detail

inline Object* Object::resolve(ObjectId id) {
    const detail::ObjectTable& t = detail::gObjectTable;
    // A slot's generation changes when its object dies, so a match means the
    // object is alive.
    if (id.index >= t.slots.size()) return nullptr;
    const detail::ObjectSlot& s = t.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

}  // namespace vk
