// The one-off ability tutorials: a darkened screen, a marker with a label
// beside the one button the hint waits for, and the record of each hint as
// completed. The arcade ones (flamestrike, time vision, nuke) hold the run
// until the ability is used and then start it.
#include <string>

#include "characters/Joystick.h"
#include "characters/Movement.h"
#include "characters/PlayerCharacter.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "level/LevelManager.h"
#include "platform/core/gameobject.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/tween/ui_tweens.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/FeedbackBox.h"
#include "ui/HudVisibility.h"
#include "ui/PowerButton.h"
#include "ui/TutorialAbility.h"
#include "ui/TutorialStep.h"
#include "ui/TweenCustom.h"
#include "ui/UI_game.h"
#include "ui/UpgradeBtn.h"
#include "ui/UpgradesPanel.h"

using ui::show;
using ui::toFront;

namespace {

// While `blocksRaycasts` is on, the overlay takes the touches meant for whatever lies behind it,
// so a hint that stops play turns it on and one that lets play go on turns it off. An overlay
// without a CanvasGroup is left alone.
void setBlocking(vk::GameObject* overlay, bool blocking) {
    if (!overlay) return;
    if (auto* g = overlay->getComponent<vk::ui::CanvasGroup>()) g->blocksRaycasts = blocking;
}

void setOverlayAlpha(vk::GameObject* overlay, float alpha) {
    if (!overlay) return;
    if (auto* g = overlay->getComponent<vk::ui::CanvasGroup>()) g->alpha = alpha;
}

// The scale goes back to 1 first, so a pulse that cuts into an earlier one does not grow from a
// half-enlarged size. Mind the order of the arguments: `pulseOnce(t, 1.225f, 0.2f, 0.4f)` becomes
// `Zoom(t, 0.2f, 1.225f, 0.4f)`.
void pulseOnce(vk::Transform& t, float scale, float grow, float back) {
    t.setLocalScale(vk::Vec3(1.0f));
    TweenCustom::Zoom(t, grow, scale, back);
}

// Having no level counts as over, so the end methods record no hint without a running level.
bool levelOver() {
    LevelManager* m = LevelManager::instance.get();
    return !m || m->isGameOver;
}

// The type alone is not enough: a level that is not arcade also carries an `arcadeType`, so
// `isArcade` is checked with it.
bool arcadeOfType(LevelManager::ArcadeTypes type) {
    LevelManager* m = LevelManager::instance.get();
    return m && m->isArcade && m->arcadeType == type;
}

// Takes a pointer to the member, so one helper serves each of the hint flags, and saves at once.
// Without player data nothing is set or saved.
void saveFlag(bool TutorialsData::*flag) {
    if (PlayerData* data = GameManager::playerData.get()) {
        data->TutorialsData.*flag = true;
        GameManager::Save();
    }
}

}  // namespace

// The overlay is raised before the marker is set up, and it is shown even when the marker is
// missing. Whether it blocks touches is not decided here: the setting is whatever was left last,
// so a caller that cares must set it afterwards.
void UI_game::showAbilityMarker(TutorialAbility* marker, const std::string& label) {
    vk::GameObject* o = overlay.get();
    toFront(overlay);
    if (o) {
        o->setActive(true);
        setOverlayAlpha(o, 1.0f);
    }
    if (!marker) return;
    marker->transform().setParent(&transform(), false);
    marker->init(label);
}

// Leaves the overlay's touch blocking as it was; the freeze and vehicle-exit hints, which turn it
// on, turn it off themselves.
void UI_game::hideAbilityMarker(TutorialAbility* marker) {
    if (marker) marker->gameObject().setActive(false);
    show(overlay, false);
}

// Has no active flag of its own, so a second call simply shows the marker again. `endTutorial` is
// what hides the marker and the overlay and clears `isTutorialActive`.
void UI_game::startTutorialVehicle() {
    showAbilityMarker(tutorialAbility3.get(), "ENTER OR EXIT VEHICLE");
    show(powerButton3, true);
    isTutorialActive = true;
}

void UI_game::startTutorialBoost() {
    if (tutorialVehicleBoostActive) return;
    tutorialVehicleBoostActive = true;
    showAbilityMarker(tutorialAbility2.get(), "BOOST");
    // This hint does not stop play: time and movement run on, so the darkened screen must let
    // touches through to the controls.
    setBlocking(overlay.get(), false);
    if (PowerButton* b = powerButton2.get()) {
        b->gameObject().setActive(true);
        pulseOnce(b->transform(), 1.225f, 0.2f, 0.4f);
    }
}

