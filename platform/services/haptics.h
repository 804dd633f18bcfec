// Vibration of the player's device. On the desktop that is the rumble of
// the connected gamepads (nothing without one); tests install the recording
// double. Failures of the device are ignored: a vibration is never worth an
// error in play.
#pragma once

#include <memory>
#include <vector>

namespace vk {

class HapticsService {
public:
    virtual ~HapticsService() = default;
    // Non-positive durations do nothing; strength is clamped to [0, 1].
    virtual void vibrate(int milliseconds, float strength = 1.0f) = 0;
};

// Rumbles every pad connected to the current input system, both motors at
// `strength`.
class GamepadHaptics final : public HapticsService {
public:
    void vibrate(int milliseconds, float strength = 1.0f) override;
};

class RecordingHaptics final : public HapticsService {
public:
    struct Call {
        int milliseconds;
        float strength;
    };
    void vibrate(int milliseconds, float strength = 1.0f) override;
    std::vector<Call> calls;
};

HapticsService& haptics();
// Replaces the current service (tests install a double); null restores the gamepad service.
void setHaptics(std::unique_ptr<HapticsService> service);

}  // namespace vk
