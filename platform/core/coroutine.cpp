#include "platform/core/coroutine.h"

#include <exception>
#include <memory>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/log.h"

namespace vk {

namespace {

// Owns the frame; destroying it (when the routine ends or its owner dies)
// destroys the coroutine's locals.
struct Frame {
    Coroutine::Handle handle;
    explicit Frame(Coroutine::Handle h) : handle(h) {}
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;
    ~Frame() {
        if (handle) handle.destroy();
    }
};

// Runs the body up to its next co_await; true when it has finished.
bool resume(Frame& f) {
    f.handle.resume();
    return f.handle.done();
}

// One scheduler step: count down or test the current wait, resume when it is over.
bool stepCoroutine(Frame& f) {
    auto& p = f.handle.promise();
    if (p.waitSeconds > 0.0) {
        p.waitSeconds -= p.waitUnscaled ? Time::unscaledDeltaTime() : Time::deltaTime();
        if (p.waitSeconds > 1e-6) return false;
        p.waitSeconds = 0.0;
    }
    if (p.waitUntil) {
        bool ready = false;
        if (!guarded("coroutine wait condition", [&] { ready = p.waitUntil(); })) return true;
        if (!ready) return false;
        p.waitUntil = nullptr;
    }
    return resume(f);
}

}  // namespace

void Coroutine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        log::error("coroutine failed: {}", e.what());
    } catch (...) {
        log::error("coroutine failed: unknown exception");
    }
}

Routine startCoroutine(Scheduler& scheduler, const Object& owner, Coroutine coroutine) {
    auto frame = std::make_shared<Frame>(coroutine.release());
    if (!frame->handle || resume(*frame)) return {};
    return scheduler.startRoutine(owner, [frame] { return stepCoroutine(*frame); });
}

Routine startCoroutine(const Object& owner, Coroutine coroutine) {
    return startCoroutine(Engine::instance().scheduler(), owner, std::move(coroutine));
}

}  // namespace vk
