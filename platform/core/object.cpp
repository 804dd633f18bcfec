#include "platform/core/object.h"

#include <vector>

namespace vk {

namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct Table {
    std::vector<Slot> slots;
    std::vector<uint32_t> freeSlots;
    uint32_t live = 0;
};

// Constant-initialised: every lookup is a plain load (no guard of a
// function-local static, and resolve runs for every component of every pass),
// and it is there before any object and outlives them all.
constinit Table gTable;

Table& table() { return gTable; }

}  // namespace

Object::Object() {
    Table& t = table();
    uint32_t index;
    if (!t.freeSlots.empty()) {
        index = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    t.slots[index].object = this;
    id_ = {index, t.slots[index].generation};
    ++t.live;
}

Object::~Object() {
    Table& t = table();
    Slot& s = t.slots[id_.index];
    s.object = nullptr;
    if (++s.generation == 0) s.generation = 1;  // 0 is reserved for "no object"
    t.freeSlots.push_back(id_.index);
    --t.live;
}

Object* Object::resolve(ObjectId id) {
    if (id.isNone()) return nullptr;
    Table& t = table();
    if (id.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

uint32_t Object::liveCount() { return table().live; }

}  // namespace vk
