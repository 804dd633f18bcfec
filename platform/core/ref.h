// Ref<T>: a weak handle to a game object or component. It reads as empty once
// its target is destroyed, and a slot reused by a new object does not revive
// it. There is deliberately no conversion to a raw pointer: call get() each
// time it is needed and do not keep the pointer past the current call.
#pragma once

#include <cstddef>
#include <type_traits>

#include "platform/core/object.h"

namespace vk {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : id_(target ? static_cast<const Object*>(target)->id() : ObjectId{}) {}
    Ref(T& target) : id_(static_cast<const Object&>(target).id()) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : id_(other.id()) {}

    // The target, or null once it is gone.
    T* get() const {
        Object* o = Object::resolve(id_);
        return o ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool isNone() const { return get() == nullptr; }

    void reset() { id_ = {}; }
    ObjectId id() const { return id_; }

    template <class U>
    bool operator==(const Ref<U>& other) const { return Object::resolve(id_) == Object::resolve(other.id()); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }

private:
    ObjectId id_;
};

}  // namespace vk
