/*
 * Once a frame this turns touch, pad, key and mouse input into velocity, aim and attacks for the
 * player's character. Setup() binds the character, body and sticks first; until it succeeds,
 * update() returns at once. A frame then reads the touch sticks, swaps in pad values when a
 * controller is in use, blanks whatever is disabled or paused, and passes the result through
 * movement_rules for dead zones, throttle and fire threshold before acting on it. Latches such as
 * runTriggered, hasFired and customController carry over between frames, so the order in which
 * they are set, read and cleared matters.
 */
#include "characters/Movement.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "characters/Joystick.h"
#include "characters/MovementRules.h"
#include "characters/PlayerCharacter.h"
#include "combat/Vehicle.h"
#include "combat/Weapon.h"
#include "game/GameManager.h"
#include "level/LevelManager.h"
#include "planets/GravityObject.h"
#include "platform/core/gameobject.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/PowerButton.h"
#include "ui/TargetCircle.h"
#include "ui/TutorialStep.h"
#include "ui/UI_game.h"

namespace {

using movement_rules::MoveStepAction;
using vk::Input;

// The on-screen sticks mirror a pad's sticks this far out (canvas units).
constexpr float kSimulatedReach = 78.0f;
constexpr float kSimulatedSeconds = 0.3f;
// A pad is aiming only when its aim is this far out; below, the body may
// still be turning towards it.
constexpr float kAimTurning = 0.1f;

// An empty reference is skipped, so callers can pass optional objects unchecked.
void setActive(const vk::Ref<vk::GameObject>& obj, bool active) {
    if (vk::GameObject* g = obj.get()) g->setActive(active);
}

// The casts to unsigned char are needed because tolower is undefined for negative char values,
// which non-ASCII bytes can be.
bool containsNoCase(const std::string& text, std::string_view word) {
    auto it = std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
    return it != text.end();
}

// The stick's tutorial hint thumb: green and out of the way once the player
// does what it shows, back in its default look when he stops.
void ghostDone(Joystick* stick) {
    if (!stick) return;
    if (vk::ui::Image* img = stick->ghostHandleImage.get()) img->sprite = stick->ghostHandleSpriteGreen;
    if (vk::ui::RectTransform* g = stick->ghostHandle.get()) g->gameObject().setActive(false);
}

void ghostDefault(Joystick* stick) {
    if (!stick) return;
    if (vk::ui::Image* img = stick->ghostHandleImage.get()) img->sprite = stick->ghostHandleSpriteDefault;
    if (vk::ui::RectTransform* g = stick->ghostHandle.get()) g->gameObject().setActive(true);
}

// An exact comparison is enough: dead zones and disabled sticks write a true 0, and pad values are
// rounded to hundredths before they get here.
bool isZero(vk::Vec2 v) { return v.x == 0.0f && v.y == 0.0f; }

}  // namespace

// Can run again when the character changes. Without a manager it leaves early and isSetup keeps
// its value; otherwise isSetup is set last, after the references are filled.
void Movement::setup() {
    LevelManager* m = manager.get();
    if (!m) {
        manager = LevelManager::instance;
        m = manager.get();
    }
    if (!m) return;
    characterClass = m->playerCharacterClass;
    playerCharacter = characterClass;
    PlayerCharacter* pc = characterClass.get();
    GravityObject* body = pc ? pc->gravityObject.get() : nullptr;
    // Assigned even when there is no body, so update() stops at its null check instead of steering
    // the previous character's body.
    playerGravityObject = body;
    if (body) {
        playerTransform = body->rotationTransform;
        rb = body->rb;
        // The soldier rolls as a spun ball; the default cap would hold him back.
        if (vk::Rigidbody* r = rb.get()) r->maxAngularVelocity = 9000.0f;
    }
    if (::UI_game* hud = m->UI_game.get()) {
        // Sticks that are already assigned are kept; the HUD's fill in for missing ones.
        if (!joystick) joystick = hud->joystick;
        if (!joystick2) joystick2 = hud->joystick2;
    }
    if (Joystick* j = joystick.get()) j->setup();
    if (Joystick* j = joystick2.get()) j->setup();
    // The latches belong to the previous character's aim and must not make the new one fire.
    joystickAttackTriggered = false;
    hasFired = false;
    movingTimer = 1.0f;
    std::vector<std::string> pads = Input::getJoystickNames();
    // Looks at the first pad's name alone, and can turn the flag on but not off. readPadSticks()
    // may also turn it on later.
    if (!pads.empty() && containsNoCase(pads.front(), "xbox")) alternateJoystick = true;
    isSetup = true;
}

