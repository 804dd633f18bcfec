// A multicast event whose listeners may be added and removed from any thread.
// Raising copies the listener list under the lock and calls the copies outside
// it, so a listener may remove itself (or add another) while being called.
// A listener removed during a raise on the raising thread (by itself or by an
// earlier listener, say one that destroys the owner of a later one) is not
// called any more; listeners added during a raise hear the next one. Removal
// from another thread cannot stop a call that has already begun there.
#pragma once

#include <atomic>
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
        listeners_.emplace_back(t, std::make_shared<Entry>(std::move(l)));
        return t;
    }

    void remove(Token t) {
        std::lock_guard lock(mutex_);
        std::erase_if(listeners_, [t](const auto& p) {
            if (p.first != t) return false;
            p.second->live = false;
            return true;
        });
    }

    void clear() {
        std::lock_guard lock(mutex_);
        for (const auto& p : listeners_) p.second->live = false;
        listeners_.clear();
    }

    bool hasListeners() const {
        std::lock_guard lock(mutex_);
        return !listeners_.empty();
    }

    void raise(Args... args) const {
        std::vector<std::shared_ptr<Entry>> copy;
        {
            std::lock_guard lock(mutex_);
            copy.reserve(listeners_.size());
            for (const auto& p : listeners_) copy.push_back(p.second);
        }
        for (const auto& e : copy)
            if (e->live) e->fn(args...);
    }

private:
    struct Entry {
        explicit Entry(Listener l) : fn(std::move(l)) {}
        Listener fn;
        std::atomic<bool> live{true};
    };

    mutable std::mutex mutex_;
    std::vector<std::pair<Token, std::shared_ptr<Entry>>> listeners_;
    Token next_ = 0;
};

}  // namespace vk
