/*
 * Counts down delayed calls and steps per-frame routines, each tied to its owner by id. The lists
 * and the handles given out share one state object per entry, so run() sees a cancel made through
 * a handle, and a handle stays usable after its entry has left the list. Cancelling only marks the
 * state done; run() drops marked entries after both of its loops.
 */
#include "platform/core/scheduler.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

namespace vk {

namespace detail {

struct ScheduledCall {
    ObjectId owner;
    double remaining = 0.0;
    std::function<void()> fn;
    bool unscaled = false;
    bool paused = false;
    bool done = false;  // fired or cancelled
    int64_t madeInFrame = 0;
};

struct ScheduledRoutine {
    ObjectId owner;
    std::function<bool()> step;
    bool done = false;
    int64_t madeInFrame = 0;
};

}  // namespace detail

namespace {

// Remaining times are sums of float frame times; this absorbs their rounding.
constexpr double kDueSlack = 1e-6;

}  // namespace

void DelayedCall::pause() {
    if (state_) state_->paused = true;
}

void DelayedCall::resume() {
    if (state_) state_->paused = false;
}

void DelayedCall::cancel() {
    if (state_) {
        state_->done = true;
        state_->fn = nullptr;
    }
}

bool DelayedCall::isActive() const { return state_ && !state_->done && Object::resolve(state_->owner); }

bool DelayedCall::isPaused() const { return state_ && state_->paused; }

float DelayedCall::remaining() const {
    return isActive() ? static_cast<float>(std::max(state_->remaining, 0.0)) : 0.0f;
}

void Routine::cancel() {
    if (state_) {
        state_->done = true;
        state_->step = nullptr;
    }
}

bool Routine::isActive() const { return state_ && !state_->done && Object::resolve(state_->owner); }

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

DelayedCall Scheduler::after(const Object& owner, float seconds, std::function<void()> fn, bool unscaled) {
    auto s = std::make_shared<detail::ScheduledCall>();
    s->owner = owner.id();
    // A negative delay becomes 0, and so does NaN: the comparison fails and std::max returns its
    // first argument.
    s->remaining = std::max(0.0f, seconds);
    s->fn = std::move(fn);
    s->unscaled = unscaled;
    s->madeInFrame = Time::frameCount();
    calls_.push_back(s);
    return DelayedCall(std::move(s));
}

Routine Scheduler::startRoutine(const Object& owner, std::function<bool()> step) {
    auto s = std::make_shared<detail::ScheduledRoutine>();
    s->owner = owner.id();
    s->step = std::move(step);
    s->madeInFrame = Time::frameCount();
    routines_.push_back(s);
    return Routine(std::move(s));
}

void Scheduler::cancelAll(const Object& owner) {
    for (auto& c : calls_)
        if (c->owner == owner.id()) DelayedCall(c).cancel();
    for (auto& r : routines_)
        if (r->owner == owner.id()) Routine(r).cancel();
}

void Scheduler::clear() {
    // Cancelled before the lists are emptied, because handles still hold these states and would
    // otherwise report them active.
    for (auto& c : calls_) DelayedCall(c).cancel();
    for (auto& r : routines_) Routine(r).cancel();
    calls_.clear();
    routines_.clear();
}

void Scheduler::run(float scaledDelta, float unscaledDelta) {
    // Anything made during this frame (after its clock moved on) first
    // counts from the next one, so a delay of d fires in the first frame
    // whose time is at least d later than when it was made.
    const int64_t frame = Time::frameCount();
    // Indexes and a copied pointer, not iterators: a callback may add entries, which can move the
    // vector's storage. Such entries are reached by this loop but skipped, as they carry this
    // frame's number.
    for (size_t i = 0; i < calls_.size(); ++i) {
        std::shared_ptr<detail::ScheduledCall> c = calls_[i];
        if (c->done || c->madeInFrame == frame) continue;
        if (!Object::resolve(c->owner)) {
            DelayedCall(c).cancel();
            continue;
        }
        // Tested after the owner, so that a paused call is still cancelled once its owner is gone.
        if (c->paused) continue;
        c->remaining -= c->unscaled ? unscaledDelta : scaledDelta;
        // Three frames of 0.1f leave about 7e-9 of a 0.3f delay, so without the slack it would
        // fire one frame late.
        if (c->remaining > kDueSlack) continue;
        // Taken out and marked done before it runs, so a callback that cancels its own handle does
        // not destroy the function being executed.
        std::function<void()> fn = std::move(c->fn);
        c->done = true;
        if (fn) guarded("delayed call", fn);
    }
    for (size_t i = 0; i < routines_.size(); ++i) {
        std::shared_ptr<detail::ScheduledRoutine> r = routines_[i];
        if (r->done || r->madeInFrame == frame) continue;
        if (!Object::resolve(r->owner)) {
            Routine(r).cancel();
            continue;
        }
        // Stays true when step is empty or throws, so a failing routine ends instead of throwing
        // again each frame.
        bool finished = true;
        std::function<bool()> step = r->step;  // the routine may cancel itself
        if (step) guarded("routine", [&] { finished = step(); });
        if (finished) Routine(r).cancel();
    }
    std::erase_if(calls_, [](const auto& c) { return c->done; });
    std::erase_if(routines_, [](const auto& r) { return r->done; });
}

// Paused calls count too; entries whose owner is gone do not, even before run() removes them.
size_t Scheduler::activeCount() const {
    size_t n = 0;
    for (const auto& c : calls_) n += DelayedCall(c).isActive() ? 1 : 0;
    for (const auto& r : routines_) n += Routine(r).isActive() ? 1 : 0;
    return n;
}

DelayedCall after(const Object& owner, float seconds, std::function<void()> fn, bool unscaled) {
    return Engine::instance().scheduler().after(owner, seconds, std::move(fn), unscaled);
}

Routine startRoutine(const Object& owner, std::function<bool()> step) {
    return Engine::instance().scheduler().startRoutine(owner, std::move(step));
}

}  // namespace vk