// Control ends the frame, so no input reaches the character while it is held. The picture mode
// does not: it returns false and update() carries on with time stopped.
bool Movement::desktopModes(LevelManager& m) {
    if (Input::getKey(vk::KeyCode::LeftControl)) {
        // The scale is saved on the first frame of the hold. On the second frame it is already 0,
        // and saving that would leave time stopped after the key is released.
        if (!timeHeld_) {
            timeHeld_ = true;
            timeScaleBefore_ = vk::Time::timeScale();
        }
        vk::Time::setTimeScale(0.0f);
        return true;
    }
    // Picture mode sets timeHeld_ as well, so without the second test time would restart one frame
    // after picture mode began.
    if (timeHeld_ && !pictureMode_) {
        // Letting go of the key lets time run again.
        timeHeld_ = false;
        vk::Time::setTimeScale(timeScaleBefore_);
    }
    bool alt = Input::getKey(vk::KeyCode::LeftAlt);
    // Has to come after the restore above: if Control is released while Alt is down,
    // beginPictureMode() then saves the running scale and not 0. The pictureMode_ tests make each
    // switch happen once per press.
    if (alt && !pictureMode_) beginPictureMode(m);
    if (!alt && pictureMode_) endPictureMode(m);
    return false;
}

void Movement::beginPictureMode(LevelManager& m) {
    pictureMode_ = true;
    timeHeld_ = true;
    // Must be read before the scale is set to 0 at the end of this method.
    timeScaleBefore_ = vk::Time::timeScale();
    showPictureClutter(m, false);
    if (vk::Transform* cam = m.cameraTransform.get()) {
        // The local pose is kept so that endPictureMode() can put the camera back exactly where it
        // was.
        cameraPoseBefore_ = {cam->localPosition(), cam->localEulerAngles()};
        cam->setLocalPosition({0.0f, -1.0f, 2.0f});
        cam->setLocalEulerAngles({-20.0f, 20.0f, -5.0f});
    }
    vk::Time::setTimeScale(0.0f);
}

void Movement::endPictureMode(LevelManager& m) {
    pictureMode_ = false;
    // Cleared together with pictureMode_, otherwise desktopModes() would restore the time scale a
    // second time on the next frame.
    timeHeld_ = false;
    showPictureClutter(m, true);
    if (vk::Transform* cam = m.cameraTransform.get()) {
        cam->setLocalPosition(cameraPoseBefore_.position);
        cam->setLocalEulerAngles(cameraPoseBefore_.angles);
    }
    vk::Time::setTimeScale(timeScaleBefore_);
}

void Movement::showPictureClutter(LevelManager& m, bool visible) {
    for (const vk::Ref<PlayerCharacter>& c : m.characters) {
        PlayerCharacter* ch = c.get();
        if (!ch) continue;
        // Circles come back for living characters only, so leaving picture mode does not show one
        // on a character that is dead.
        if (ch->targetCircle) ch->targetCircle->gameObject().setActive(visible && ch->isAlive);
    }
    setActive(m.UI, visible);
    if (PlayerCharacter* pc = characterClass.get()) setActive(pc->customCrosshair, visible);
}

