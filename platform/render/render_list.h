// The renderer's index of live drawables: each render component joins its
// type's list when it is enabled on an active object and leaves when it is
// disabled or destroyed, so a frame walks exactly what may be drawn without
// searching the scene. The lists own nothing; the scene owns the components.
#pragma once

#include <cstddef>
#include <vector>

namespace vk {

template <class T>
class Listed {
public:
    // Enabled components of type T on active objects, in no fixed order.
    static const std::vector<T*>& all() { return items(); }

protected:
    Listed() = default;
    ~Listed() { unlist(); }
    Listed(const Listed&) = delete;
    Listed& operator=(const Listed&) = delete;

    void list() {
        if (slot_ >= 0) return;
        slot_ = static_cast<std::ptrdiff_t>(items().size());
        items().push_back(static_cast<T*>(this));
    }
    void unlist() {
        if (slot_ < 0) return;
        auto& v = items();
        T* last = v.back();
        v[static_cast<size_t>(slot_)] = last;
        static_cast<Listed*>(last)->slot_ = slot_;
        v.pop_back();
        slot_ = -1;
    }

private:
    static std::vector<T*>& items() {
        static std::vector<T*> v;
        return v;
    }
    std::ptrdiff_t slot_ = -1;
};

}  // namespace vk
