// The basic tutorial of a tutorial level: numbered steps in the step box,
// the sticks' hint hands, the wrong-input alerts and the pulsing of the
// objects a step points at.
#include <string>

#include "audio/AudioManager.h"
#include "characters/Joystick.h"
#include "characters/Movement.h"
#include "characters/Player.h"
#include "characters/PlayerCharacter.h"
#include "combat/Weapon.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "level/GameArea.h"
#include "level/LevelManager.h"
#include "planets/GravityObject.h"
#include "platform/core/gameobject.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/physics/rigidbody.h"
#include "platform/services/analytics.h"
#include "platform/tween/ui_tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/AmmoPanel.h"
#include "ui/DifficultyPanel.h"
#include "ui/HpPanel.h"
#include "ui/HudVisibility.h"
#include "ui/PowerButton.h"
#include "ui/ScorePanel.h"
#include "ui/TutorialAbility.h"
#include "ui/TutorialStep.h"
#include "ui/TweenCustom.h"
#include "ui/UI_game.h"

using ui::show;
using ui::toFront;

namespace {

// The haptic of a failed step; the device service ignores the type.
constexpr int kHapticFailure = 2;

// `triggerNextTutorial` has a parameter with the same name that hides this function, hence the
// leading `::` at the calls.
void playSound(AudioManager::SoundFiles s) {
    if (AudioManager* audio = AudioManager::instance.get()) audio->playSound(s, 1.0f, -1);
}

// Passing false for `alerted` does not bring the normal sprite back; it leaves the current one.
// Going back to the default is the work of `resetTutorialAlert`.
void setGhost(Joystick* stick, bool alerted, bool visible) {
    if (!stick) return;
    if (alerted)
        if (vk::ui::Image* ghost = stick->ghostHandleImage.get()) ghost->sprite = stick->ghostHandleSpriteAlerted;
    if (vk::ui::RectTransform* g = stick->ghostHandle.get()) g->gameObject().setActive(visible);
}

// Only sets the colour, black at the given alpha. It does not activate the overlay.
void showOverlayText(vk::GameObject* overlay, float alpha) {
    if (!overlay) return;
    if (auto* img = overlay->getComponent<vk::ui::Image>()) img->color = {0.0f, 0.0f, 0.0f, alpha};
}

// The step that asks for the ability: the soldier stands back at his start
// so that the ability's targets are where the step expects them.
void resetPlayerPose(LevelManager& m) {
    PlayerCharacter* pc = m.playerCharacterClass.get();
    GravityObject* body = pc ? pc->gravityObject.get() : nullptr;
    if (!body) return;
    body->transform().setLocalPosition(vk::Vec3(0.0f));
    body->transform().setLocalRotation(vk::math::kIdentity);
    if (vk::Transform* ball = body->physicsTransform.get()) {
        ball->setLocalPosition(vk::Vec3(0.0f));
        ball->setLocalRotation(vk::math::kIdentity);
    }
    // Position alone is not enough: a body still moving would drift away from the pose just set.
    if (vk::Rigidbody* rb = body->rb.get()) {
        rb->setVelocity(vk::Vec3(0.0f));
        rb->setAngularVelocity(vk::Vec3(0.0f));
    }
    for (const vk::Ref<vk::Transform>& t : {body->rotationTransform, body->aimRotationTransform})
        if (vk::Transform* r = t.get()) r->setLocalRotation(vk::math::kIdentity);
}

}  // namespace

// Prefers the HUD's own `manager` over the global level, and the player's movement over the
// character's. Each link may be missing early in a level, so callers must expect null.
Movement* UI_game::playerMovement() const {
    LevelManager* m = manager.get();
    if (!m) m = LevelManager::instance.get();
    if (!m) return nullptr;
    if (Player* p = m->playerClass.get())
        if (Movement* mv = p->movement.get()) return mv;
    PlayerCharacter* pc = m->playerCharacterClass.get();
    return pc ? pc->movement.get() : nullptr;
}

void UI_game::setupTutorial() { setupTutorial(levelFacts()); }