// Does nothing unless the hint is up, which lets other methods call it with false as a plain
// clean-up.
void UI_game::endVehicleBoostTutorial(bool completed) {
    if (!tutorialVehicleBoostActive) return;
    tutorialVehicleBoostActive = false;
    hideAbilityMarker(tutorialAbility2.get());
    LevelManager* m = LevelManager::instance.get();
    // Only a hint that was followed, in a campaign level still being played, is recorded. A
    // cancelled one stays open in the player's data.
    if (completed && !levelOver() && m && !m->isArcade) saveFlag(&TutorialsData::vehicleBoostTutorialCompleted);
}

// The shared second half of the three arcade hints, which call it after `showAbilityMarker`. That
// order matters: the marker method sets the overlay to full alpha, and this one takes it back to 0
// and fades it in. With the image at 0.6 black and the group ending at 1, the screen ends up 60
// per cent dark.
void UI_game::startArcadeTutorial() {
    for (const auto& marker : {tutorialAbility1, tutorialAbility2, tutorialAbility3}) {
        if (TutorialAbility* t = marker.get()) {
            t->transform().setParent(&transform(), false);
            t->transform().setAsLastSibling();
        }
    }
    if (vk::GameObject* o = overlay.get()) {
        if (auto* img = o->getComponent<vk::ui::Image>()) img->color = {0.0f, 0.0f, 0.0f, 0.6f};
        setOverlayAlpha(o, 0.0f);
        if (auto* g = o->getComponent<vk::ui::CanvasGroup>()) vk::tween::alpha(*g, 1.0f, 0.3f);
        o->setActive(true);
        setBlocking(o, false);
    }
    // The marker and its button stay in front of the darkened screen.
    toFront(tutorialAbility2);
    toFront(powerButton2);
    // These two flags hold the run. Both are released in `endArcadeAbilityTutorial`, so each
    // arcade hint has to end through it.
    if (LevelManager* m = LevelManager::instance.get()) m->isTutorialAnimating = true;
    if (Movement* mv = playerMovement()) mv->isMovementPaused = true;
    show(joystick, false);
    show(joystick2, false);
    if (PowerButton* b = powerButton2.get()) {
        b->gameObject().setActive(true);
        b->enable();
        pulseOnce(b->transform(), 1.225f, 0.2f, 0.4f);
    }
}

// The way out of all three arcade hints, whether followed or cancelled. The controls come back in
// both cases, but only a followed hint starts the run.
void UI_game::endArcadeAbilityTutorial(bool completed) {
    isNotifyingSecondary = false;
    LevelManager* m = LevelManager::instance.get();
    if (m)
        if (PlayerCharacter* pc = m->playerCharacterClass.get()) pc->boostTutorialPending = false;
    Movement* mv = playerMovement();
    if (mv) mv->isMovementPaused = false;
    show(joystick, true);
    // With auto-aim on there is no aiming stick to give back.
    if (!GameManager::isAutoAim) show(joystick2, true);
    show(powerButton1, true);
    show(powerButton2, true);
    show(overlay, false);
    // Without a level the HUD has still been restored; only the steps on the level itself are
    // skipped.
    if (!m) return;
    // The hint is over: nothing of it may keep holding the controls. The
    // animating flag would keep the pad and keys on the tutorial's path and
    // the ability's use would take the input away until a tutorial step
    // that never comes in an arcade run.
    m->isTutorialAnimating = false;
    // Input is marked as set up only once it has a character to drive.
    if (mv && !mv->isSetup && mv->characterClass.get()) mv->isSetup = true;
    // A run ended (or left) during the hint does not start behind the result screen.
    if (completed && !m->isGameOver) m->startArcade();
    // Cleared after `startArcade`, which therefore still runs with the flag as the hint left it. A
    // cancelled hint clears it too.
    m->isTutorial = false;
}

// The tank run's hint. Button 1 is hidden so that it cannot be used instead of button 2;
// `endArcadeAbilityTutorial` shows it again.
void UI_game::startTutorialBoost2() {
    if (tutorialVehicleBoost2Active) return;
    tutorialVehicleBoost2Active = true;
    showAbilityMarker(tutorialAbility2.get(), "ACTIVATE FLAMESTRIKE");
    show(powerButton1, false);
    startArcadeTutorial();
}

void UI_game::endVehicleBoost2Tutorial(bool completed) {
    if (!tutorialVehicleBoost2Active) return;
    // Cleared before the rest, so a call that comes back here while the run is being started
    // returns at the first line.
    tutorialVehicleBoost2Active = false;
    hideAbilityMarker(tutorialAbility2.get());
    // The type check keeps the record to the tank run. Controls are restored below whether or not
    // anything was recorded.
    if (completed && !levelOver() && arcadeOfType(LevelManager::ArcadeTypes::TANK))
        saveFlag(&TutorialsData::vehicleBoost2TutorialCompleted);
    endArcadeAbilityTutorial(completed);
}