// Uses the physics transform, or the body's own transform if there is none. Without a camera the
// position reported last stays in force.
void Movement::updatePlayerScreenPosition(LevelManager& m, GravityObject& body) {
    vk::Camera* cam = m.camera.get();
    vk::Transform* at = body.physicsTransform.get();
    if (!at) at = &body.transform();
    if (!cam) return;
    vk::Vec3 p = cam->worldToScreenPoint(at->position());
    Input::setPlayerScreenPosition({p.x, p.y});
}

void Movement::leaveTutorialMode(LevelManager& m) {
    // update() holds its own copy of the animating flag for the current frame, so code that must
    // notice this change has to read the manager again.
    m.isTutorial = false;
    m.isTutorialAnimating = false;
    for (Joystick* stick : {joystick.get(), joystick2.get()}) {
        if (!stick) continue;
        stick->isDisabled = false;
        if (vk::ui::RectTransform* g = stick->ghostHandle.get()) g->gameObject().setActive(false);
    }
    if (::UI_game* hud = m.UI_game.get())
        if (PowerButton* b = hud->powerButton2.get()) b->enable();
    for (const vk::Ref<vk::GameObject>& obj : m.tutorialExtraObjects) setActive(obj, false);
}

// Reached from tutorial step 1 when skipTutorial is set and the player starts running. The
// tutorial flags are cleared before the game is started.
void Movement::endTutorialAtOnce(LevelManager& m, PlayerCharacter& pc) {
    if (::UI_game* hud = m.UI_game.get()) hud->endTutorial(true);
    leaveTutorialMode(m);
    // Set-up played no music for the tutorial level; the run it has become has its track.
    m.playLevelMusic();
    pc.checkArcadeTutorial();
    m.startGame();
}

