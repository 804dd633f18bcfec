/*
 * Owns a scene, scheduler, services and platform backend and steps them a frame at a time. step()
 * polls events and, while focused, calls frame(), which moves the clock, runs hooks and scene
 * passes in a fixed order, then removes objects and changes scene. Engines nest through gCurrent:
 * a new one becomes current and its destructor puts the previous one back, so they must be
 * destroyed in reverse order. Hooks belong to one engine, while main-thread pumps sit in a
 * process-wide list behind a mutex.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/core/platform_backend.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "platform/core/scheduler.h"
#include "platform/core/time.h"
#include "platform/log.h"

namespace vk {

namespace {

Engine* gCurrent = nullptr;

// The accumulator is a sum of frame times; this keeps a step that is due by
// exact arithmetic (three frames of 1/150 s against 0.02) from slipping to
// the next frame through rounding.
constexpr double kStepSlack = 1e-9;

struct Pump {
    explicit Pump(std::function<void()> f) : fn(std::move(f)) {}
    std::function<void()> fn;
    bool live = true;  // guarded by Pumps::mutex
};

// Each Pump is shared between this list and the copy a run works from, so a removal made during
// the run shows there through its live flag.
struct Pumps {
    std::mutex mutex;
    std::vector<std::pair<Engine::PumpToken, std::shared_ptr<Pump>>> list;
    Engine::PumpToken next = 0;
};

Pumps& pumps() {
    static Pumps p;
    return p;
}

}  // namespace

namespace detail {
void nullService() {
    log::error("Engine: setService was given no service");
    std::abort();
}
}  // namespace detail

Engine::Engine() : Engine(nullptr) {}

Engine::Engine(std::unique_ptr<PlatformBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<HeadlessBackend>()),
      scene_(std::make_unique<Scene>(*this)),
      scheduler_(std::make_unique<Scheduler>()),
      previous_(gCurrent) {
    gCurrent = this;
    Time::bind(&clock_);
    if (!backend_->init()) log::error("Engine: the platform backend failed to start");
}

Engine::~Engine() {
    // Routines go first, while their owners still exist. The second clear drops whatever was
    // scheduled while the scene was being torn down. Services outlast the scene because its
    // components may still use them as they are destroyed.
    scheduler_->clear();
    scene_->clearAll();
    scheduler_->clear();
    services_.clear();
    backend_->shutdown();
    gCurrent = previous_;
    Time::bind(previous_ ? &previous_->clock_ : nullptr);
}

Engine* Engine::current() { return gCurrent; }

Engine& Engine::instance() {
    if (!gCurrent) {
        log::error("Engine: used before an engine was created");
        std::abort();
    }
    return *gCurrent;
}

bool Engine::headless() const { return backend_->isHeadless(); }

Engine::HookToken Engine::addHook(FrameHook hook, std::function<void()> fn) {
    HookToken token = ++nextHook_;
    // The function is shared so that a hook which removes itself while running does not destroy
    // the function being called.
    hooks_.push_back({token, hook, std::make_shared<const std::function<void()>>(std::move(fn))});
    return token;
}

void Engine::removeHook(HookToken token) {
    std::erase_if(hooks_, [token](const Hook& h) { return h.token == token; });
}

void Engine::runHooks(FrameHook point) {
    // Over a copy: hooks added by a hook wait for the next run, removed ones
    // are skipped.
    std::vector<Hook> own;
    // The outermost run reuses hookRun_ to save an allocation. A hook that runs hooks itself gets
    // a separate vector, as hookRun_ is still being iterated.
    std::vector<Hook>& copy = hookDepth_ == 0 ? hookRun_ : own;
    copy.clear();
    for (const Hook& h : hooks_)
        if (h.point == point) copy.push_back(h);
    ++hookDepth_;
    for (const Hook& h : copy) {
        bool stillThere = std::any_of(hooks_.begin(), hooks_.end(), [&](const Hook& x) { return x.token == h.token; });
        if (stillThere && h.fn && *h.fn) guarded("frame hook", *h.fn);
    }
    --hookDepth_;
    copy.clear();
}

Engine::PumpToken Engine::addMainThreadPump(std::function<void()> fn) {
    Pumps& p = pumps();
    std::lock_guard lock(p.mutex);
    PumpToken token = ++p.next;
    p.list.emplace_back(token, std::make_shared<Pump>(std::move(fn)));
    return token;
}

void Engine::removeMainThreadPump(PumpToken token) {
    Pumps& p = pumps();
    std::lock_guard lock(p.mutex);
    std::erase_if(p.list, [token](const auto& e) {
        if (e.first != token) return false;
        e.second->live = false;
        return true;
    });
}

// The list is copied under the lock but the pumps are called without it: the mutex is not
// recursive, so a pump that adds or removes one would otherwise deadlock.
void Engine::runMainThreadPumps() {
    Pumps& p = pumps();
    std::vector<std::shared_ptr<Pump>> copy;
    {
        std::lock_guard lock(p.mutex);
        if (p.list.empty()) return;
        for (const auto& e : p.list) copy.push_back(e.second);
    }
    for (const auto& pump : copy) {
        {
            std::lock_guard lock(p.mutex);
            if (!pump->live) continue;
        }
        if (pump->fn) guarded("main-thread pump", pump->fn);
    }
}

void Engine::frame(double realSeconds) {
    // An outer engine stepped while a newer one lives (a test's nested
    // engines) runs its frame as the current one: on its own clock, and with
    // the statics (Input, Camera::main) reading its own services.
    Engine* const wasCurrent = gCurrent;
    const bool borrowCurrent = wasCurrent != this;
    if (borrowCurrent) {
        gCurrent = this;
        Time::bind(&clock_);
    }
    inFrame_ = true;
    Time::Clock& c = Time::clock();
    // Written as a negation so that NaN, like a negative time, becomes 0.
    if (!(realSeconds >= 0.0)) realSeconds = 0.0;
    ++c.frameCount;
    c.unscaledDeltaTime = static_cast<float>(realSeconds);
    c.unscaledTime += realSeconds;
    // The cap comes before the scale and applies to game time only. With a maximum of 0.1 and a
    // time scale of 0.5, a frame of 0.4 s adds 0.05 to time but 0.4 to unscaledTime.
    double scaled = std::min(realSeconds, static_cast<double>(c.maximumDeltaTime)) * c.timeScale;
    c.deltaTime = static_cast<float>(scaled);
    c.time += scaled;

    runHooks(FrameHook::Input);
    runHooks(FrameHook::UiPointer);
    runMainThreadPumps();

    c.accumulator += scaled;
    // Runs as many fixed steps as have fallen due and carries the rest over: 0.05 s against a step
    // of 0.02 runs two and leaves 0.01. The max() stops a step taken early through the slack from
    // leaving a negative remainder.
    while (c.accumulator + kStepSlack >= c.fixedDeltaTime) {
        c.accumulator = std::max(0.0, c.accumulator - c.fixedDeltaTime);
        c.fixedTime += c.fixedDeltaTime;
        c.inFixedStep = true;
        scene_->runStarts();
        scene_->runPass(FramePass::FixedUpdate);
        runHooks(FrameHook::PhysicsStep);
        runHooks(FrameHook::Contacts);
        c.inFixedStep = false;
    }

    // Needed again after the loop, since a short frame may run no fixed step at all.
    scene_->runStarts();
    scene_->runPass(FramePass::Update);
    scheduler_->run(c.deltaTime, c.unscaledDeltaTime);
    runHooks(FrameHook::Tweens);

    scene_->runPass(FramePass::LateUpdate);

    endOfFrame();

    if (!headless()) runHooks(FrameHook::Render);
    inFrame_ = false;
    if (quitRequested_) sendQuit();
    if (borrowCurrent) {
        gCurrent = wasCurrent;
        Time::bind(wasCurrent ? &wasCurrent->clock_ : nullptr);
    }
}

void Engine::endOfFrame() {
    scene_->processDestructions(Time::clock().time);
    loadPendingScene();
}

void Engine::requestSceneLoad(std::string name) {
    pendingScene_ = std::move(name);
    hasPendingScene_ = true;
}

void Engine::loadPendingScene() {
    if (!hasPendingScene_) return;
    // The request is taken before the scene is built, so a load requested during the build stays
    // pending for the next frame. An unknown name leaves the present scene running.
    hasPendingScene_ = false;
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    if (!SceneManager::hasScene(name)) {
        log::error("SceneManager: no scene named '{}'", name);
        return;
    }
    scene_->clearForLoad(SceneManager::registeredName(name));
    SceneManager::build(name, *scene_);
    log::info("Scene '{}' loaded", scene_->name());
    sceneLoaded_.raise(scene_->name());
}

bool Engine::step() {
    stepRanFrame_ = false;
    if (quitRequested_) return false;
    if (!backend_->pollEvents()) requestQuit();
    if (quitRequested_) return false;
    if (!focused_) {
        // Without focus no frame runs and the clock stands still, yet the step succeeds;
        // stepRanFrame_ tells callers the difference.
        backend_->idle();
        return true;
    }
    frame(backend_->frameSeconds());
    if (!headless()) backend_->swapBuffers();
    stepRanFrame_ = true;
    return true;
}

// run() takes a negative count as no limit, so it must not get one from here.
int Engine::runFrames(int n) { return n <= 0 ? 0 : run(n); }

int Engine::stepSeconds(double seconds) {
    double done = 0.0;
    int ran = 0;
    // Counts by the engine's real-time clock and may overshoot: 0.1 s at 0.04 s a frame runs three
    // frames, to 0.12.
    while (done + kStepSlack < seconds) {
        if (!focused_ && headless()) break;
        double before = clock_.unscaledTime;
        if (!step()) break;
        done += clock_.unscaledTime - before;
        if (stepRanFrame_) ++ran;
    }
    return ran;
}

// Idle steps use up maxFrames but are left out of the result: run(5) with two unfocused steps
// returns 3.
int Engine::run(int maxFrames) {
    int steps = 0, ran = 0;
    while ((maxFrames < 0 || steps < maxFrames) && step()) {
        // A headless engine has no window to give focus back: without a
        // limit it would wait for ever.
        if (!focused_ && headless() && maxFrames < 0) break;
        ++steps;
        if (stepRanFrame_) ++ran;
    }
    return ran;
}

void Engine::requestQuit() {
    quitRequested_ = true;
    // During a frame the callbacks wait for its end, so no pass is interrupted by them.
    if (!inFrame_) sendQuit();
}

void Engine::sendQuit() {
    if (quitSent_) return;
    // Set before the broadcast, so a callback that requests a quit again does not start a second
    // one.
    quitSent_ = true;
    scene_->broadcast(&Component::onApplicationQuit);
}

void Engine::setTargetFrameRate(int fps) { Time::setTargetFrameRate(fps); }

void Engine::setFocused(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    sendApplicationFocus(focused);
}

void Engine::sendApplicationFocus(bool focused) { scene_->broadcast(&Component::onApplicationFocus, focused); }

void Engine::sendApplicationPause(bool paused) { scene_->broadcast(&Component::onApplicationPause, paused); }

}  // namespace vk