void UI_game::startTutorialSniper() {
    const PlayerData* data = GameManager::playerData.get();
    // Unlike the other two arcade hints, this one also looks at the record and stays away once
    // completed. In that case nothing is held, and nothing is started from here either. Missing
    // player data does not prevent the hint.
    if (tutorialSniperActive || (data && data->TutorialsData.sniperTutorialCompleted)) return;
    tutorialSniperActive = true;
    showAbilityMarker(tutorialAbility2.get(), "ACTIVATE TIME VISION");
    show(powerButton3, false);
    startArcadeTutorial();
}

void UI_game::endSniperTutorial(bool completed) {
    if (!tutorialSniperActive) return;
    tutorialSniperActive = false;
    hideAbilityMarker(tutorialAbility2.get());
    if (completed && !levelOver() && arcadeOfType(LevelManager::ArcadeTypes::SNIPER))
        saveFlag(&TutorialsData::sniperTutorialCompleted);
    endArcadeAbilityTutorial(completed);
}

// Hides buttons 1 and 3, leaving the nuke button alone. Of those two, `endArcadeAbilityTutorial`
// shows only button 1 again.
void UI_game::startTutorialNuke() {
    if (tutorialNukeActive) return;
    tutorialNukeActive = true;
    showAbilityMarker(tutorialAbility2.get(), "FIRE NUKE");
    show(powerButton3, false);
    show(powerButton1, false);
    startArcadeTutorial();
}

void UI_game::endNukeTutorial(bool completed) {
    if (!tutorialNukeActive) return;
    tutorialNukeActive = false;
    hideAbilityMarker(tutorialAbility2.get());
    if (completed && !levelOver() && arcadeOfType(LevelManager::ArcadeTypes::RIFLE))
        saveFlag(&TutorialsData::nukeTutorialCompleted);
    endArcadeAbilityTutorial(completed);
}

void UI_game::startFreezeTutorial() {
    const PlayerData* data = GameManager::playerData.get();
    if (tutorialFreezeActive || (data && data->TutorialsData.freezeTutorialCompleted)) return;
    tutorialFreezeActive = true;
    showAbilityMarker(tutorialAbility1.get(), "FREEZE ENEMIES");
    show(feedbackText, false);
    // Unlike the boost hint, this one stops the player: touches behind the overlay are blocked and
    // movement is paused below. `endFreezeTutorial` has to undo both.
    setBlocking(overlay.get(), true);
    if (PowerButton* b = powerButton1.get()) {
        b->gameObject().setActive(true);
        pulseOnce(b->transform(), 1.225f, 0.2f, 0.4f);
    }
    if (LevelManager* m = LevelManager::instance.get()) m->pauseMovement(true);
}

// The argument is ignored: however the hint ends, it is recorded and does not come back.
void UI_game::endFreezeTutorial(bool /*completed*/) {
    if (!tutorialFreezeActive) return;
    tutorialFreezeActive = false;
    hideAbilityMarker(tutorialAbility1.get());
    setBlocking(overlay.get(), false);
    saveFlag(&TutorialsData::freezeTutorialCompleted);
    if (LevelManager* m = LevelManager::instance.get()) m->pauseMovement(false);
}

void UI_game::startVehicleExitTutorial() {
    if (tutorialVehicleExitActive) return;
    tutorialVehicleExitActive = true;
    showAbilityMarker(tutorialAbility3.get(), "VECHICLE EXPLODING");
    show(feedbackText, false);
    endVehicleBoostTutorial(false);
    setBlocking(overlay.get(), true);
    // Stops scaled time until the player reacts. `endVehicleExitTutorial` is the counterpart that
    // sets it running again.
    vk::Time::setTimeScale(0.0f);
}

void UI_game::endVehicleExitTutorial() {
    // This guard matters beyond saving work: without it, a call with no hint up would force the
    // time scale to 1 and undo a slow-down set elsewhere.
    if (!tutorialVehicleExitActive) return;
    tutorialVehicleExitActive = false;
    hideAbilityMarker(tutorialAbility3.get());
    setBlocking(overlay.get(), false);
    vk::Time::setTimeScale(1.0f);
    show(feedbackText, true);
    if (!levelOver()) saveFlag(&TutorialsData::vehicleExitTutorialCompleted);
}

void UI_game::checkVehicleExitTutorial() {
    if (tutorialVehicleExitActive) endVehicleExitTutorial();
}

