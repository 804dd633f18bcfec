#include "platform/core/service_table.h"

#include <algorithm>
#include <atomic>

namespace vk {

namespace detail {

size_t newServiceKey() {
    static std::atomic<size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace detail

ServiceTable::Slot ServiceTable::take(size_t key) {
    if (key >= slots_.size() || !slots_[key].object) return {};
    Slot s = slots_[key];
    slots_[key] = {};
    std::erase(order_, key);
    return s;
}

void ServiceTable::install(size_t key, void* object, void (*destroy)(void*)) {
    // Lending what is already there (owned or lent) changes nothing.
    if (key < slots_.size() && slots_[key].object == object) return;
    // The old one goes after the new one is in place, so its destructor
    // finds its successor rather than a gap (and cannot remove it).
    Slot old = take(key);
    if (key >= slots_.size()) slots_.resize(key + 1);
    slots_[key] = {object, destroy};
    order_.push_back(key);
    if (old.destroy) old.destroy(old.object);
}

void ServiceTable::withdraw(size_t key, const void* object) {
    if (key >= slots_.size() || slots_[key].object != object || slots_[key].destroy) return;
    take(key);
}

void ServiceTable::remove(size_t key) {
    Slot s = take(key);
    if (s.destroy) s.destroy(s.object);
}

void ServiceTable::clear() {
    while (!order_.empty()) {
        Slot s = take(order_.back());
        if (s.destroy) s.destroy(s.object);
    }
}

}  // namespace vk
