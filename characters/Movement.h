// Turns the player's input (the two touch sticks, the three ability buttons,
// and a gamepad, keyboard or mouse through named axes and keys) into
// movement, aim and attacks of the player's current character once a frame.
// It also drives the in-level tutorial's progress hints while a tutorial
// animates, and mirrors gamepad input on the on-screen sticks.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vk {
class Rigidbody;
class Transform;
}  // namespace vk

class GravityObject;
class Joystick;
class LevelManager;
class PlayerCharacter;

class Movement : public vk::Component {
public:
    vk::Ref<LevelManager> manager;
    vk::Ref<Joystick> joystick;   // moves
    vk::Ref<Joystick> joystick2;  // aims and fires
    vk::Ref<vk::Transform> playerTransform;
    vk::Ref<PlayerCharacter> playerCharacter;
    vk::Ref<PlayerCharacter> characterClass;
    vk::Ref<GravityObject> playerGravityObject;
    vk::Ref<vk::Rigidbody> rb;
    bool isSetup = false;
    float moveForces_x = 0.0f;
    float moveForces_y = 0.0f;
    float aimForces_x = 0.0f;
    float aimForces_y = 0.0f;
    float gasValue = 0.0f;  // 0..1
    float aimValue = 0.0f;  // 0..1
    bool customController = false;
    bool hasFired = false;
    bool isMoving = false;  // read by the auto-aim; stays false here
    bool movingTriggered = false;
    float movingTimer = 0.0f;
    bool spriteSet = false;
    bool joystickAttackTriggered = false;
    bool runTriggered = false;
    bool alternateJoystick = false;
    bool isTutorialPaused = false;
    bool isMovementPaused = false;
    float aimDeadZone = 0.125f;
    float moveDeadZone = 0.1f;
    bool simulateJoysticks = true;
    float grenadeTutorialCounter = 0.0f;
    bool hasSwitchedWeapon = false;

    void update() override;

    // Called by the level controller whenever the player's character is made or changed.
    void setup();
};
