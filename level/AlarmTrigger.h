// An alarm: a button that a player's zone (AlarmHitbox) or an enemy sets off,
// or the alarm carried by a vehicle or an item. When it goes off the level
// calls every enemy within alarmRange, walls or not (LevelManager::triggerAlarm).
// A button an enemy pressed stays lit for five seconds.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/material.h"

namespace vk {
class Renderer;
}

class AlarmTrigger : public vk::Component {
public:
    static constexpr float kLitSeconds = 5.0f;

    float alarmRange = 10.0f;
    // After the first alarm later triggers are ignored; forced on at start
    // when the object has no alarm zone.
    bool triggerOnce = false;
    bool alarmTriggered = false;
    std::string message;  // feedback text when it goes off
    // A button only enemies press: the player's zone does not set it off.
    bool customTrigger = false;
    vk::MaterialPtr buttonMaterialDefault;
    vk::MaterialPtr buttonMaterialAlerted;
    vk::Ref<vk::Renderer> buttonRenderer;
    bool triggerCD = false;  // the button is lit
    float triggerTimer = 0.0f;

    void start() override;
    void update() override;

    // An enemy pressed the button: it lights up for kLitSeconds.
    void activateTrigger();
};
