// Engine: runs the frame (see FRAME_ORDER.md next to this file) over one
// scene, its scheduler, its clock and a platform backend. One engine is
// current at a time and reachable through Engine::instance(); tests make and
// drop engines freely, each with a fresh clock and an empty scene. Engines
// nest: the newest is current until it dies, then the previous one is again.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/service_table.h"
#include "platform/core/time.h"
#include "platform/event.h"

namespace vk {

class PlatformBackend;
class Scene;
class Scheduler;

namespace detail {
[[noreturn]] void nullService();
}

// Points in the frame where the subsystems built on the core plug in.
enum class FrameHook {
    Input,        // sample devices
    UiPointer,    // dispatch pointer events to the UI
    PhysicsStep,  // one fixed step of the physics world (Time::deltaTime() is the step)
    Contacts,     // trigger and collision callbacks gathered by the step
    Tweens,       // after delayed calls and routines
    Render,       // skipped by a headless backend
};

class Engine {
public:
    // Headless with the default frame time.
    Engine();
    // A null backend means headless too.
    explicit Engine(std::unique_ptr<PlatformBackend> backend);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The current engine; null when none exists.
    static Engine* current();
    // The current engine; a programmer error when there is none.
    static Engine& instance();

    Scene& scene() { return *scene_; }
    Scheduler& scheduler() { return *scheduler_; }
    PlatformBackend& backend() { return *backend_; }
    bool headless() const;

    // Services: one object of each type per engine (the physics world, audio,
    // tweens, input, UI, the renderer's lists), so nested engines never see
    // each other's. service<T>() makes the T on first use, from the engine
    // (`T(Engine&)`) or default-constructed; findService<T>() never makes
    // one. setService puts in a T made elsewhere (a test's or a backend's),
    // replacing and deleting the one there was. attachService lends the
    // engine an object that lives outside it (made after the engine, dropped
    // before it, calling detachService on its way out).
    //
    // When the engine dies its scene is cleared first, with every onDisable
    // and onDestroy, while all services are still there; then the services
    // it owns are deleted, newest first; then the backend shuts down.
    template <class T>
    T& service();
    template <class T>
    T* findService() const {
        return services_.find<T>();
    }
    template <class T>
    T& setService(std::unique_ptr<T> service) {
        if (!service) detail::nullService();
        return services_.put(std::move(service));
    }
    template <class T>
    void removeService() {
        services_.remove<T>();
    }
    template <class T>
    void attachService(T& service) {
        services_.lend(service);
    }
    template <class T>
    void detachService(const T& service) {
        services_.withdraw(service);
    }

    // One frame covering `realSeconds` of real time.
    void frame(double realSeconds);
    // One step of the backend's loop: events, then (while focused) a frame
    // and the buffer swap. False (and no frame) once quit has been requested.
    bool step();
    // Takes up to n steps, fewer if quit is requested; returns the frames
    // run, which leaves out the steps taken while unfocused.
    int runFrames(int n);
    // Steps frames until at least `seconds` of frame time have passed. A
    // headless engine that is unfocused stops at once: nothing would bring
    // its focus back.
    int stepSeconds(double seconds);
    // Steps until quit is requested (or maxFrames steps, when not negative);
    // returns the frames run.
    int run(int maxFrames = -1);

    // The loop ends after the current frame; components hear onApplicationQuit once.
    void requestQuit();
    bool quitRequested() const { return quitRequested_; }
    void setTargetFrameRate(int fps);

    // Focus of the application. While unfocused the engine advances no
    // frame at all (no update, no physics step, no clock, no render): a
    // desktop window out of focus is treated like a phone app sent to the
    // background. The time scale is left alone. A change is told to every
    // component through onApplicationFocus; setting the state it already
    // has does nothing. The window backend calls this on its focus events;
    // headless tests call it to play a focus loss and return.
    void setFocused(bool focused);
    bool focused() const { return focused_; }
    // Only the broadcast, without changing whether frames advance.
    void sendApplicationFocus(bool focused);
    void sendApplicationPause(bool paused);

    using HookToken = int;
    HookToken addHook(FrameHook hook, std::function<void()> fn);
    void removeHook(HookToken token);

    // Main-thread pumps: process-wide services whose work is produced on
    // other threads (the leaderboard client's status events) hand it to the
    // main thread here. Every engine's frame runs them right after the input
    // and UI pointer hooks, before physics. They may be added or removed from
    // any thread, and from inside a pump; one removed before its turn does
    // not run.
    using PumpToken = int;
    static PumpToken addMainThreadPump(std::function<void()> fn);
    static void removeMainThreadPump(PumpToken token);

    // Scene switching, used by SceneManager: the load happens at the end of
    // the current frame.
    void requestSceneLoad(std::string name);
    const std::string& pendingSceneLoad() const { return pendingScene_; }
    Event<const std::string&>& sceneLoaded() { return sceneLoaded_; }

private:
    struct Hook {
        HookToken token;
        FrameHook point;
        // Shared, so that a run can hold on to a hook that removes itself
        // without copying its function.
        std::shared_ptr<const std::function<void()>> fn;
    };

    void runHooks(FrameHook point);
    static void runMainThreadPumps();
    void endOfFrame();
    void loadPendingScene();
    void sendQuit();

    // First, so that it outlives the scene: components destroyed with the
    // scene object itself (never in normal runs) find an empty table.
    ServiceTable services_;
    std::unique_ptr<PlatformBackend> backend_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<Scheduler> scheduler_;
    std::vector<Hook> hooks_;
    // The hooks a run goes over, kept between runs so that a frame does not
    // allocate; a run started from inside another uses a list of its own.
    std::vector<Hook> hookRun_;
    int hookDepth_ = 0;
    HookToken nextHook_ = 0;
    std::string pendingScene_;
    bool hasPendingScene_ = false;
    bool quitRequested_ = false;
    bool quitSent_ = false;
    bool inFrame_ = false;
    bool focused_ = true;
    bool stepRanFrame_ = false;
    Event<const std::string&> sceneLoaded_;
    Time::Clock clock_;
    Engine* previous_ = nullptr;
};

template <class T>
T& Engine::service() {
    if (T* s = services_.find<T>()) return *s;
    if constexpr (std::is_constructible_v<T, Engine&>)
        return services_.put(std::make_unique<T>(*this));
    else
        return services_.put(std::make_unique<T>());
}

}  // namespace vk
