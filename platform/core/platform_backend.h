// The seam between the engine loop and the machine: start-up, event polling,
// buffer swap, the clock and the folders the game reads and writes. The
// window build implements it on the desktop; HeadlessBackend below serves
// tests, bots and benchmarks.
//
// HeadlessBackend does NOT open a window, create a GL context, play sound,
// read any input device or sleep. Its clock is virtual: every frame covers
// exactly frameSeconds() (default 1/60 s) whatever the real time, so a run is
// a pure function of its seed and scripted input. The target frame rate is
// stored by Time but never waited for.
#pragma once

#include <filesystem>

namespace vk {

// The frame time of a headless run unless a test sets another.
inline constexpr double kHeadlessFrameSeconds = 1.0 / 60.0;

class PlatformBackend {
public:
    virtual ~PlatformBackend() = default;

    virtual bool init() = 0;
    virtual void shutdown() {}
    // Pumps the platform's events; false once the platform asks to quit
    // (window closed, signal).
    virtual bool pollEvents() = 0;
    virtual void swapBuffers() = 0;
    // Monotonic seconds.
    virtual double now() const = 0;
    // The real time the next frame covers.
    virtual double frameSeconds() = 0;
    virtual bool isHeadless() const = 0;
    // Called in place of a frame while the engine is unfocused: wait a
    // little for events instead of spinning. The wait is not part of the
    // next frame's time.
    virtual void idle() {}

    virtual std::filesystem::path dataFolder() const;
    virtual std::filesystem::path assetsFolder() const;
};

class HeadlessBackend final : public PlatformBackend {
public:
    explicit HeadlessBackend(double frameSeconds = kHeadlessFrameSeconds);

    bool init() override { return true; }
    bool pollEvents() override { return true; }
    void swapBuffers() override {}
    double now() const override { return clock_; }
    double frameSeconds() override;
    bool isHeadless() const override { return true; }

    // Non-positive values are ignored.
    void setFrameSeconds(double seconds);
    double fixedFrameSeconds() const { return frame_; }

private:
    double frame_;
    double clock_ = 0.0;
};

}  // namespace vk
