/*
 * Drives the in-game HUD through a level: its set-up, tutorial timing, button prompts and the
 * result screen. initGame puts the widgets in their starting state and can run again on the same
 * HUD for a retry; initGameOver picks and fades in the result screen and hides the controls.
 * update times the delays that a raised pending flag starts. The prompts are loops that pulse a
 * button and schedule themselves again while their flag holds; the three power button loops store
 * the scheduled call in one shared field, callDelay.
 */
#include "ui/UI_game.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <fmt/format.h>

#include "characters/Joystick.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "level/LevelManager.h"
#include "platform/core/gameobject.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/tween/tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/AmmoPanel.h"
#include "ui/CrateSpawningBar.h"
#include "ui/DefeatScreen.h"
#include "ui/DifficultyPanel.h"
#include "ui/FeedbackBox.h"
#include "ui/HpPanel.h"
#include "ui/HudVisibility.h"
#include "ui/PowerButton.h"
#include "ui/ScorePanel.h"
#include "ui/TutorialAbility.h"
#include "ui/TutorialStep.h"
#include "ui/TweenCustom.h"
#include "ui/UpgradesPanel.h"
#include "ui/VictoryScreen.h"

using ui::show;
using ui::toFront;

// Copies what set-up and game over need from the running level, so each works on one fixed set of
// values. With no LevelManager the defaults of LevelFacts stand.
UI_game::LevelFacts UI_game::levelFacts() {
    LevelFacts f;
    if (LevelManager* m = LevelManager::instance.get()) {
        f.arcadeRules = m->isArcadeRules();
        f.arcadeLevel = m->isArcade;
        f.tutorial = m->isTutorial;
        f.arcadeType = m->arcadeType;
        f.levelID = m->levelID;
        f.score = m->score;
    }
    return f;
}

void UI_game::update() {
    const float dt = vk::Time::deltaTime();
    // Raised by initGameOver. The result screen fades in over 0.3 s, so it is fully visible before
    // the upgrade tutorial starts.
    if (tutorialUpgradePending) {
        tutorialUpgradeTimer += dt;
        if (tutorialUpgradeTimer >= 1.5f) {
            tutorialUpgradePending = false;
            startTutorialUpgrade();
        }
    }
    // tutorialTimer serves two waits in turn: 0.75 s until the next tutorial is triggered, then,
    // from 0 again, 1 s of an active tutorial until isTutorialReady. The else keeps both from
    // counting in the same frame.
    if (tutorialPending) {
        tutorialTimer += dt;
        if (tutorialTimer >= 0.75f) {
            tutorialPending = false;
            tutorialTimer = 0.0f;
            isTutorialReady = false;
            triggerNextTutorial(false);
        }
    } else if (!isTutorialReady && isTutorialActive) {
        tutorialTimer += dt;
        if (tutorialTimer >= 1.0f) isTutorialReady = true;
    }
    if (tutorialNotifyCD) {
        tutorialNotifyTimer += dt;
        if (tutorialNotifyTimer >= 1.5f) {
            tutorialNotifyCD = false;
            animateTutorialGameObject(true);
        }
    }
    if (isTutorialFailPending) {
        tutorialFailTimer += dt;
        if (tutorialFailTimer >= 1.0f) isTutorialFailPending = false;
    }
    if (isTutorialFailColorPending) {
        tutorialFailColorTimer += dt;
        if (tutorialFailColorTimer >= 1.5f) {
            isTutorialFailColorPending = false;
            resetTutorialAlert(false);
        }
    }
}

void UI_game::initGame() { initGame(levelFacts()); }

