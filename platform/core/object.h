// The base of everything a scene owns (game objects and components) and the
// one table that gives each of them an id. An id is a slot index plus the
// generation the slot had when the object was registered; a slot's generation
// moves on when its object dies, so an old id never resolves to whoever
// reuses the slot. Weak handles (Ref<T>) are built on these ids.
//
// Main thread only: the table has no lock.
#pragma once

#include <cstdint>

namespace vk {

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
    static Object* resolve(ObjectId id);
    // Number of live registered objects (for leak checks in tests).
    static uint32_t liveCount();

protected:
    Object();

private:
    ObjectId id_;
};

}  // namespace vk
