/*
 * Gives each distinct axis name one number and one lasting copy in a table shared under a lock, so
 * equal names get equal indices.
 */
#include "platform/input/axis_name.h"

#include <deque>
#include <map>
#include <mutex>

namespace vk {

namespace {

struct Interned {
    std::mutex lock;
    std::deque<std::string> names;  // a deque keeps every name where it is as more come
    std::map<std::string_view, int> index;
};

Interned& interned() {
    static Interned table;
    return table;
}

}  // namespace

AxisName::AxisName(std::string_view name) {
    Interned& t = interned();
    std::lock_guard<std::mutex> hold(t.lock);
    auto it = t.index.find(name);
    if (it == t.index.end()) {
        const std::string& copy = t.names.emplace_back(name);
        // The key must view the stored copy, as the caller's text may be gone later.
        it = t.index.emplace(copy, static_cast<int>(t.names.size()) - 1).first;
    }
    index_ = it->second;
    name_ = &t.names[static_cast<size_t>(index_)];
}

}  // namespace vk
