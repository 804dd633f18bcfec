// ServiceTable: one object of each service type for one engine (its physics
// world, audio, tweens, input, UI, render lists). Entries are found by type
// in constant time: every service type gets a small key the first time it is
// named, and the key indexes a plain array.
//
// An entry is either owned (put: the table deletes it) or lent (lend: an
// object that lives outside the engine, made after it and dropped before it,
// registers itself and withdraws when it goes). clear() deletes the owned
// entries in reverse order of putting, newest first, so a service may use
// any that was there before it right up to its destructor; one put while
// clearing (by a destructor) is cleared as well. Lent entries are only
// forgotten.
//
// Main thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace vk {

namespace detail {

size_t newServiceKey();

template <class T>
size_t serviceKey() {
    static const size_t key = newServiceKey();
    return key;
}

}  // namespace detail

class ServiceTable {
public:
    ServiceTable() = default;
    ~ServiceTable() { clear(); }
    ServiceTable(const ServiceTable&) = delete;
    ServiceTable& operator=(const ServiceTable&) = delete;

    template <class T>
    T* find() const {
        const size_t key = detail::serviceKey<T>();
        return key < slots_.size() ? static_cast<T*>(slots_[key].object) : nullptr;
    }

    // Takes `service` in place of any T there was (an owned one is deleted
    // after the new one is in, a lent one forgotten). Not null.
    template <class T>
    T& put(std::unique_ptr<T> service) {
        T* raw = service.release();
        install(detail::serviceKey<T>(), raw, [](void* p) { delete static_cast<T*>(p); });
        return *raw;
    }

    template <class T>
    void lend(T& service) {
        install(detail::serviceKey<T>(), &service, nullptr);
    }

    // Forgets `service` if it is the lent T; an owned entry or another object stays.
    template <class T>
    void withdraw(const T& service) {
        withdraw(detail::serviceKey<T>(), &service);
    }

    // Deletes (or forgets, if lent) the T, if there is one.
    template <class T>
    void remove() {
        remove(detail::serviceKey<T>());
    }

    void clear();
    size_t size() const { return order_.size(); }

private:
    struct Slot {
        void* object = nullptr;
        void (*destroy)(void*) = nullptr;  // null: lent
    };

    void install(size_t key, void* object, void (*destroy)(void*));
    void withdraw(size_t key, const void* object);
    void remove(size_t key);
    Slot take(size_t key);

    std::vector<Slot> slots_;   // by key
    std::vector<size_t> order_;  // keys of the entries, oldest first
};

}  // namespace vk
