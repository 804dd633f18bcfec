/*
 * Hands out and retires the slots behind object ids. The constructor takes the most recently freed
 * slot or appends a new one; the destructor clears the pointer and moves the generation on before
 * offering the slot for reuse.
 */
#include "platform/core/object.h"

#include <vector>

namespace vk {

namespace detail {

constinit ObjectTable gObjectTable;

}  // namespace detail

namespace {

detail::ObjectTable& table() { return detail::gObjectTable; }

}  // namespace

Object::Object() {
    detail::ObjectTable& t = table();
    uint32_t index;
    if (!t.freeSlots.empty()) {
        index = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    t.slots[index].object = this;
    // If {5, 1} has died, the next object in slot 5 becomes {5, 2}.
    id_ = {index, t.slots[index].generation};
    ++t.live;
}

Object::~Object() {
    detail::ObjectTable& t = table();
    detail::ObjectSlot& s = t.slots[id_.index];
    s.object = nullptr;
    if (++s.generation == 0) s.generation = 1;  // 0 is reserved for "no object"
    t.freeSlots.push_back(id_.index);
    --t.live;
}

uint32_t Object::liveCount() { return table().live; }

}  // namespace vk