void UI_game::initGame(const LevelFacts& level) {
    manager = LevelManager::instance;
    if (UpgradesPanel* u = upgradesPanel.get()) u->setup();
    const bool fixedSticks = GameManager::playerData && GameManager::playerData->settingsData.fixedJoysticks;
    for (Joystick* stick : {joystick.get(), joystick2.get()})
        if (stick) stick->fixedPosition = fixedSticks;

    show(endLevelBtn, false);
    show(crateSpawningBar, false);
    show(timerRecord, false);
    show(coinReward, false);
    show(victoryScreen, false);
    show(defeatScreen, false);
    show(defeatScreenArcade, false);
    if (vk::GameObject* o = overlay.get()) {
        overlayCg = o->getComponent<vk::ui::CanvasGroup>();
        o->setActive(false);
    }
    show(feedbackText, false);
    show(tutorialStepObject, false);
    for (const auto& arrow : {joystick1Arrow, joystick2Arrow}) {
        if (vk::GameObject* a = arrow.get()) {
            // The arrows come back under the HUD's own transform, whatever they were attached to
            // before.
            a->transform().setParent(&transform(), false);
            a->setActive(false);
        }
    }
    show(closeBtn, true);
    show(retrySmallBtn, true);

    if (vk::ui::Text* t = timer.get()) {
        t->text.assign(1, '0');  // assigning the literal trips a false -Wrestrict in GCC 12
        t->color = {1.0f, 1.0f, 1.0f, 0.5f};
    }
    for (Joystick* stick : {joystick.get(), joystick2.get()}) {
        if (!stick) continue;
        // showEndButton and initGameOver switch sticks off, so a retry has to switch them on
        // again.
        stick->gameObject().setActive(true);
        stick->reset();
    }
    for (PowerButton* b : {powerButton1.get(), powerButton2.get(), powerButton3.get()})
        if (b) b->init();
    if (VictoryScreen* v = victoryScreen.get()) v->init();
    show(powerButton2, true);

    if (GameManager::isAutoAim) {
        if (PowerButton* b = powerButton1.get()) b->initIcon(PowerButton::IconTypes::FROST, true);
        show(powerButton3, false);
    } else {
        // Without auto-aim the first slot takes over the third button and marker. The old ones are
        // hidden first, since these fields no longer reach them afterwards. From here on
        // powerButton1 and powerButton3 are one widget, so the extra and vehicle prompts pulse the
        // same button.
        show(powerButton1, false);
        show(tutorialAbility1, false);
        powerButton1 = powerButton3;
        tutorialAbility1 = tutorialAbility3;
        if (PowerButton* b = powerButton1.get()) {
            b->initIcon(PowerButton::IconTypes::FROST, true);
            // Outside a tutorial the button is shown again at once; in a tutorial it stays hidden.
            b->gameObject().setActive(false);
            b->disable();
            if (!level.tutorial) b->gameObject().setActive(true);
        }
    }

    endTutorial(false, level);
    show(tutorialUpgrade, false);
    show(tutorialJoystickAim, false);
    for (const auto& marker : {tutorialAbility1, tutorialAbility2, tutorialAbility3}) {
        if (TutorialAbility* m = marker.get()) {
            m->transform().setParent(&transform(), false);
            m->gameObject().setActive(false);
        }
    }
    show(upgradesPanel, false);
    show(feedbackText, false);
    menuState = false;

    // arcadeRules picks the layout, arcadeLevel the scoring parts: a level with arcade rules that
    // is not an arcade level gets the arcade HP and difficulty panels but no score panel or
    // highscores button.
    if (level.arcadeRules) {
        show(ammoPanel, false);
        show(scorePanel, level.arcadeLevel);
        show(highscoresSmallBtn, level.arcadeLevel);
        show(hpPanelArcade, true);
        show(hpPanel, false);
        show(difficultyPanel, true);
        if (PowerButton* b = powerButton2.get()) {
            switch (level.arcadeType) {
                case LevelManager::ArcadeTypes::TANK: b->initIcon(PowerButton::IconTypes::BOOST_2, true); break;
                case LevelManager::ArcadeTypes::SNIPER: b->initIcon(PowerButton::IconTypes::SNIPER, true); break;
                case LevelManager::ArcadeTypes::RIFLE: b->initIcon(PowerButton::IconTypes::NUKE, true); break;
            }
        }
    } else {
        if (PowerButton* b = powerButton2.get()) b->initIcon(PowerButton::IconTypes::GRENADE, true);
        show(scorePanel, false);
        show(highscoresSmallBtn, false);
        show(hpPanelArcade, false);
        show(difficultyPanel, false);
        show(hpPanel, true);
        // The click ends the vehicle exit tutorial while that is active and does nothing
        // otherwise. The handler holds the HUD by Ref and tests it at the click.
        if (PowerButton* b = powerButton3.get()) {
            if (vk::ui::Button* btn = b->button.get()) {
                // Wired once: a retry in place runs initGame again on the same HUD.
                if (!vehicleExitClickWired) {
                    vehicleExitClickWired = true;
                    vk::Ref<UI_game> self = this;
                    btn->onClick.add([self] {
                        if (UI_game* hud = self.get(); hud && hud->tutorialVehicleExitActive) hud->endVehicleExitTutorial();
                    });
                }
            }
        }
    }
    // Has to follow the stick loop above, which switches joystick2 on whatever the aiming mode.
    if (GameManager::isAutoAim) show(joystick2, false);
}

void UI_game::initGameOver(bool isVictory) { initGameOver(isVictory, levelFacts()); }

