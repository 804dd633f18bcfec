// Time: the clocks of the current engine (each engine has its own). deltaTime is the real frame time,
// capped at maximumDeltaTime (1/3 s), times timeScale; inside fixedUpdate
// (and the physics step) it reads as the fixed step instead. The unscaled
// clocks keep running while the game is paused with timeScale 0, which stops
// the fixed steps and every scaled timer.
#pragma once

#include <cstdint>

namespace vk {

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();          // scaled seconds since the engine started
    static float unscaledTime();
    static float fixedTime();     // scaled time of the last fixed step
    static float timeScale();
    // Negative values are logged and read as 0.
    static void setTimeScale(float scale);
    static float fixedDeltaTime();
    static void setFixedDeltaTime(float seconds);
    static float maximumDeltaTime();
    static int64_t frameCount();
    static int targetFrameRate();  // -1: as fast as the platform goes
    static void setTargetFrameRate(int fps);
    static bool inFixedTimeStep();

    // The engine's clock state. Doubles, so that long sessions do not drift.
    struct Clock {
        double time = 0.0;
        double unscaledTime = 0.0;
        double fixedTime = 0.0;
        double accumulator = 0.0;
        float deltaTime = 0.0f;
        float unscaledDeltaTime = 0.0f;
        float timeScale = 1.0f;
        float fixedDeltaTime = 0.02f;
        float maximumDeltaTime = 1.0f / 3.0f;
        int64_t frameCount = 0;
        int targetFrameRate = -1;
        bool inFixedStep = false;
    };
    // The current engine's clock (a spare one when no engine exists).
    static Clock& clock();
    // Makes `c` the clock every accessor reads; null: the spare one.
    static void bind(Clock* c);
    static void reset() { clock() = Clock{}; }
};

}  // namespace vk