// Strips the HUD down and arms the first step without showing it: `tutorialStep` goes to 0 and
// `tutorialPending` to true. Each step then brings back the controls it needs, and the final
// `endTutorial` restores the rest.
void UI_game::setupTutorial(const LevelFacts& level) {
    TutorialStep* step = tutorialStepObject.get();
    if (step) {
        show(step->gamepadText, !vk::Input::getJoystickNames().empty());
        step->manager = LevelManager::instance;
    }

    show(highscoresSmallBtn, false);
    show(closeBtn, false);
    show(retrySmallBtn, false);
    show(ammoPanel, false);
    show(hpPanel, false);
    show(hpPanelArcade, false);
    show(scorePanel, false);
    show(powerButton1, false);
    show(powerButton2, false);
    show(powerButton3, false);
    show(joystick, false);
    show(joystick2, false);
    // The aiming stick and button 2 are disabled as well as hidden. Step 2 enables the stick and
    // step 5 the button.
    if (Joystick* aim = joystick2.get()) aim->isDisabled = true;
    if (PowerButton* b = powerButton2.get()) b->disable();

    // The set-up can run more than once on the same HUD. A second listener would make one tap
    // advance two steps.
    if (step && !nextButtonWired) {
        if (vk::ui::Button* next = step->nextBtn.get()) {
            nextButtonWired = true;
            vk::Ref<UI_game> self = this;
            next->onClick.add([self] {
                if (UI_game* hud = self.get()) hud->triggerNextTutorial(true);
            });
        }
    }

    tutorialStep = 0;
    tutorialTimer = 0.0f;
    tutorialPending = true;
    if (level.arcadeRules) {
        // The second group of objects belongs to the ability step; step 5 swaps it in for the
        // first.
        if (LevelManager* m = LevelManager::instance.get())
            if (GameArea* area = m->gameArea.get())
                if (vk::Transform* second = area->tutorialObjects2.get()) second->gameObject().setActive(false);
        show(difficultyPanel, false);
    }
    showOverlayText(overlay.get(), 0.4f);
}