void Movement::update() {
    if (!isSetup) return;
    LevelManager* m = manager.get();
    if (!m) return;
    const bool tutorialAnimating = m->isTutorialAnimating;
    // Joystick button 6 retries; asked by code, as a key name is parsed on every call.
    if (Input::getKeyDown(vk::joystickButton(6)) && !tutorialAnimating) {
        m->retry();
        return;
    }
    // Tested after the retry button, so that button still works once the game is over.
    if (m->isGameOver) return;
    PlayerCharacter* pc = characterClass.get();
    GravityObject* body = playerGravityObject.get();
    if (!pc || !body) return;

    if (isTutorialPaused) {
        // Sends a standstill every paused frame, since returning alone would leave the last
        // velocity in place.
        body->setVelocity(0.0f, 0.0f, false, false, false, false);
        return;
    }
    if (!GameManager::isMobile && desktopModes(*m)) return;
    // Only the mouse aims from the soldier's place on screen, and a mouse,
    // once seen, stays: without one nothing reads it.
    if (Input::mousePresent()) updatePlayerScreenPosition(*m, *body);

    ::UI_game* hud = m->UI_game.get();
    Joystick* moveStick = joystick.get();
    Joystick* aimStick = joystick2.get();
    PowerButton* button1 = hud ? hud->powerButton1.get() : nullptr;
    PowerButton* button2 = hud ? hud->powerButton2.get() : nullptr;
    PowerButton* button3 = hud ? hud->powerButton3.get() : nullptr;
    TutorialStep* step = hud ? hud->tutorialStepObject.get() : nullptr;
    // -1 matches no step, so the step tests below fail by themselves when no tutorial is
    // animating.
    const int tutorialStep = (tutorialAnimating && hud) ? hud->tutorialStep : -1;

    // Touch first; keys, pad and mouse take over when they are in use.
    movement_rules::Sticks sticks;
    if (moveStick) sticks.move = moveStick->Direction();
    if (aimStick) sticks.aim = aimStick->Direction();
    bool secondaryButton = button2 && button2->isPressed;
    bool vehicleButton = button3 && button3->isPressed;
    bool extraButton = button1 && button1->isPressed;
    movement_rules::PadButtons pad;

    const bool editorPad = !GameManager::isMobile && movement_rules::editorPadActive();
    // The customController flags make this stick: after the first pad input the path stays chosen
    // with the pad at rest, until the move stick is touched.
    bool controllerPath = customController || GameManager::customController ||
                          movement_rules::controllerInputSeen(editorPad);
    if (controllerPath) {
        // While a tutorial animates the pad plays it like the touch sticks
        // do; the step's pad hint says which keys do what.
        if (tutorialAnimating && step)
            if (vk::ui::Text* hint = step->gamepadText.get()) hint->gameObject().setActive(true);
        // Both flags are set further down in this block, so on mobile this fades the buttons on
        // the frame of the switch and not on later ones.
        if (GameManager::isMobile && !customController && !GameManager::customController) {
            if (hud) hud->setButtonAlpha(0.3f);
            if (aimStick) setActive(aimStick->extraImage, false);
        }
        pad = movement_rules::readPadButtons(GameManager::isAutoAim);
        // Buttons are merged, so on-screen ones keep working beside the pad, whereas the sticks
        // below are replaced outright.
        secondaryButton = secondaryButton || pad.secondary;
        vehicleButton = vehicleButton || pad.vehicle;
        extraButton = extraButton || pad.extra;
        sticks = movement_rules::readPadSticks(editorPad, alternateJoystick);
        // A centred pad aim is treated like a lifted finger: the touch age starts again from 0 and
        // the body leaves its aim.
        if (isZero(sticks.aim)) {
            if (aimStick) {
                aimStick->mouseDownTimer = 0.0f;
                aimStick->mouseDownReady = false;
            }
            body->inAim = false;
        }
        // Presents the pad's aim as a touch on the aim stick, so the aimHeld logic below serves
        // both kinds of input.
        if (aimStick) aimStick->isMouseDown = !isZero(sticks.aim);
        customController = true;
        GameManager::customController = true;
    }

    // A finger on the move stick gives control back to touch in the same frame: both sticks are
    // read again and the button fade is undone. Emptying pad drops its weapon switch and fire key;
    // touching the aim stick alone does not switch back.
    if (customController && moveStick && moveStick->isMouseDown) {
        if (aimStick) setActive(aimStick->extraImage, true);
        sticks.move = moveStick->Direction();
        sticks.aim = aimStick ? aimStick->Direction() : vk::Vec2{0.0f};
        if (hud) hud->setButtonAlpha(1.0f);
        customController = false;
        GameManager::customController = false;
        controllerPath = false;
        pad = {};
    }

    // The latch gives one weapon change per press, however many frames the button is held.
    if (pad.switchHeld) {
        if (!hasSwitchedWeapon) {
            hasSwitchedWeapon = true;
            pc->toggleWeapon();
        }
    } else {
        hasSwitchedWeapon = false;
    }

    // Direction() is already zero for a disabled stick, but pad values do not pass through it, so
    // the block is applied again here, after the input source has been settled.
    if ((moveStick && moveStick->isDisabled) || m->initDelayPending) sticks.move = {0.0f, 0.0f};
    if (isMovementPaused) sticks = {};
    if (aimStick && aimStick->isDisabled) sticks.aim = {0.0f, 0.0f};
    if (isZero(sticks.move)) runTriggered = false;
    const bool secondaryTrigger = secondaryButton && button2 && button2->isButtonEnabled;
    // With a pad, running is decided afresh each frame from how far the stick is pushed. With
    // touch the latch holds until the stick reads exactly zero.
    if (controllerPath) runTriggered = false;

    Weapon* weapon = pc->weapon.get();
    const bool meleeWeapon = weapon && weapon->weaponBulletType == Weapon::WeaponType::MELEE;
    bool meleeTap = false;
    // Taps wait in their flags while a pad or a tutorial is active. A tap on the move stick asks
    // for auto-aim; one on the aim stick is used up with any weapon but strikes only with a melee
    // one.
    if (!controllerPath && !tutorialAnimating) {
        if (moveStick && moveStick->triggerMouseUp) {
            moveStick->triggerMouseUp = false;
            pc->detectAutoAim();
        }
        if (aimStick && aimStick->triggerMouseUp) {
            aimStick->triggerMouseUp = false;
            meleeTap = meleeWeapon;
        }
    }

    movement_rules::DeadZoned dz = movement_rules::applyDeadZones(sticks, aimDeadZone, moveDeadZone, runTriggered);
    aimValue = dz.aimValue;
    gasValue = dz.gasValue;
    // Past the dead zone the touch is a drag and no longer a tap. The dragging dead zone then
    // applies until the aim is let go.
    if (dz.aimBeyondDeadZone) {
        if (aimStick) aimStick->mouseUpPending = false;
        aimDeadZone = movement_rules::kAimDeadZoneDragging;
    }
    const vk::Vec2 move = dz.sticks.move;
    const vk::Vec2 aim = dz.sticks.aim;
    moveForces_x = move.x;
    moveForces_y = move.y;
    aimForces_x = aim.x;
    aimForces_y = aim.y;

    const float runThreshold = movement_rules::runThreshold(controllerPath, editorPad, m->isArcade);
    movement_rules::Throttle t = movement_rules::throttle(gasValue, runTriggered, runThreshold, tutorialStep == 2);
    gasValue = t.gasValue;
    runTriggered = t.runTriggered;
    // While the character's movement is paused it keeps its last gas value.
    if (!pc->movementPaused) pc->characterGasValue = gasValue;

    movement_rules::FireInputs fi;
    fi.controllerPath = controllerPath;
    fi.editorPad = editorPad;
    fi.hasWeapon = weapon != nullptr;
    if (weapon) {
        fi.weaponBulletType = weapon->weaponBulletType;
        fi.weaponType = weapon->weaponType;
    }
    fi.tutorialLevel = m->isTutorial;
    fi.arcadeLevel = m->isArcade;
    fi.arcadeType = m->arcadeType;
    const float fireThreshold = movement_rules::fireThreshold(fi);

    bool fire = false;
    if (!isZero(aim)) {
        body->setAim(aim.x, aim.y, false);
        fire = aimValue >= fireThreshold;
        // hasFired latches the first shot of this aim, and clearing spriteSet makes the thumb
        // sprite refresh once below.
        if (fire) {
            if (!controllerPath) joystickAttackTriggered = true;
            if (!hasFired) {
                hasFired = true;
                spriteSet = false;
            }
        }
        // Step 4 rewards aiming without firing: below the fire threshold its progress grows, at or
        // above it the step is reset. The flag passed is false only for progress strictly between
        // 0 and 0.3.
        if (tutorialStep == 4) {
            if (fire) {
                float p = step ? step->progressPercent : 0.0f;
                if (hud) hud->resetTutorialStepProgress(2, !(p > 0.0f && p < 0.3f));
                hasFired = false;
            } else if (step) {
                ghostDone(aimStick);
                step->isIncreasing = true;
            }
        }
    }

    if (gasValue > 0.0f) movingTriggered = true;
    isMoving = false;
    // Once started, the timer keeps counting after the stick is released, until auto-aiming zeroes
    // it.
    if (movingTriggered) {
        movingTimer += vk::Time::deltaTime();
        if (pc->isAutoAiming) {
            movingTimer = 0.0f;
            movingTriggered = false;
        }
    }

    // Aiming on the spot also starts the game; the dead zone has zeroed move by then, so the body
    // is told not to move.
    if (gasValue > 0.0f || aimValue > 0.0f) {
        m->startGame();
        body->setVelocity(move.x, move.y, gasValue > 0.0f, false, false, runTriggered);
    } else {
        body->setVelocity(0.0f, 0.0f, false, false, false, false);
        if (pc->characterType == PlayerCharacter::CharacterTypes::VEHICLE)
            if (Vehicle* v = pc->vehicle.get()) v->turnWheels(0.0f, 0.75f);
    }

    fire = fire || pad.fireKey;
    // Keeps firing after the aim is eased back. With a threshold of 0.4, a push to 0.5 fires, and
    // a return to 0.3 still fires while the stick is held. In a tutorial level this holds only
    // while the tutorial animates, and not in step 4.
    if (hasFired) {
        if (!m->isTutorial)
            fire = true;
        else if (tutorialAnimating && tutorialStep != 4)
            fire = true;
    }
    const bool aimHeld = aimStick ? aimStick->isMouseDown : !isZero(aim);
    if (!aimHeld) {
        aimDeadZone = movement_rules::kAimDeadZone;
        joystickAttackTriggered = false;
    }
    // Skipped while spriteSet holds, which saves the component lookup on the frames of a held aim.
    if (!spriteSet && aimStick && hud) {
        if (vk::GameObject* th = aimStick->thumb.get())
            if (auto* img = th->getComponent<vk::ui::Image>())
                img->sprite = (hasFired && !aimStick->isDisabled) ? hud->aimActiveSprite : hud->aimDefaultSprite;
        spriteSet = true;
    }
    // Until the touch has lasted kMouseDownReadySeconds the body may not count as aimed, which
    // also holds back the shot below.
    if (aimStick && !aimStick->mouseDownReady) body->inAim = false;
    if (secondaryTrigger || fire || meleeTap) m->startGame();
    if (tutorialAnimating && joystickAttackTriggered && tutorialStep != 4) fire = true;
    // No shot while the body is still turning towards the aim. The fire key with a centred stick
    // passes, as aimValue is then 0.
    if (!body->inAim && aimValue > kAimTurning) {
        fire = false;
        meleeTap = false;
    }
    // Cleared after the latch was read above, so the frame in which the aim is released still
    // counts as firing.
    if (!aimHeld) {
        hasFired = false;
        spriteSet = false;
    }
    // Auto-aim takes over the primary attack, so the player's own is dropped here; secondary and
    // extra attacks still go through.
    if (GameManager::isAutoAim || pc->POWER_autoAim) {
        fire = false;
        meleeTap = false;
    }

    // Getting in or out of a vehicle uses up the frame's attacks. If button 3 is missing or
    // disabled, or arcade rules apply, the same press becomes an extra attack below.
    if (vehicleButton && !m->isArcadeRules() && button3 && button3->isButtonEnabled) {
        if (m->playerInVehicle) {
            if (hud) hud->checkVehicleExitTutorial();
            m->playerExitVehicle();
        } else {
            m->playerEnterVehicle(false);
        }
    } else {
        if (fire || meleeTap) pc->primaryAttack();
        if (vehicleButton || extraButton) pc->extraAttack();
        if (secondaryTrigger) {
            pc->secondaryAttack();
            if (tutorialAnimating && hud) {
                if (m->isArcade) {
                    setActive(hud->overlay, false);
                    if (step) step->gameObject().setActive(false);
                } else if (hud->isTutorialGrenadeActive && step) {
                    // Two secondary attacks complete the step: the first shows 50%, the second
                    // 100%.
                    grenadeTutorialCounter += 1.0f;
                    bool done = grenadeTutorialCounter >= 2.0f;
                    if (vk::ui::Text* txt = step->progressText.get()) txt->text = done ? "100%" : "50%";
                    if (vk::ui::Image* fill = step->progressImage.get()) fill->fillAmount = done ? 1.0f : 0.5f;
                    step->progressPercent = done ? 1.0f : 0.5f;
                }
            }
        }
    }

    if (tutorialAnimating && hud && step)
        tutorialHints(*m, *pc, *hud, *step, tutorialStep, move, fire, aimHeld, runThreshold);

    // Moves the on-screen sticks to match the pad, provided neither stick has input of its own. A
    // move.x of 0.5 puts the handle 39 units out. The tutorial flag is read from the manager again
    // because tutorialHints() may have ended the tutorial in this frame.
    if (vk::Time::timeScale() > 0.0f && !m->isTutorialAnimating && controllerPath && simulateJoysticks &&
        moveStick && aimStick && moveStick->inputVector_x == 0.0f && moveStick->inputVector_y == 0.0f &&
        aimStick->inputVector_x == 0.0f && aimStick->inputVector_y == 0.0f) {
        moveStick->animateToPoint(kSimulatedReach * move.x, kSimulatedReach * move.y, kSimulatedSeconds, false,
                                  false, false);
        aimStick->animateToPoint(kSimulatedReach * aim.x, kSimulatedReach * aim.y, kSimulatedSeconds, false, false,
                                 false);
    }
}

