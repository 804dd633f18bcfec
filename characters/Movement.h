// Turns the player's input (the two touch sticks, the three ability buttons,
// and a gamepad, keyboard or mouse through named axes and keys) into
// movement, aim and attacks of the player's current character once a frame.
// It also drives the in-level tutorial's progress hints while a tutorial
// animates, and mirrors gamepad input on the on-screen sticks.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace vk {
class Rigidbody;
class Transform;
}  // namespace vk

class GravityObject;
class Joystick;
class LevelManager;
class PlayerCharacter;
class TutorialStep;
class UI_game;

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

private:
    // Left Control holds time, left Alt is the picture mode (desktop builds).
    // True when the frame ends here.
    bool desktopModes(LevelManager& m);
    void beginPictureMode(LevelManager& m);
    void endPictureMode(LevelManager& m);
    void showPictureClutter(LevelManager& m, bool visible);
    // Tells the input service where the soldier is on screen, for mouse aim.
    void updatePlayerScreenPosition(LevelManager& m, GravityObject& body);
    // The level plays on as one that is no tutorial: both sticks and button 2 live.
    void leaveTutorialMode(LevelManager& m);
    void endTutorialAtOnce(LevelManager& m, PlayerCharacter& pc);
    void tutorialHints(LevelManager& m, PlayerCharacter& pc, ::UI_game& hud, TutorialStep& step, int tutorialStep,
                       vk::Vec2 move, bool fire, bool aimHeld, float runThreshold);

    struct CameraPose {
        vk::Vec3 position{0.0f};
        vk::Vec3 angles{0.0f};
    };
    bool timeHeld_ = false;  // this component stopped time and gives it back
    bool pictureMode_ = false;
    float timeScaleBefore_ = 1.0f;
    CameraPose cameraPoseBefore_;
};
