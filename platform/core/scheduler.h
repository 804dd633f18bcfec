// Delayed calls and routines. Each belongs to an owner (a game object or a
// component) and dies with it: once the owner is destroyed it never runs
// again. Both are run once a frame after the update pass, in the order they
// were made. Anything made during a frame starts counting (or, for a
// routine, being called) in the next frame; anything made between frames
// counts from the next frame too, which is the one that moves the clock.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/object.h"

namespace vk {

namespace detail {
struct ScheduledCall;
struct ScheduledRoutine;
}  // namespace detail

// A handle to a delayed call. Copies share the same call; a default handle
// refers to nothing.
class DelayedCall {
public:
    DelayedCall() = default;
    void pause();
    void resume();
    void cancel();
    // Waiting to fire: not fired, not cancelled, owner alive.
    bool isActive() const;
    bool isPaused() const;
    // Seconds left, in the call's own clock (scaled or unscaled).
    float remaining() const;

private:
    friend class Scheduler;
    explicit DelayedCall(std::shared_ptr<detail::ScheduledCall> s) : state_(std::move(s)) {}
    std::shared_ptr<detail::ScheduledCall> state_;
};

// A handle to a routine: a callback called once a frame until it returns
// true (done).
class Routine {
public:
    Routine() = default;
    void cancel();
    bool isActive() const;

private:
    friend class Scheduler;
    explicit Routine(std::shared_ptr<detail::ScheduledRoutine> s) : state_(std::move(s)) {}
    std::shared_ptr<detail::ScheduledRoutine> state_;
};

class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Calls fn once `seconds` have passed: scaled time (stops while the game
    // is paused) unless `unscaled`. A delay of 0 fires in the next frame.
    DelayedCall after(const Object& owner, float seconds, std::function<void()> fn, bool unscaled = false);
    // step() is called once a frame, starting with the next frame, until it
    // returns true.
    Routine startRoutine(const Object& owner, std::function<bool()> step);
    void cancelAll(const Object& owner);
    void clear();

    // Runs everything that is due; called by the engine after the update pass.
    void run(float scaledDelta, float unscaledDelta);
    size_t activeCount() const;

private:
    std::vector<std::shared_ptr<detail::ScheduledCall>> calls_;
    std::vector<std::shared_ptr<detail::ScheduledRoutine>> routines_;
};

// The same on the current engine's scheduler.
DelayedCall after(const Object& owner, float seconds, std::function<void()> fn, bool unscaled = false);
Routine startRoutine(const Object& owner, std::function<bool()> step);

}  // namespace vk