// Runs after the attacks, so fire is the frame's final decision. Most steps work by switching
// step.isIncreasing or by resetting the progress.
void Movement::tutorialHints(LevelManager& m, PlayerCharacter& pc, ::UI_game& hud, TutorialStep& step,
                             int tutorialStep, vk::Vec2 move, bool fire, bool aimHeld, float runThreshold) {
    Joystick* moveStick = joystick.get();
    Joystick* aimStick = joystick2.get();
    const bool moving = !isZero(move);
    const bool hasProgress = step.progressTimer > 0.0f;
    switch (tutorialStep) {
        case 1: {
            movement_rules::MoveStep s = movement_rules::moveStepAction(
                moving, runTriggered, GameManager::skipTutorial, GameManager::isAutoAim, step.isIncreasing, hasProgress);
            if (moving && runTriggered) setActive(hud.overlay, false);
            if (s.hintDone) ghostDone(moveStick);
            switch (s.action) {
                case MoveStepAction::EndTutorial: endTutorialAtOnce(m, pc); break;
                case MoveStepAction::TargetsText:
                    if (vk::ui::Text* txt = step.textBox.get()) txt->text = "DESTROY ALL TARGETS";
                    break;
                case MoveStepAction::Progress: step.isIncreasing = true; break;
                case MoveStepAction::ResetProgress: hud.resetTutorialStepProgress(1, true); break;
                case MoveStepAction::StopProgress:
                    ghostDefault(moveStick);
                    step.isIncreasing = false;
                    break;
                case MoveStepAction::None: break;
            }
            break;
        }
        case 2:
            // throttle() leaves gasValue as pushed during this step instead of raising it to 1, so
            // it can be compared here. With a threshold of 0.5, a push of 0.6 resets the step and
            // 0.3 lets it grow.
            if (moving && gasValue >= runThreshold) {
                hud.resetTutorialStepProgress(1, true);
            } else if (moving) {
                ghostDone(moveStick);
                setActive(hud.overlay, false);
                step.isIncreasing = true;
            }
            break;
        case 3:
            // Tests the latch and not fire, so easing the stick back after the first shot does not
            // interrupt the step.
            if (aimHeld && hasFired) {
                ghostDone(aimStick);
                setActive(hud.overlay, false);
                step.isIncreasing = true;
            } else if (!aimHeld && hasProgress) {
                hud.resetTutorialStepProgress(2, true);
            }
            break;
        case 4:
            // Growth is started in update(), where the fire threshold is known; this handles
            // letting go.
            if (!aimHeld && step.isIncreasing) {
                ghostDefault(aimStick);
                step.isIncreasing = false;
            }
            break;
        case 5: {
            const bool moveIdle = !moving;
            const bool aimIdle = !aimHeld;
            // Letting go of either stick loses the progress made: -1 is passed when both are idle,
            // 1 for the move stick, 2 for the aim stick. With no progress yet, each thumb simply
            // shows whether its stick is in use.
            if ((moveIdle || aimIdle) && hasProgress) {
                hud.resetTutorialStepProgress(moveIdle && aimIdle ? -1 : (moveIdle ? 1 : 2), true);
            } else {
                moveIdle ? ghostDefault(moveStick) : ghostDone(moveStick);
                aimIdle ? ghostDefault(aimStick) : ghostDone(aimStick);
            }
            // Written every frame, so progress stops as soon as the player stops firing or moving.
            step.isIncreasing = fire && moving;
            break;
        }
        default: break;
    }
}
