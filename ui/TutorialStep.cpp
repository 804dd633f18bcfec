/*
 * Runs one tutorial step on its box. init loads the text and target and raises stepReady; while
 * that holds, update adds time whenever isIncreasing is set and redraws the bar. Reaching the
 * target pauses the player's movement and calls tutorialStepCompleted, which clears stepReady,
 * hides the controls and offers the next button. The HUD is reached through manager, and without
 * it the box still counts and shows its button.
 */
#include "ui/TutorialStep.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "audio/AudioManager.h"
#include "characters/Joystick.h"
#include "characters/Movement.h"
#include "characters/Player.h"
#include "characters/PlayerCharacter.h"
#include "game/GameManager.h"
#include "level/LevelManager.h"
#include "platform/core/time.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/HudVisibility.h"
#include "ui/PowerButton.h"
#include "ui/TweenCustom.h"
#include "ui/UI_game.h"

namespace {

std::string upper(std::string s) {
    // toupper needs a value in the unsigned char range; passing a negative char is undefined
    // behaviour, hence the lambda's parameter type.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

void hideStick(Joystick& stick) {
    stick.endAnimation();
    stick.isDisabled = true;
    stick.gameObject().setActive(false);
    if (vk::ui::RectTransform* ghost = stick.ghostHandle.get()) ghost->gameObject().setActive(false);
}

}  // namespace

void TutorialStep::init(const std::string& text, float secondsTarget) {
    if (vk::ui::Text* t = textBox.get()) t->text = upper(text);
    ui::show(nextBtn, false);
    progressTargetSeconds = secondsTarget;
    stepReady = true;
    stepPending = true;
    progressTimer = 0.0f;
    gameObject().setActive(true);
    updateProgress();
}

void TutorialStep::update() {
    if (!stepReady) return;
    UI_game* hud = manager.get() ? manager.get()->UI_game.get() : nullptr;
    if (isIncreasing) {
        if (hud) hud->resetTutorialAlert(false);
        progressTimer += vk::Time::deltaTime();
        if (progressTimer >= progressTargetSeconds) {
            if (hud)
                if (Movement* mv = hud->playerMovement()) mv->isTutorialPaused = true;
            tutorialStepCompleted(false);
            stepReady = false;
            stepPending = false;
        }
    }
    // This also runs on the frame that completes the step, so without auto-aim the bar ends full.
    updateProgress();
}

void TutorialStep::updateProgress(float customProgress) {
    float progress = customProgress;
    if (customProgress < 0.0f) {
        // With auto-aim the box counts targets, not seconds.
        if (GameManager::isAutoAim) return;
        // 1.5 of 4 seconds gives 0.375, shown as 37% because the percent is floored; a target of 0
        // counts as full at once.
        progress = progressTargetSeconds > 0.0f ? std::min(progressTimer / progressTargetSeconds, 1.0f) : 1.0f;
    }
    progressPercent = progress;
    if (vk::ui::Image* fill = progressImage.get()) fill->fillAmount = progress;
    if (vk::ui::Text* t = progressText.get())
        t->text = std::to_string(static_cast<int>(std::floor(progress * 100.0f))) + "%";
}

void TutorialStep::setNextLabel(const std::string& label) {
    if (vk::ui::Button* b = nextBtn.get())
        if (auto* caption = b->gameObject().getComponentInChildren<vk::ui::Text>(true)) caption->text = label;
}

void TutorialStep::tutorialStepCompleted(bool isFinal) {
    stepReady = false;
    if (isFinal) setNextLabel("MENU");
    if (AudioManager* audio = AudioManager::instance.get())
        audio->playSound(AudioManager::SoundFiles::TUTORIAL_COMPLETED, 1.0f, -1);
    LevelManager* m = manager.get();
    UI_game* hud = m ? m->UI_game.get() : nullptr;
    if (hud) {
        // The overlay comes forward first and the box becomes last sibling after it, so that the
        // box ends up above the dimming.
        ui::toFront(hud->overlay);
        ui::show(hud->overlay, true);
    }
    transform().setAsLastSibling();
    ui::show(nextBtn, true);
    if (!hud) return;
    if (Movement* mv = hud->playerMovement()) mv->hasFired = false;
    hud->tutorialGameObjects.clear();
    for (Joystick* stick : {hud->joystick.get(), hud->joystick2.get()})
        if (stick) hideStick(*stick);
    ui::show(hud->joystick1Arrow, false);
    ui::show(hud->joystick2Arrow, false);
    if (Joystick* aim = hud->joystick2.get()) ui::show(aim->extraImage, true);
    ui::show(hud->powerButton2, false);
    hud->resetTutorialAlert(true);
    // m needs no test here: hud was reached through it, so a HUD that is not null means m is not
    // null either.
    if (m->isArcade) {
        if (PlayerCharacter* pc = m->playerCharacterClass.get()) {
            pc->characterGasValue = 0.0f;
            if (pc->characterType == PlayerCharacter::CharacterTypes::VEHICLE) pc->stopRevEngine(true);
        }
    }
    if (vk::ui::Button* b = nextBtn.get()) {
        // Zoom returns to the X scale it finds, so the button starts from 1.
        b->transform().setLocalScale(vk::Vec3(1.0f));
        TweenCustom::Zoom(b->transform(), 0.15f, 1.24f, 0.4f);
    }
}
