// The zone round an alarm that the player sets off by walking in. A
// character may be tied to it: it halts, ringed red, while the player is
// inside, and walks on when he leaves.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace vk {
class AudioSource;
class Collider;
}  // namespace vk

class AlarmTrigger;
class LevelManager;
class PlayerCharacter;

class AlarmHitbox : public vk::Component {
public:
    bool isTriggered = false;  // the player is inside
    vk::Ref<AlarmTrigger> alarmTrigger;
    bool alertActive = false;  // kept for the scenes; nothing reads it
    vk::Ref<vk::AudioSource> alarmSound;
    vk::Ref<PlayerCharacter> characterObject;
    vk::Ref<LevelManager> manager;
    vk::Vec3 oldVelocity{0.0f};

    void start() override;
    void onTriggerEnter(vk::Collider& other) override;
    void onTriggerExit(vk::Collider& other) override;
};
