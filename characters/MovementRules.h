// The decisions Movement takes each frame that need nothing but the input
// service and a few numbers: where keys, pad and mouse put the two sticks,
// the dead zones, the throttle and run latch, the fire threshold and what a
// move does to the first tutorial step. Kept apart from the component so that
// they read (and test) without a level around them.
#pragma once

#include "characters/PlayerCharacter.h"
#include "combat/Weapon.h"
#include "level/LevelManager.h"
#include "platform/core/math.h"

namespace movement_rules {

// Any reading at or below this on the detection axes is taken as noise.
inline constexpr float kControllerDetect = 0.03f;
inline constexpr float kAimDeadZone = 0.125f;
// Once an aim drag is under way the dead zone shrinks, so easing back keeps aiming.
inline constexpr float kAimDeadZoneDragging = 0.05f;
inline constexpr float kMoveDeadZone = 0.1f;
// Mouse aim with the right button held turns the soldier without reaching any
// fire threshold of the controller path.
inline constexpr float kMouseAimOnly = 0.5f;

struct Sticks {
    vk::Vec2 move{0.0f};
    vk::Vec2 aim{0.0f};
};

// The debugging pad slot ("EditorJoystick...") is in use; desktop builds only.
bool editorPadActive();

// Keys, pad or mouse were used this frame (the axes the game watches, or a
// mouse button held for aiming), or an editor pad is active.
bool controllerInputSeen(bool editorPad);

struct PadButtons {
    bool fireKey = false;
    bool secondary = false;
    bool vehicle = false;
    bool extra = false;
    bool switchHeld = false;
};

// Z / X / C and the pad's face buttons; with the auto-aim setting the fire
// key becomes the extra ability, since the auto-aim does the firing.
PadButtons readPadButtons(bool autoAimSetting);

// The two sticks from the named axes: the editor pad's four axes, or
// Horizontal/Vertical for moving and Horizontal2/Vertical2 (with the "Mouse
// X2/Y2" fall-backs) for aiming, and last the mouse: while its left button is
// held the aim points from the soldier on screen to the cursor at full
// strength (it fires like a stick pushed to the rim), with only the right
// button held at half strength (it aims without firing). A reading on "Mouse
// Y2" marks the pad as one that needs the alternative axes. Every value is
// rounded to hundredths, half to even.
Sticks readPadSticks(bool editorPad, bool& alternateJoystick);

// Hundredths, half to even (the pad readings are compared with thresholds).
float roundHundredths(float v);

struct DeadZoned {
    Sticks sticks;
    float gasValue = 0.0f;
    float aimValue = 0.0f;
    // The aim left its dead zone: no longer a tap, and the zone shrinks.
    bool aimBeyondDeadZone = false;
};

// The larger axis of each stick against its dead zone. A held run latch keeps
// a move inside the dead zone (the finger resting near the centre still runs).
DeadZoned applyDeadZones(const Sticks& in, float aimDeadZone, float moveDeadZone, bool runTriggered);

// 0.875 on the controller path without an editor pad, else 0.5; 0.01 in any
// arcade level, where every drag runs.
float runThreshold(bool controllerPath, bool editorPad, bool arcadeLevel);

struct Throttle {
    float gasValue = 0.0f;
    bool runTriggered = false;
};

// The run latch: at or past the run threshold the soldier runs at full
// throttle, below it the throttle follows the stick. Once a move went through
// here the latch is set, so on touch (where only a zero stick clears it) the
// first frame of a drag is proportional and the rest run; on the controller
// path, where it is cleared every frame, the throttle stays proportional
// below the threshold. In the walk-slowly tutorial step the latch drops
// below the threshold and never forces full throttle. Nothing changes while
// there is no move.
Throttle throttle(float gasValue, bool runTriggered, float threshold, bool walkSlowlyStep);

struct FireInputs {
    bool controllerPath = false;
    bool editorPad = false;
    bool hasWeapon = false;
    Weapon::WeaponType weaponBulletType = Weapon::WeaponType::RANGED;
    PlayerCharacter::HumanWeapons weaponType = PlayerCharacter::HumanWeapons::NO_WEAPON;
    bool tutorialLevel = false;
    bool arcadeLevel = false;
    LevelManager::ArcadeTypes arcadeType = LevelManager::ArcadeTypes::RIFLE;
};

// How far the aim must be pushed to fire.
float fireThreshold(const FireInputs& in);

// What the first tutorial step ("drag to move") does with this frame's move.
enum class MoveStepAction {
    None,
    EndTutorial,     // skipTutorial: the whole tutorial ends at once
    TargetsText,     // auto-aim setting: the step asks to destroy the targets
    Progress,        // the step's progress runs
    ResetProgress,   // the move stopped with progress made
    StopProgress,    // the move stopped while progressing without progress yet
};

struct MoveStep {
    MoveStepAction action = MoveStepAction::None;
    // The move hint thumb turns green and hides, and the overlay goes.
    bool hintDone = false;
};

// `moving`: a non-zero move this frame; `progressing`: the step box counts up;
// `hasProgress`: its clock has run.
MoveStep moveStepAction(bool moving, bool runTriggered, bool skipTutorial, bool autoAimSetting,
                               bool progressing, bool hasProgress);

}  // namespace movement_rules
