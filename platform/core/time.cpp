/*
 * Serves the clock getters and setters from one bound Clock, falling back to a spare so that calls
 * before or after an engine's life still work. Nothing here advances time; these accessors only
 * read the state and set the scale, the fixed step and the frame rate.
 */
#include "platform/core/time.h"

#include "platform/log.h"

namespace vk {

namespace {

Time::Clock gSpare;
Time::Clock* gBound = nullptr;

}  // namespace

Time::Clock& Time::clock() { return gBound ? *gBound : gSpare; }

// Keeps only the pointer, so the clock must be unbound before it is destroyed.
void Time::bind(Clock* c) { gBound = c; }

float Time::deltaTime() {
    const Clock& c = clock();
    return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}

float Time::unscaledDeltaTime() { return clock().unscaledDeltaTime; }
float Time::time() { return static_cast<float>(clock().time); }
float Time::unscaledTime() { return static_cast<float>(clock().unscaledTime); }
float Time::fixedTime() { return static_cast<float>(clock().fixedTime); }
float Time::timeScale() { return clock().timeScale; }

void Time::setTimeScale(float scale) {
    // Written as a negated test so that NaN, which fails every comparison, is caught as well.
    if (!(scale >= 0.0f)) {
        log::warn("Time: time scale {} is not allowed, using 0", scale);
        scale = 0.0f;
    }
    clock().timeScale = scale;
}

float Time::fixedDeltaTime() { return clock().fixedDeltaTime; }

void Time::setFixedDeltaTime(float seconds) {
    // NaN ends up here too.
    if (!(seconds >= 0.0001f)) {
        log::warn("Time: fixed step {} is too small, keeping {}", seconds, clock().fixedDeltaTime);
        return;
    }
    clock().fixedDeltaTime = seconds;
}

float Time::maximumDeltaTime() { return clock().maximumDeltaTime; }
int64_t Time::frameCount() { return clock().frameCount; }
int Time::targetFrameRate() { return clock().targetFrameRate; }
void Time::setTargetFrameRate(int fps) { clock().targetFrameRate = fps <= 0 ? -1 : fps; }
bool Time::inFixedTimeStep() { return clock().inFixedStep; }

}  // namespace vk
