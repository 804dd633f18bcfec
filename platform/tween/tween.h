// Tweens: values driven from a start to an end over a duration along an
// easing curve, advanced once a frame at the engine's Tweens point (after
// delayed calls and routines). Each tween belongs to an owner object and dies
// with it: once the owner is destroyed the tween never calls anything again.
//
// Timing follows the delayed calls of the scheduler: a tween made during a
// frame first counts in the next frame, its delay runs first (time left over
// from the delay counts towards the tween), and the last lap ends in the
// first frame whose clock has reached it, landing exactly on the end value.
// Scaled tweens stop while the game is paused (time scale 0); tweens that
// ignore the time scale keep running on the real frame time.
//
// The typed helpers (move, scale, rotate, value, fade) are in tweens.h.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/tween/ease.h"

namespace vk {

class Engine;
class Object;

enum class LoopType {
    Restart,   // every lap runs from the start value to the end value
    PingPong,  // laps alternate direction: there, back, there, ...
};

namespace detail {
struct TweenState;
}

// A handle to a tween. Copies share the same tween; a default handle refers
// to nothing and ignores every call. The set... calls are meant for right
// after creation and return the handle for chaining; a delay set after the
// tween has started has no effect.
class Tween {
public:
    Tween() = default;

    Tween& setEase(Ease curve);
    Tween& setDelay(float seconds);
    // `count` laps in all (1: play once); a negative count loops forever and
    // never completes. Zero reads as 1.
    Tween& setLoops(int count, LoopType type = LoopType::Restart);
    Tween& setIgnoreTimeScale(bool ignore = true);
    // Called once, after the last lap has landed on its end value.
    Tween& setOnComplete(std::function<void()> fn);
    // Called every frame the tween moves, after the value was set, with the
    // eased ratio the value was set from (0 at the start value, 1 at the end).
    Tween& setOnUpdate(std::function<void(float ratio)> fn);

    void pause();
    void resume();
    // Stops where it is; no further callback, onComplete included.
    void cancel();
    // Not finished, not cancelled, owner alive (paused counts as active).
    bool isActive() const;
    bool isPaused() const;
    float duration() const;

private:
    friend class TweenSystem;
    explicit Tween(std::shared_ptr<detail::TweenState> s) : state_(std::move(s)) {}
    std::shared_ptr<detail::TweenState> state_;
};

// The tweens of one engine: a service of it (Engine::service), made on
// first use, run at that engine's Tweens point and deleted with the engine
// after its scene has been cleared. A tween runs on its owner's engine.
class TweenSystem {
public:
    explicit TweenSystem(Engine& engine);
    ~TweenSystem();
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // The current engine's system, made (and hooked in) on first use.
    static TweenSystem& instance();
    // The current engine's system if it was made, else null.
    static TweenSystem* find();
    // The system of the engine whose scene holds `owner` (a game object or
    // a component), made on first use; the current engine's for any other
    // kind of object.
    static TweenSystem& of(const Object& owner);

    // The generic tween the helpers are built on. `begin` runs once, when
    // the tween starts moving after its delay (the helpers read their start
    // value there); `apply` then runs every frame with the eased ratio.
    // A negative duration reads as 0: the tween lands on its end at once.
    Tween add(const Object& owner, float seconds, std::function<void()> begin, std::function<void(float ratio)> apply);
    // A value tween as tween::value makes it, handed out in `previous`'s
    // record when that one is finished or cancelled, belongs to the same
    // owner and nobody else holds it: sticks that restart their tweens every
    // frame then cost no allocation. Otherwise a new record, as add makes.
    static Tween renewValue(Tween& previous, const Object& owner, float from, float to, float seconds,
                            std::function<void(float)> set);

    void cancelAll(const Object& owner);
    void clear();
    // Moves every tween on by one frame; the engine's Tweens hook calls it.
    void run(float scaledDelta, float unscaledDelta);
    size_t activeCount() const;

private:
    void advance(detail::TweenState& s, float delta);
    bool reusable(const detail::TweenState& s, const Object& owner) const;

    Engine* engine_;
    bool running_ = false;  // run() walks the list: records stay where they are
    int hook_ = 0;
    std::vector<std::shared_ptr<detail::TweenState>> tweens_;
};

}  // namespace vk