// Chooses one screen: victory, arcade defeat with the upgrades panel, or plain defeat. A missing
// screen leaves the pointer null, and the controls are still hidden.
void UI_game::initGameOver(bool isVictory, const LevelFacts& level) {
    for (Joystick* stick : {joystick.get(), joystick2.get()})
        if (stick) stick->reset();
    show(crateSpawningBar, false);

    vk::GameObject* screen = nullptr;
    if (isVictory) {
        if (VictoryScreen* v = victoryScreen.get()) screen = &v->gameObject();
    } else if (level.arcadeRules) {
        DefeatScreen* d = defeatScreenArcade.get();
        if (d) screen = &d->gameObject();
        if (UpgradesPanel* u = upgradesPanel.get()) u->show();
        // Runs once per player data: the flag is set and saved before the tutorial starts, so
        // closing the game during the wait does not bring it back. Meanwhile the overlay's group
        // blocks input and movement is paused.
        if (GameManager::playerData && !GameManager::playerData->TutorialsData.upgradeTutorialCompleted) {
            GameManager::playerData->TutorialsData.upgradeTutorialCompleted = true;
            GameManager::Save();
            tutorialUpgradePending = true;
            tutorialUpgradeTimer = 0.0f;
            if (UpgradesPanel* u = upgradesPanel.get()) show(u->overlay, true);
            if (vk::ui::CanvasGroup* g = overlayCg.get()) g->blocksRaycasts = true;
            if (LevelManager* m = manager.get()) m->pauseMovement(true);
        }
        if (d) {
            if (level.arcadeLevel) {
                if (vk::ui::Text* t = d->arcadeText.get()) t->text = fmt::format("{}", level.score);
                d->setup(true);
            } else {
                d->setup(false);
            }
        }
    } else {
        if (DefeatScreen* d = defeatScreen.get()) screen = &d->gameObject();
    }

    if (screen) {
        // The result screen and the upgrades lie over everything a tutorial
        // brought forward (the darkening overlay among them), or the overlay
        // would dim and block their buttons.
        screen->transform().setAsLastSibling();
        // The upgrades overlay moves first and the panel second, so among siblings both lie over
        // the result screen with the panel on top.
        if (UpgradesPanel* u = upgradesPanel.get(); u && !isVictory && level.arcadeRules) {
            if (vk::GameObject* o = u->overlay.get()) o->transform().setAsLastSibling();
            u->transform().setAsLastSibling();
        }
        canvasGroup = screen->getComponent<vk::ui::CanvasGroup>();
        // Alpha goes to 0 before the screen is activated, so it does not flash up at full
        // strength, and before FadeCanvas, which takes the current alpha as its start.
        if (vk::ui::CanvasGroup* g = canvasGroup.get()) g->alpha = 0.0f;
        screen->setActive(true);
    }
    if (vk::ui::Text* t = timer.get()) t->color = vk::ui::Color::white();
    menuState = true;
    if (vk::ui::CanvasGroup* g = canvasGroup.get()) FadeCanvas(*g, 1.0f, 0.3f);

    show(closeBtn, false);
    show(joystick, false);
    show(joystick2, false);
    show(highscoresSmallBtn, false);
    show(powerButton1, false);
    show(powerButton2, false);
    show(powerButton3, false);
}

void UI_game::FadeCanvas(vk::ui::CanvasGroup& cg, float aValue, float aTime) {
    vk::Ref<vk::ui::CanvasGroup> group = &cg;
    const float from = cg.alpha;
    // The scheduler copies a routine's callable each frame, so its clock lives outside it.
    auto t = std::make_shared<float>(0.0f);
    // The clock is tested before it advances, so the last write has a clamped share of 1. Fading 0
    // to 1 in 0.3 s gives about 0.33 after 0.1 s; a time of 0 jumps to aValue on the first step.
    vk::startRoutine(*this, [group, from, aValue, aTime, t] {
        vk::ui::CanvasGroup* g = group.get();
        if (!g || *t > aTime) return true;
        *t += vk::Time::deltaTime();
        g->alpha = vk::tween::mix(from, aValue, aTime > 0.0f ? std::min(*t / aTime, 1.0f) : 1.0f);
        return false;
    });
}

void UI_game::showFeedback(const std::string& txt, float duration) {
    // FeedbackBox::show upper-cases the text itself.
    if (FeedbackBox* box = feedbackText.get()) box->show(txt, duration);
}

// Leaves endLevelBtn as the way on: joystick2, the power buttons, retry and close go away, while
// joystick stays as it is.
void UI_game::showEndButton() {
    if (Joystick* aim = joystick2.get()) {
        aim->isDisabled = true;
        aim->gameObject().setActive(false);
    }
    show(powerButton1, false);
    show(powerButton2, false);
    show(powerButton3, false);
    show(retrySmallBtn, false);
    show(closeBtn, false);
    show(endLevelBtn, true);
    isNotifyingEnd = true;
    notifyEnd();
}