// Shows the step held in `tutorialStep`, then moves the number on. Everything up to the switch
// clears away the step before: hint animations, progress, alert sprites and the pulse list.
void UI_game::triggerNextTutorial(bool playSound) {
    if (playSound) ::playSound(AudioManager::SoundFiles::TAP);
    LevelManager* m = LevelManager::instance.get();
    // Forgets the last failure, so the first mistake of the new step is not taken for a repeat of
    // one in the previous step.
    lastResetProgress = -1.0f;
    isTutorialActive = true;
    toFront(overlay);
    if (vk::GameObject* o = overlay.get()) {
        o->setActive(true);
        if (auto* g = o->getComponent<vk::ui::CanvasGroup>()) {
            // Touches pass through the overlay by default; only step 5 turns blocking on again,
            // further down.
            g->blocksRaycasts = false;
            vk::tween::alpha(*g, 1.0f, 0.3f);
        }
    }
    TutorialStep* step = tutorialStepObject.get();
    if (step) step->transform().setAsLastSibling();
    for (Joystick* stick : {joystick.get(), joystick2.get()})
        if (stick) stick->endAnimation();
    if (Movement* mv = playerMovement()) mv->isTutorialPaused = false;
    if (step) {
        step->progressTimer = 0.0f;
        step->isIncreasing = false;
        step->gameObject().setActive(true);
        step->updateProgress();
    }
    resetTutorialAlert(true);
    // Emptied before the switch, because each step adds its own objects and the earlier ones must
    // stop pulsing.
    tutorialGameObjects.clear();

    // Numbers 1, 3 and 4 have no step of their own. Each call leaves the number one higher, so the
    // steps shown are 0, 2, 5, 6: after step 0 the stored 1 becomes 2, and after step 2 the stored
    // 3 becomes 5. With auto-aim the firing step is left out, giving 0, 5, 6. The order of these
    // lines matters, since 1 must become 2 before the auto-aim check can turn it into 5.
    if (tutorialStep == 1) tutorialStep = 2;
    if (tutorialStep == 2 && GameManager::isAutoAim) tutorialStep = 5;
    if (tutorialStep == 3) tutorialStep = 5;
    // Uses the number after the jumps, so the names sent are "TUT_2" and "TUT_5". Steps 0 and 6
    // send nothing here.
    if (tutorialStep >= 1 && tutorialStep <= 5)
        vk::analytics().progression(vk::Progression::Complete, "TUT_" + std::to_string(tutorialStep));

    Joystick* move = joystick.get();
    Joystick* aim = joystick2.get();
    switch (tutorialStep) {
        case 0:
            if (step) step->init("DRAG JOYSTICK TO MOVE", 4.0f);
            vk::log::debug("tutorial: frame-rate sampling (limit -1, target 57.5) waits for the options work");
            if (move) {
                move->gameObject().setActive(true);
                move->isDisabled = false;
                move->transform().setAsLastSibling();
                move->animateToPoint(-84.0f, 0.0f, 0.75f, false, true, true);
                tutorialGameObjects.emplace_back(&move->gameObject());
            }
            pulseTutorialObjects();
            // When the tutorial is being skipped, one text covers both sticks and the progress bar
            // is hidden.
            if (GameManager::skipTutorial) {
                if (step) {
                    if (vk::ui::Text* t = step->textBox.get()) t->text = "DRAG JOYSTICKS TO MOVE & FIRE";
                    show(step->progressArea, false);
                }
                show(joystick2, true);
            }
            break;
        case 2:
            if (step) step->init("DRAG + HOLD TO FIRE", 4.0f);
            if (move) move->endAnimation();
            if (aim) {
                aim->gameObject().setActive(true);
                aim->transform().setAsLastSibling();
            }
            // Only the stick being taught stays enabled. `resetTutorialStepProgress` relies on
            // this to tell which hint hand to alert.
            if (move) move->isDisabled = true;
            if (aim) {
                aim->isDisabled = false;
                show(aim->extraImage, true);
                tutorialGameObjects.emplace_back(&aim->gameObject());
            }
            pulseTutorialObjects();
            if (aim) aim->animateToPoint(-84.0f, 0.0f, 0.75f, false, true, true);
            break;
        // The ability step. The overlay now blocks touches and both sticks are disabled, so the
        // player is left with what is raised in front of it below. In an arcade level the text and
        // pose depend on the type; otherwise it is the grenade step.
        case 5: {
            if (vk::GameObject* o = overlay.get())
                if (auto* g = o->getComponent<vk::ui::CanvasGroup>()) g->blocksRaycasts = true;
            vk::log::debug("tutorial: frame-rate sampling ends (the options work keeps the result)");
            for (Joystick* stick : {move, aim}) {
                if (!stick) continue;
                stick->isDisabled = true;
                stick->endAnimation();
            }
            std::string text = "Throw 2 grenades";
            if (m && m->isArcade) {
                if (GameArea* area = m->gameArea.get()) {
                    if (vk::Transform* first = area->tutorialObjects1.get()) first->gameObject().setActive(false);
                    if (vk::Transform* second = area->tutorialObjects2.get()) second->gameObject().setActive(true);
                }
                // Has to come before the switch, which sets angles that this reset would wipe out.
                resetPlayerPose(*m);
                PlayerCharacter* pc = m->playerCharacterClass.get();
                GravityObject* body = pc ? pc->gravityObject.get() : nullptr;
                switch (m->arcadeType) {
                    case LevelManager::ArcadeTypes::TANK:
                        if (body) {
                            // The tank case turns everything the same way: body, weapon and
                            // `lookAngle` go to 90, while the aim stays at 0 relative to the body.
                            // The stored angles and the transforms are set together so that they
                            // agree.
                            if (vk::Transform* r = body->rotationTransform.get()) r->setLocalEulerAngles({0.0f, 90.0f, 0.0f});
                            if (Weapon* w = pc ? pc->weapon.get() : nullptr)
                                w->transform().setLocalEulerAngles({0.0f, 90.0f, 0.0f});
                            body->lookAngle = 90.0f;
                            body->aimAngle = 0.0f;
                            body->forceRotation(90.0f, false);
                            if (vk::Transform* a = body->aimRotationTransform.get())
                                a->setLocalRotation(vk::math::kIdentity);
                        }
                        text = "Flamestrike for combos";
                        break;
                    case LevelManager::ArcadeTypes::RIFLE:
                        if (body) body->aimAngle = 90.0f;
                        text = "FIRE THE NUKE!";
                        break;
                    case LevelManager::ArcadeTypes::SNIPER: text = "SLOW DOWN TIME"; break;
                }
                show(powerButton2, true);
                // The label is left empty because the step box already carries the text.
                if (TutorialAbility* marker = tutorialAbility2.get()) marker->init("");
                if (step) {
                    if (vk::ui::Text* t = step->progressText.get()) t->text.clear();
                    show(step->progressArea, false);
                }
            } else {
                isTutorialGrenadeActive = true;
            }
            if (step) {
                step->init(text, 4.0f);
                if (m && m->isArcade) show(step->progressArea, false);
                // The ability completes this step, not the clock.
                step->stepReady = false;
            }
            if (TutorialAbility* marker = tutorialAbility2.get()) {
                marker->transform().setParent(&transform(), false);
                marker->gameObject().setActive(true);
            }
            // Each call raises its object above the one before, so the button ends up on top, then
            // the marker, then the box, all in front of the blocking overlay.
            if (step) step->transform().setAsLastSibling();
            toFront(tutorialAbility2);
            toFront(powerButton2);
            if (PowerButton* b = powerButton2.get()) {
                b->gameObject().setActive(true);
                b->enable();
                tutorialGameObjects.emplace_back(&b->gameObject());
            }
            pulseTutorialObjects();
            break;
        }
        // `endTutorial` hides the overlay and the step box that were switched on above. The number
        // then becomes 7, for which the switch has no case.
        case 6: endTutorial(true); break;
        default: break;
    }
    show(joystick1Arrow, false);
    show(joystick2Arrow, false);
    // Done for every step, so after step 0 the stored number is 1 and the jumps at the top sort it
    // out on the next call.
    tutorialStep += 1;
}

