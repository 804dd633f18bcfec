/*
 * Sends vibration requests to the connected gamepads, or records them in the double, behind one
 * replaceable service. Both implementations drop non-positive durations and pass the strength
 * through clampStrength(), so recorded values match what a pad would be given.
 */
#include "platform/services/haptics.h"

#include <algorithm>
#include <cmath>

#include "platform/input/input_system.h"

namespace vk {

namespace {

// NaN would pass through std::clamp unchanged, so anything not finite becomes 0, infinity
// included; 1.5 becomes 1.
float clampStrength(float s) { return std::isfinite(s) ? std::clamp(s, 0.0f, 1.0f) : 0.0f; }

std::unique_ptr<HapticsService>& current() {
    static std::unique_ptr<HapticsService> s = std::make_unique<GamepadHaptics>();
    return s;
}

}  // namespace

void GamepadHaptics::vibrate(int milliseconds, float strength) {
    // Looked up on each call, so the service holds no pointer to an input system that may have
    // gone.
    InputSystem* input = InputSystem::current();
    if (!input || milliseconds <= 0) return;
    float s = clampStrength(strength);
    for (int slot = 0; slot < kMaxPads; ++slot)
        if (input->padConnected(slot)) input->rumble(slot, s, s, milliseconds);
}

void RecordingHaptics::vibrate(int milliseconds, float strength) {
    if (milliseconds <= 0) return;
    calls.push_back({milliseconds, clampStrength(strength)});
}

HapticsService& haptics() { return *current(); }

void setHaptics(std::unique_ptr<HapticsService> service) {
    current() = service ? std::move(service) : std::make_unique<GamepadHaptics>();
}

}  // namespace vk
