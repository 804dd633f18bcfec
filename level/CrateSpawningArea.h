// An area on the planet where standing calls in crates: the player stays
// inside for progressTargetSeconds (leaving keeps what he has), the crates
// burst round him, and the area rests until the next wave (or, in timed-spawn
// play, for resetTimerTarget seconds).
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vk {
class GameObject;
class ParticleSystem;
class WorldText;
}  // namespace vk

class LevelManager;
class TargetCircle;

class CrateSpawningArea : public vk::Component {
public:
    vk::Ref<vk::WorldText> timerText;
    vk::Ref<TargetCircle> targetCircle;
    vk::Ref<vk::GameObject> itemGraphics;
    vk::Ref<vk::ParticleSystem> smoke;
    float progress = 0.0f;
    float progressTargetSeconds = 4.0f;
    float resetTimer = 0.0f;
    float resetTimerTarget = 30.0f;
    bool isEnabled = false;
    bool playerEntered = false;
    vk::Ref<LevelManager> manager;

    void awake() override;
    void start() override;
    void update() override;

    void playerEnter();
    void playerExit();
    void enableProgress();
    void resetProgress();
};
