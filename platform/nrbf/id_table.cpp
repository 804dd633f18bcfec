/*
 * Maps record ids to entries through two tables. Ids near zero index direct_, where a slot counts
 * as filled only if its stamp equals the current generation; other ids are hashed into slots_ and
 * probed linearly. reset() empties both before a new read, the first by moving to the next
 * generation, the second by wiping it. insert() grows the hashed part before it passes half full,
 * so a probe meets an empty slot and ends.
 */
#include "platform/nrbf/id_table.h"

#include <algorithm>
#include <random>

namespace vk::nrbf {

namespace {

uint64_t hashSeed() {
    static const uint64_t seed = [] {
        std::random_device rd;
        return (uint64_t(rd()) << 32) ^ rd();
    }();
    return seed;
}

uint64_t mix(uint64_t x) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ULL;
    x ^= x >> 33;
    return x;
}

}  // namespace

void IdTable::reset() {
    if (direct_.empty()) direct_.resize(2 * kDirect);
    // When the counter wraps to 0, old stamps could match again, so they are all cleared and
    // counting restarts at 1; 0 marks a slot never filled.
    if (++generation_ == 0) {
        for (DirectSlot& d : direct_) d.generation = 0;
        generation_ = 1;
    }
    if (used_ == 0 && !slots_.empty()) return;
    if (slots_.size() > kKeptSlots || slots_.empty()) {
        std::vector<Entry>(kHashedSlots).swap(slots_);
    } else {
        std::fill(slots_.begin(), slots_.end(), Entry{});
    }
    used_ = 0;
}

void IdTable::trim() {
    if (slots_.size() <= kKeptSlots) return;
    std::vector<Entry>(kHashedSlots).swap(slots_);
    used_ = 0;
}

size_t IdTable::slotOf(int32_t id) const {
    return static_cast<size_t>(mix(uint64_t(uint32_t(id)) ^ hashSeed())) & (slots_.size() - 1);
}

void IdTable::grow() {
    std::vector<Entry> old(slots_.size() * 2);
    old.swap(slots_);
    for (const Entry& e : old) {
        if (e.kind == Kind::Empty) continue;
        size_t i = slotOf(e.id);
        while (slots_[i].kind != Kind::Empty) i = (i + 1) & (slots_.size() - 1);
        slots_[i] = e;
    }
}

bool IdTable::insert(int32_t id, Kind kind, uint32_t index) {
    if (direct_.empty()) reset();
    if (direct(id)) {
        // Shifts the id to a non-negative index: ids -2047 to 2047 land in slots 1 to 4095.
        DirectSlot& d = direct_[size_t(id + kDirect)];
        if (d.generation == generation_) return false;
        d.generation = generation_;
        d.entry = Entry{id, kind, index};
        return true;
    }
    if ((used_ + 1) * 2 > slots_.size()) grow();
    size_t i = slotOf(id);
    while (slots_[i].kind != Kind::Empty) {
        if (slots_[i].id == id) return false;
        i = (i + 1) & (slots_.size() - 1);
    }
    slots_[i] = Entry{id, kind, index};
    ++used_;
    return true;
}

const IdTable::Entry* IdTable::find(int32_t id) const {
    if (direct(id)) {
        if (direct_.empty()) return nullptr;
        const DirectSlot& d = direct_[size_t(id + kDirect)];
        return d.generation == generation_ ? &d.entry : nullptr;
    }
    if (slots_.empty()) return nullptr;
    size_t i = slotOf(id);
    while (slots_[i].kind != Kind::Empty) {
        if (slots_[i].id == id) return &slots_[i];
        i = (i + 1) & (slots_.size() - 1);
    }
    return nullptr;
}

}  // namespace vk::nrbf