// Call it after filling the list. Clearing `tutorialNotifyCD` lets the first pulse start at once
// instead of waiting out the previous step's pause.
void UI_game::pulseTutorialObjects() {
    isAnimatingGameObject = true;
    tutorialNotifyCD = false;
    animateTutorialGameObject(true);
}

void UI_game::animateTutorialGameObject(bool repeat) {
    LevelManager* m = LevelManager::instance.get();
    // Besides the HUD's own flags, the level's `isTutorialAnimating` must be on; when the level
    // clears it, the pulsing stops whatever is on the list.
    if (tutorialGameObjects.empty() || tutorialNotifyCD || !isAnimatingGameObject || !m || !m->isTutorialAnimating)
        return;
    // A repeating pulse closes the gate behind it: further calls do nothing until
    // `tutorialNotifyCD` is cleared. A single pulse leaves the gate open.
    if (repeat) {
        tutorialNotifyCD = true;
        tutorialNotifyTimer = 0.0f;
    }
    for (const vk::Ref<vk::GameObject>& ref : tutorialGameObjects) {
        vk::GameObject* obj = ref.get();
        // Listed objects are held by reference and may be gone by now; the others still pulse.
        if (!obj) continue;
        vk::Transform& t = obj->transform();
        t.setLocalScale(vk::Vec3(1.0f));
        // A repeating pulse takes 0.275 each way and grows an ability button to 1.525, anything
        // else to 1.275. A single one grows to 1.225 in 0.2 and returns in 0.4.
        if (repeat)
            TweenCustom::Zoom(t, 0.275f, obj->getComponent<PowerButton>() ? 1.525f : 1.275f, 0.275f);
        else
            TweenCustom::Zoom(t, 0.2f, 1.225f, 0.4f);
    }
}

// Answers a wrong input during a step. The stick's number is ignored: which hand to alert follows
// from which sticks are enabled.
void UI_game::resetTutorialStepProgress(int /*joystickID*/, bool resetProgress) {
    TutorialStep* step = tutorialStepObject.get();
    // The same mistake is reported once per progress value. If a failure was noted at 0.4, another
    // call at 0.4 returns here, while one at 0.5 alerts again.
    if (!step || step->progressPercent == lastResetProgress) return;
    // While a failure is pending, further ones still alert the hands but do not vibrate or sound
    // again.
    if (!isTutorialFailPending) {
        if (LevelManager* m = LevelManager::instance.get()) m->vibrate(300, kHapticFailure);
        ::playSound(AudioManager::SoundFiles::ALERT2);
        isTutorialFailPending = true;
        tutorialFailTimer = 0.0f;
    }
    Joystick* move = joystick.get();
    Joystick* aim = joystick2.get();
    const bool moveOn = move && !move->isDisabled;
    const bool aimOn = aim && !aim->isDisabled;
    // Equal means both sticks are on or both are off, and then both hands are alerted. With only
    // the aiming stick on, its hand is alerted and the moving hand is shown with its sprite
    // unchanged. With only the moving stick on, the aiming hand is hidden.
    if (moveOn == aimOn) {
        setGhost(move, true, true);
        setGhost(aim, true, true);
    } else if (aimOn) {
        setGhost(aim, true, true);
        setGhost(move, false, true);
    } else {
        setGhost(move, true, true);
        setGhost(aim, false, false);
    }
    isTutorialFailColorPending = true;
    tutorialFailColorTimer = 0.0f;
    if (resetProgress) {
        // Started over: the bar stays empty until the player does it right again.
        step->progressTimer = 0.0f;
        step->isIncreasing = false;
        step->updateProgress();
    }
    // Read after a possible reset, so the next call is compared with the progress the player now
    // has, not with the one that was lost.
    lastResetProgress = step->progressPercent;
}

// The gentler alert: both hands change, without sound, vibration or loss of progress.
void UI_game::notifyTutorialGhostHandle() {
    setGhost(joystick.get(), true, true);
    setGhost(joystick2.get(), true, true);
    isTutorialFailColorPending = true;
    tutorialFailColorTimer = 0.0f;
}