void UI_game::startTutorialJoystickAim() {
    if (isTutorialJoystickAimActive) return;
    isTutorialJoystickAimActive = true;
    // The order of the three calls to the front decides the layering: overlay, then the hint, then
    // the aiming stick on top where it can be dragged. `endTutorial` takes the hint down and
    // clears its flag.
    toFront(overlay);
    if (vk::GameObject* o = overlay.get()) {
        o->setActive(true);
        setOverlayAlpha(o, 1.0f);
        setBlocking(o, false);
    }
    show(tutorialJoystickAim, true);
    toFront(tutorialJoystickAim);
    toFront(joystick2);
    show(feedbackText, false);
    endVehicleBoostTutorial(false);
    isTutorialActive = true;
    isTutorialReady = false;
}

void UI_game::startTutorialUpgrade() {
    if (tutorialUpgradeActive) return;
    // The hint holds the result screen until an upgrade is bought; a player
    // who cannot pay for the one it points at would be held there for good.
    UpgradesPanel* panel = upgradesPanel.get();
    const PlayerData* data = GameManager::playerData.get();
    // With a cost of 50 and 30 coins the hint is dropped, the panel's dimming removed and movement
    // released. With exactly 50 coins it goes ahead. If the panel or the player data is missing,
    // the check is passed over.
    if (panel && data && data->profileData.numCoins < panel->itemCost) {
        if (panel->overlay.get()) show(panel->overlay, false);
        if (LevelManager* m = LevelManager::instance.get()) m->pauseMovement(false);
        return;
    }
    tutorialUpgradeActive = true;
    show(tutorialUpgrade, true);
    toFront(tutorialUpgrade);
    // Two overlays are involved: the HUD's own is put away, and the one belonging to the upgrades
    // panel is faded in instead.
    show(overlay, false);
    if (UpgradesPanel* u = upgradesPanel.get()) {
        if (vk::GameObject* o = u->overlay.get()) {
            o->setActive(true);
            if (auto* g = o->getComponent<vk::ui::CanvasGroup>()) {
                g->alpha = 0.0f;
                vk::tween::alpha(*g, 1.0f, 0.3f);
            }
        }
    }
    // Must be set before the call, since `notifyUpgradeButton` returns at once without it.
    isNotifyingUpgrade = true;
    notifyUpgradeButton();
    if (Movement* mv = playerMovement()) mv->isMovementPaused = true;
}

// Pulses the button and books its own next call. One pulse lasts 0.15 + 0.3 = 0.45, so it is over
// before the next begins at 1.0. Any early return ends the chain, as no further call is booked.
void UI_game::notifyUpgradeButton() {
    UpgradesPanel* u = upgradesPanel.get();
    UpgradeBtn* btn = u ? u->upgradeBtn.get() : nullptr;
    if (!isNotifyingUpgrade || !btn || !gameObject().activeInHierarchy()) return;
    pulseOnce(btn->transform(), 1.15f, 0.15f, 0.3f);
    vk::Ref<UI_game> self = this;
    upgradePulseDelay = vk::after(*this, 1.0f, [self] {
        if (UI_game* hud = self.get()) hud->notifyUpgradeButton();
    });
}

void UI_game::endUpgradeTutorial(bool /*completed*/) {
    if (!tutorialUpgradeActive) return;
    tutorialUpgradeActive = false;
    isNotifyingUpgrade = false;
    // Stops the booked repeat. Should one still arrive, the flag cleared above makes it do
    // nothing.
    upgradePulseDelay.pause();
    show(tutorialUpgrade, false);
    if (UpgradesPanel* u = upgradesPanel.get()) {
        // The pulse may have been cut off half-way, which would leave the button enlarged.
        if (UpgradeBtn* btn = u->upgradeBtn.get()) btn->transform().setLocalScale(vk::Vec3(1.0f));
        // The dimming was for the hint: the retry and menu buttons are in play again.
        show(u->overlay, false);
    }
    if (Movement* mv = playerMovement()) mv->isMovementPaused = false;
    if (LevelManager* m = LevelManager::instance.get()) m->pauseMovement(false);
}

// Shows the closing message in the step box. It records nothing itself. The animating flag is
// cleared before the box is checked, so the level is released even when there is no box.
void UI_game::endArcadeTutorial() {
    TutorialStep* step = tutorialStepObject.get();
    LevelManager* m = LevelManager::instance.get();
    if (m) m->isTutorialAnimating = false;
    if (!step) return;
    step->manager = LevelManager::instance;
    step->gameObject().setActive(true);
    if (vk::ui::Text* t = step->textBox.get()) t->text = "TUTORIAL COMPLETED!";
    // The arcade ability step hides this area, so it has to be shown again before the full bar can
    // be seen.
    show(step->progressArea, true);
    step->updateProgress(1.0f);
    if (vk::GameObject* o = overlay.get()) {
        setOverlayAlpha(o, 0.0f);
        o->transform().setAsLastSibling();
    }
    step->tutorialStepCompleted(true);
}
