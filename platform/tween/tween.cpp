#include "platform/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/tween/tweens.h"

namespace vk {

namespace detail {

struct TweenState {
    TweenSystem* system = nullptr;  // while it is in that system's list, else null
    ObjectId owner;
    double duration = 0.0;
    double delayLeft = 0.0;
    double elapsed = 0.0;  // within the current lap
    int64_t lap = 0;
    int laps = 1;  // negative: forever
    LoopType loopType = LoopType::Restart;
    Ease curve = Ease::Linear;
    bool unscaled = false;
    bool paused = false;
    bool started = false;
    bool done = false;  // finished or cancelled
    bool busy = false;  // one of its callbacks is running
    int64_t madeInFrame = 0;
    std::function<void()> begin;
    std::function<void(float)> apply;
    std::function<void(float)> onUpdate;
    std::function<void()> onComplete;
    // A value tween's setter and ends (renewValue), beside `apply`: kept in
    // the record so that a renewed tween reuses their storage.
    std::function<void(float)> set;
    float from = 0.0f;
    float to = 0.0f;

    // Ends the tween and lets go of what its callbacks hold, unless one of
    // them is running (it may be the one that cancelled).
    void drop() {
        done = true;
        if (!busy) release();
    }
    void release() {
        begin = nullptr;
        apply = nullptr;
        onUpdate = nullptr;
        onComplete = nullptr;
        set = nullptr;
    }
};

}  // namespace detail

namespace {

// Elapsed times are sums of float frame times; this absorbs their rounding
// so that a tween due by exact arithmetic is not a frame late.
constexpr double kDueSlack = 1e-6;

}  // namespace

Tween& Tween::setEase(Ease curve) {
    if (state_) state_->curve = curve;
    return *this;
}

Tween& Tween::setDelay(float seconds) {
    if (state_ && !state_->started) state_->delayLeft = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::setLoops(int count, LoopType type) {
    if (state_) {
        state_->laps = count == 0 ? 1 : count;
        state_->loopType = type;
    }
    return *this;
}

Tween& Tween::setIgnoreTimeScale(bool ignore) {
    if (state_) state_->unscaled = ignore;
    return *this;
}

Tween& Tween::setOnComplete(std::function<void()> fn) {
    if (state_ && !state_->done) state_->onComplete = std::move(fn);
    return *this;
}

Tween& Tween::setOnUpdate(std::function<void(float)> fn) {
    if (state_ && !state_->done) state_->onUpdate = std::move(fn);
    return *this;
}

void Tween::pause() {
    if (state_) state_->paused = true;
}

void Tween::resume() {
    if (state_) state_->paused = false;
}

void Tween::cancel() {
    if (state_) state_->drop();
}

bool Tween::isActive() const { return state_ && !state_->done && Object::resolve(state_->owner); }

bool Tween::isPaused() const { return state_ && state_->paused; }

float Tween::duration() const { return state_ ? static_cast<float>(state_->duration) : 0.0f; }

TweenSystem::TweenSystem(Engine& engine) : engine_(&engine) {
    hook_ = engine.addHook(FrameHook::Tweens, [this] {
        const Time::Clock& c = Time::clock();
        run(c.deltaTime, c.unscaledDeltaTime);
    });
}

TweenSystem::~TweenSystem() {
    engine_->removeHook(hook_);
    clear();
}

TweenSystem* TweenSystem::find() {
    Engine* e = Engine::current();
    return e ? e->findService<TweenSystem>() : nullptr;
}

TweenSystem& TweenSystem::instance() { return Engine::instance().service<TweenSystem>(); }

TweenSystem& TweenSystem::of(const Object& owner) {
    if (const auto* g = dynamic_cast<const GameObject*>(&owner)) return g->scene().engine().service<TweenSystem>();
    if (const auto* c = dynamic_cast<const Component*>(&owner))
        return c->gameObject().scene().engine().service<TweenSystem>();
    return instance();
}

Tween TweenSystem::add(const Object& owner, float seconds, std::function<void()> begin,
                       std::function<void(float)> apply) {
    auto s = std::make_shared<detail::TweenState>();
    s->system = this;
    s->owner = owner.id();
    s->duration = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0;
    s->begin = std::move(begin);
    s->apply = std::move(apply);
    s->madeInFrame = Time::frameCount();
    tweens_.push_back(s);
    return Tween(std::move(s));
}

bool TweenSystem::reusable(const detail::TweenState& s, const Object& owner) const {
    return !running_ && s.system == this && s.done && !s.busy && s.owner == owner.id();
}

Tween TweenSystem::renewValue(Tween& previous, const Object& owner, float from, float to, float seconds,
                              std::function<void(float)> set) {
    std::shared_ptr<detail::TweenState>& old = previous.state_;
    TweenSystem* system = old ? old->system : nullptr;
    // The handle being renewed holds one reference and the list another:
    // any more is a copy that must not see the record come back to life.
    if (!system || !system->reusable(*old, owner) || old.use_count() != 2) {
        return tween::value(owner, from, to, seconds, std::move(set));
    }
    std::shared_ptr<detail::TweenState> s = std::move(old);
    // A new tween goes to the end of the list, behind every tween made before it.
    // Renewed records sit near the end of the list: look from there.
    auto& list = system->tweens_;
    list.erase(std::prev(std::find(list.rbegin(), list.rend(), s).base()));
    *s = detail::TweenState{};
    s->system = system;
    s->owner = owner.id();
    s->duration = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0;
    s->set = std::move(set);
    s->from = from;
    s->to = to;
    s->madeInFrame = Time::frameCount();
    system->tweens_.push_back(s);
    return Tween(std::move(s));
}

void TweenSystem::cancelAll(const Object& owner) {
    for (auto& t : tweens_)
        if (t->owner == owner.id()) t->drop();
}

void TweenSystem::clear() {
    for (auto& t : tweens_) {
        t->drop();
        t->system = nullptr;
    }
    tweens_.clear();
}

void TweenSystem::run(float scaledDelta, float unscaledDelta) {
    const int64_t frame = Time::frameCount();
    running_ = true;
    for (size_t i = 0; i < tweens_.size(); ++i) {
        std::shared_ptr<detail::TweenState> s = tweens_[i];
        if (s->done || s->madeInFrame == frame) continue;
        if (!Object::resolve(s->owner)) {
            s->drop();
            continue;
        }
        if (s->paused) continue;
        s->busy = true;
        advance(*s, s->unscaled ? unscaledDelta : scaledDelta);
        s->busy = false;
        if (s->done) s->release();
    }
    running_ = false;
    std::erase_if(tweens_, [](const auto& t) {
        if (t->done) t->system = nullptr;
        return t->done;
    });
}

void TweenSystem::advance(detail::TweenState& s, float delta) {
    double dt = std::max(0.0f, delta);
    if (s.delayLeft > 0.0) {
        s.delayLeft -= dt;
        if (s.delayLeft > kDueSlack) return;
        dt = std::max(0.0, -s.delayLeft);
        s.delayLeft = 0.0;
    }
    if (!s.started) {
        s.started = true;
        if (s.begin) {
            guarded("tween start", s.begin);
            if (s.done) return;
        }
    }

    bool last = false;
    s.elapsed += dt;
    if (s.duration <= 0.0) {
        // Nothing to spread over time: one lap, landing on its end now.
        last = true;
        if (s.laps > 0) s.lap = s.laps - 1;
    } else if (s.elapsed + kDueSlack >= s.duration) {
        auto passed = static_cast<int64_t>(std::floor((s.elapsed + kDueSlack) / s.duration));
        if (s.laps > 0 && s.lap + passed >= s.laps) {
            s.lap = s.laps - 1;
            last = true;
        } else {
            s.lap += passed;
            s.elapsed -= static_cast<double>(passed) * s.duration;
            // A lap that ended on this frame turns exactly at its end.
            if (s.elapsed < kDueSlack) s.elapsed = 0.0;
        }
    }

    const bool backwards = s.loopType == LoopType::PingPong && (s.lap % 2) == 1;
    float t = last ? 1.0f : static_cast<float>(s.elapsed / s.duration);
    if (backwards) t = 1.0f - t;
    const float ratio = ease(s.curve, t);

    if (s.apply) guarded("tween", [&] { s.apply(ratio); });
    if (s.set) guarded("tween", [&] { s.set(tween::mix(s.from, s.to, ratio)); });
    if (s.done) return;
    if (s.onUpdate) guarded("tween update", [&] { s.onUpdate(ratio); });
    if (s.done || !last) return;
    s.done = true;
    if (s.onComplete) guarded("tween complete", s.onComplete);
}

size_t TweenSystem::activeCount() const {
    size_t n = 0;
    for (const auto& t : tweens_) n += Tween(t).isActive() ? 1 : 0;
    return n;
}

}  // namespace vk