// Without `forceDefault` only a hand that shows the alert sprite is changed, so any other sprite
// it may have is kept. A new step forces the default on both.
void UI_game::resetTutorialAlert(bool forceDefault) {
    for (Joystick* stick : {joystick.get(), joystick2.get()}) {
        if (!stick) continue;
        vk::ui::Image* ghost = stick->ghostHandleImage.get();
        if (ghost && (forceDefault || ghost->sprite == stick->ghostHandleSpriteAlerted))
            ghost->sprite = stick->ghostHandleSpriteDefault;
    }
}

void UI_game::endTutorial(bool finalTutorial) { endTutorial(finalTutorial, levelFacts()); }

// Works in two stages. Any call takes down the hints; only a final one records the tutorial and
// hands the full HUD to the game. The level's facts are read before the body runs, so changes made
// to the level by the cancelled hints do not alter the choices below.
void UI_game::endTutorial(bool finalTutorial, const LevelFacts& level) {
    show(overlay, false);
    show(tutorialJoystickAim, false);
    isTutorialJoystickAimActive = false;
    show(tutorialAbility1, false);
    show(tutorialAbility2, false);
    show(tutorialAbility3, false);
    // Passing false cancels without recording. Each of these returns at once if its hint is not
    // up, so the whole list can be run every time.
    endVehicleBoostTutorial(false);
    endVehicleBoost2Tutorial(false);
    endSniperTutorial(false);
    endNukeTutorial(false);
    endUpgradeTutorial(false);
    isNotifyingVehicle = false;
    isNotifyingSecondary = false;
    show(joystick1Arrow, false);
    show(joystick2Arrow, false);
    isTutorialActive = false;
    // A step still waiting to be shown must not come up over the game.
    tutorialPending = false;
    if (!finalTutorial) return;

    if (auto& data = GameManager::playerData) {
        auto& t = data->TutorialsData;
        t.basicTutorialCompleted = true;
        // The arcade tutorial has already taught the ability in step 5, so the matching hint
        // counts as completed: a tank level sets `vehicleBoost2TutorialCompleted`, for example. A
        // skipped tutorial taught nothing, and its ability hint stays open.
        if (level.arcadeRules && !GameManager::skipTutorial) {
            switch (level.arcadeType) {
                case LevelManager::ArcadeTypes::TANK: t.vehicleBoost2TutorialCompleted = true; break;
                case LevelManager::ArcadeTypes::RIFLE: t.nukeTutorialCompleted = true; break;
                case LevelManager::ArcadeTypes::SNIPER: t.sniperTutorialCompleted = true; break;
            }
        }
        // One save covers the basic flag and the ability flag together.
        GameManager::Save();
    }
    vk::analytics().progression(vk::Progression::Complete, "TUTORIAL");
    if (Joystick* move = joystick.get()) {
        // Reset before it is enabled, so the stick does not enter the game with the state the last
        // step left in it.
        move->reset();
        move->isDisabled = false;
        move->gameObject().setActive(true);
    }
    // With auto-aim the aiming stick stays away, and button 2 keeps the state that step 5 gave it.
    if (!GameManager::isAutoAim) {
        if (Joystick* aim = joystick2.get()) {
            aim->reset();
            aim->isDisabled = false;
            aim->gameObject().setActive(true);
        }
        if (PowerButton* b = powerButton2.get()) b->enable();
    }
    show(tutorialStepObject, false);
    show(closeBtn, true);
    show(retrySmallBtn, true);
    // The set-up hid the ability buttons and the score panels; the game that
    // follows is played with them, as in a level without a tutorial.
    show(powerButton1, true);
    show(powerButton2, true);
    if (level.arcadeRules) {
        show(hpPanelArcade, true);
        show(hpPanel, false);
        // Arcade rules also apply to arcade campaign levels. There `arcadeLevel` is false, so the
        // numeric hit points and the difficulty panel appear but the score and highscore button
        // stay hidden.
        show(scorePanel, level.arcadeLevel);
        show(highscoresSmallBtn, level.arcadeLevel);
        show(difficultyPanel, true);
    } else {
        show(ammoPanel, true);
        show(hpPanel, true);
        show(hpPanelArcade, false);
        vk::log::debug("tutorial: the level message is shown by the campaign work");
    }
    // An alert may have left the hint hands visible, and nothing in the game that follows would
    // need them.
    for (Joystick* stick : {joystick.get(), joystick2.get()}) {
        if (!stick) continue;
        if (vk::ui::RectTransform* ghost = stick->ghostHandle.get()) ghost->gameObject().setActive(false);
    }
    // The level is told last, when the HUD and the saved flags are already in their final state.
    if (LevelManager* m = LevelManager::instance.get()) m->endTutorial();
}
