// A loose coin: pops up out of the ground a moment after it appears and adds
// its value to the saved coins when the player's body reaches it.
#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vk {
class GameObject;
}

class AlignWithSurface;
class LevelManager;

class Coin : public vk::Component {
public:
    vk::Ref<vk::GameObject> coinGraphics;
    vk::Ref<AlignWithSurface> align;
    int32_t coinValue = 1;
    float animTimer = 0.0f;
    int32_t animStep = 0;
    float activationTimer = 0.0f;
    float activationTimerTarget = 0.1f;
    bool activationPending = false;
    bool isAnimating = false;
    bool isCollected = false;
    vk::Ref<LevelManager> manager;

    void awake() override;
    void update() override;
    void onTriggerStay(vk::Collider& other) override;

    void init(int32_t coinValue, float coinScaling, bool instant);
    void activateCoin();
    void collect();

    // How high the coin jumps and how long the rise and the fall take.
    static constexpr float kPopHeight = 0.66f;
    static constexpr float kPopUpSeconds = 0.325f;
    static constexpr float kPopDownSeconds = 0.3f;
    // The model's uniform scale for a coin scaling: 0.125 at 1, 0.255 at 5.
    static float modelScale(float coinScaling);
};
