// A multicast event whose listeners may be added and removed from any thread.
// Raising copies the listener list under the lock and calls the copies outside
// it, so a listener may remove itself (or add another) while being called.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace vk {

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    using Token = uint64_t;

    Token add(Listener l) {
        std::lock_guard lock(mutex_);
        Token t = ++next_;
        listeners_.emplace_back(t, std::make_shared<Listener>(std::move(l)));
        return t;
    }

    void remove(Token t) {
        std::lock_guard lock(mutex_);
        std::erase_if(listeners_, [t](const auto& p) { return p.first == t; });
    }

    void clear() {
        std::lock_guard lock(mutex_);
        listeners_.clear();
    }

    bool hasListeners() const {
        std::lock_guard lock(mutex_);
        return !listeners_.empty();
    }

    void raise(Args... args) const {
        std::vector<std::shared_ptr<Listener>> copy;
        {
            std::lock_guard lock(mutex_);
            copy.reserve(listeners_.size());
            for (const auto& p : listeners_) copy.push_back(p.second);
        }
        for (const auto& l : copy) (*l)(args...);
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<Token, std::shared_ptr<Listener>>> listeners_;
    Token next_ = 0;
};

}  // namespace vk