// Pulses the end button, then schedules itself again 2.25 s later. A pulse lasts 0.45 s, so the
// next one finds the button back at rest. The chain ends when the flag drops, the button is gone
// or the HUD is inactive.
void UI_game::notifyEnd() {
    vk::ui::Button* btn = endLevelBtn.get();
    if (!isNotifyingEnd || !btn || !gameObject().activeInHierarchy()) return;
    TweenCustom::Zoom(btn->transform(), 0.15f, 1.15f, 0.3f);
    vk::Ref<UI_game> self = this;
    vk::after(*this, 2.25f, [self] {
        if (UI_game* hud = self.get()) hud->notifyEnd();
    });
}

void UI_game::notifyVehicleButton(bool isVehicle) {
    // Keeps a second call from starting a second loop on the same button.
    if (isNotifyingVehicle) return;
    show(powerButton3, true);
    isNotifyingVehicle = true;
    animateVehicleButton();
    if (!isVehicle && manager.get() && manager.get()->levelID == "A2") {
        // The order sets the layers: the overlay comes forward first, so the button and the
        // feedback text end up above its dimming.
        show(overlay, true);
        toFront(overlay);
        toFront(powerButton3);
        toFront(feedbackText);
    }
}

void UI_game::cancelNotifyVehicle(bool isVehicle) {
    // Pauses the call scheduled last; the cleared flag also makes animateVehicleButton return at
    // once if it is still called.
    callDelay.pause();
    isNotifyingVehicle = false;
    if (!isVehicle) show(overlay, false);
    if (PowerButton* b = powerButton3.get()) b->transform().setLocalScale(vk::Vec3(1.0f));
}

void UI_game::notifySecondaryButton() {
    if (isNotifyingSecondary) return;
    show(powerButton2, true);
    isNotifyingSecondary = true;
    animateSecondaryButton();
}

void UI_game::notifyExtraButton() {
    if (isNotifyingExtra) return;
    show(powerButton1, true);
    isNotifyingExtra = true;
    animateExtraButton();
}

void UI_game::notifyAmmo() {}

void UI_game::animateVehicleButton() {
    PowerButton* b = powerButton3.get();
    if (!isNotifyingVehicle || !b || !gameObject().activeInHierarchy()) return;
    TweenCustom::Zoom(b->transform(), 0.33f, 1.24f, 0.33f);
    vk::Ref<UI_game> self = this;
    // A pulse takes 0.66 s and the next begins after 0.67 s, almost back to back. With a shorter
    // delay Zoom would take a still enlarged scale as the one to return to.
    callDelay = vk::after(*this, 0.67f, [self] {
        if (UI_game* hud = self.get()) hud->animateVehicleButton();
    });
}

void UI_game::animateSecondaryButton() {
    PowerButton* b = powerButton2.get();
    if (!isNotifyingSecondary || !b || !gameObject().activeInHierarchy()) return;
    TweenCustom::Zoom(b->transform(), 0.15f, 1.5f, 0.3f);
    vk::Ref<UI_game> self = this;
    // The pulse takes 0.45 s of these 1.25 s, so the button rests for 0.8 s in between.
    callDelay = vk::after(*this, 1.25f, [self] {
        if (UI_game* hud = self.get()) hud->animateSecondaryButton();
    });
}

void UI_game::animateExtraButton() {
    PowerButton* b = powerButton1.get();
    if (!isNotifyingExtra || !b || !gameObject().activeInHierarchy()) return;
    TweenCustom::Zoom(b->transform(), 0.15f, 1.5f, 0.3f);
    vk::Ref<UI_game> self = this;
    callDelay = vk::after(*this, 1.25f, [self] {
        if (UI_game* hud = self.get()) hud->animateExtraButton();
    });
}

// An alpha of 0.5 becomes 0 and 0.6 becomes 1. The images keep their red, green and blue.
void UI_game::setButtonAlpha(float alpha) {
    // Whole alphas only (half to even): the sticks are either there or not.
    const float a = std::nearbyint(alpha);
    for (Joystick* stick : {joystick.get(), joystick2.get()}) {
        if (!stick) continue;
        for (const auto& ref : stick->images)
            if (vk::ui::Image* img = ref.get()) img->color.a = a;
    }
}

// Besides endCrateSpawning, initGame and initGameOver hide the bar too, so it does not outlast a
// level.
void UI_game::beginCrateSpawning() { show(crateSpawningBar, true); }

void UI_game::endCrateSpawning() { show(crateSpawningBar, false); }
