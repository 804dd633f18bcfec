// Routines written as C++20 coroutines, run by the scheduler like callback
// routines (once a frame, owned, dying with their owner):
//
//     vk::Coroutine blink(vk::Ref<vk::GameObject> target) {
//         co_await vk::waitSeconds(0.2f);
//         if (auto* t = target.get()) t->setActive(false);
//         co_await vk::nextFrame();
//         ...
//     }
//     vk::startCoroutine(*this, blink(Ref<GameObject>(gameObject())));
//
// The body runs up to its first co_await inside startCoroutine. Locals of
// a coroutine whose owner is destroyed are destroyed with it; never keep a
// raw pointer to another object across a co_await, hold a Ref instead.
#pragma once

#include <coroutine>
#include <functional>
#include <utility>

#include "platform/core/scheduler.h"

namespace vk {

class Coroutine {
public:
    struct promise_type {
        double waitSeconds = 0.0;
        bool waitUnscaled = false;
        std::function<bool()> waitUntil;

        Coroutine get_return_object() { return Coroutine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Coroutine(Coroutine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Coroutine& operator=(Coroutine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine() {
        if (handle_) handle_.destroy();
    }

    Handle release() { return std::exchange(handle_, {}); }

private:
    explicit Coroutine(Handle h) : handle_(h) {}
    Handle handle_;
};

// co_await nextFrame(): resume in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle) const noexcept {}
    void await_resume() const noexcept {}
};
inline NextFrame nextFrame() { return {}; }

// co_await waitSeconds(s): resume once s seconds of scaled time (or real
// time, for waitSecondsRealtime) have passed; like delayed calls, the first
// frame counted is the next one.
struct WaitSeconds {
    double seconds;
    bool unscaled;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const noexcept {
        h.promise().waitSeconds = seconds;
        h.promise().waitUnscaled = unscaled;
    }
    void await_resume() const noexcept {}
};
inline WaitSeconds waitSeconds(float s) { return {s, false}; }
inline WaitSeconds waitSecondsRealtime(float s) { return {s, true}; }

// co_await waitUntil(pred): resume in the first later frame where pred() holds.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) { h.promise().waitUntil = std::move(condition); }
    void await_resume() const noexcept {}
};
inline WaitUntil waitUntil(std::function<bool()> condition) { return {std::move(condition)}; }

Routine startCoroutine(Scheduler& scheduler, const Object& owner, Coroutine coroutine);
// On the current engine's scheduler.
Routine startCoroutine(const Object& owner, Coroutine coroutine);

}  // namespace vk
