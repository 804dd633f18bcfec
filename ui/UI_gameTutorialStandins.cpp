// The tutorial steps past the first and the ability tutorials arrive with the
// tutorials work; until then each hint clears its flag and logs, so callers
// in the character and level code already have something to call.
#include "platform/log.h"
#include "ui/UI_game.h"

// Both arguments only reach the log. No step count or flag changes here, even when resetProgress
// is true.
void UI_game::resetTutorialStepProgress(int joystickID, bool resetProgress) {
    vk::log::debug("tutorial stand-in: wrong input on stick {} (reset {})", joystickID, resetProgress);
}

void UI_game::notifyTutorialGhostHandle() { vk::log::debug("tutorial stand-in: ghost hand alert"); }

// Like the other start hints here, this leaves the active flags alone, so a hint counts as running
// only if its flag is set elsewhere.
void UI_game::startTutorialVehicle() { vk::log::debug("tutorial stand-in: vehicle hint"); }

void UI_game::startTutorialBoost() { vk::log::debug("tutorial stand-in: boost hint"); }

// The argument is ignored: true and false both clear the flag, and clearing it twice does no harm.
void UI_game::endVehicleBoostTutorial(bool) { tutorialVehicleBoostActive = false; }

void UI_game::startTutorialBoost2() { vk::log::debug("tutorial stand-in: flamestrike hint"); }

void UI_game::startTutorialSniper() { vk::log::debug("tutorial stand-in: time vision hint"); }

void UI_game::startTutorialNuke() { vk::log::debug("tutorial stand-in: nuke hint"); }

// The second boost hint has its own flag, so ending one leaves the other as it was.
void UI_game::endVehicleBoost2Tutorial(bool) { tutorialVehicleBoost2Active = false; }

void UI_game::endSniperTutorial(bool) { tutorialSniperActive = false; }

void UI_game::endNukeTutorial(bool) { tutorialNukeActive = false; }

void UI_game::startFreezeTutorial() { vk::log::debug("tutorial stand-in: freeze hint"); }

void UI_game::endFreezeTutorial(bool) { tutorialFreezeActive = false; }

void UI_game::startVehicleExitTutorial() { vk::log::debug("tutorial stand-in: vehicle exit hint"); }

void UI_game::endVehicleExitTutorial() { tutorialVehicleExitActive = false; }

// Can be called repeatedly: the first call with the flag set clears it, and later calls do nothing
// until it is set again.
void UI_game::checkVehicleExitTutorial() {
    if (tutorialVehicleExitActive) endVehicleExitTutorial();
}

void UI_game::startTutorialJoystickAim() { vk::log::debug("tutorial stand-in: aim stick hint"); }

void UI_game::startTutorialUpgrade() { vk::log::debug("tutorial stand-in: upgrade hint"); }

// UpgradesPanel::buyUpgrade tests this flag before it raises the overlay, so clearing it here
// makes the next buy skip that branch.
void UI_game::endUpgradeTutorial(bool) { tutorialUpgradeActive = false; }

void UI_game::endArcadeTutorial() { vk::log::debug("tutorial stand-in: arcade tutorial completed"); }
