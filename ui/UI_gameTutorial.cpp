#include <algorithm>
#include <cctype>

#include "characters/Joystick.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "level/GameArea.h"
#include "level/LevelManager.h"
#include "platform/core/gameobject.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/tween/ui_tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/AmmoPanel.h"
#include "ui/DifficultyPanel.h"
#include "ui/HpPanel.h"
#include "ui/PowerButton.h"
#include "ui/ScorePanel.h"
#include "ui/TutorialAbility.h"
#include "ui/TutorialStep.h"
#include "ui/UI_game.h"

namespace {

template <class T>
void show(const vk::Ref<T>& ref, bool on) {
    if (T* t = ref.get()) t->gameObject().setActive(on);
}

void show(const vk::Ref<vk::GameObject>& ref, bool on) {
    if (vk::GameObject* g = ref.get()) g->setActive(on);
}

std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// The step box's progress line and bar for a share in 0..1.
void drawProgress(TutorialStep& step, float progress) {
    step.progressPercent = progress;
    if (vk::ui::Image* fill = step.progressImage.get()) fill->fillAmount = progress;
    if (vk::ui::Text* t = step.progressText.get()) t->text = std::to_string(static_cast<int>(progress * 100.0f)) + "%";
}

// Puts a step on the box: its text, its target, a fresh clock and bar.
void showStep(TutorialStep& step, const std::string& text, float secondsTarget) {
    if (vk::ui::Text* t = step.textBox.get()) t->text = upper(text);
    show(step.nextBtn, false);
    step.progressTargetSeconds = secondsTarget;
    step.stepReady = true;
    step.stepPending = true;
    step.progressTimer = 0.0f;
    step.gameObject().setActive(true);
    drawProgress(step, 0.0f);
}

void resetGhost(Joystick& stick) {
    if (vk::ui::Image* ghost = stick.ghostHandleImage.get()) ghost->sprite = stick.ghostHandleSpriteDefault;
}

}  // namespace

void UI_game::setupTutorial() { setupTutorial(levelFacts()); }

void UI_game::setupTutorial(const LevelFacts& level) {
    TutorialStep* step = tutorialStepObject.get();
    if (step) show(step->gamepadText, !vk::Input::getJoystickNames().empty());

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
    if (Joystick* aim = joystick2.get()) aim->isDisabled = true;
    if (PowerButton* b = powerButton2.get()) b->disable();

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
        if (LevelManager* m = LevelManager::instance.get())
            if (GameArea* area = m->gameArea.get())
                if (vk::Transform* second = area->tutorialObjects2.get()) second->gameObject().setActive(false);
        show(difficultyPanel, false);
    }
    if (vk::GameObject* o = overlay.get())
        if (auto* img = o->getComponent<vk::ui::Image>()) img->color = {0.0f, 0.0f, 0.0f, 0.4f};
}

void UI_game::triggerNextTutorial(bool playSound) {
    if (playSound) vk::log::debug("tutorial: tap sound (the sound work plays it)");
    lastResetProgress = -1.0f;
    isTutorialActive = true;
    if (vk::GameObject* o = overlay.get()) {
        o->transform().setAsLastSibling();
        o->setActive(true);
        if (auto* g = o->getComponent<vk::ui::CanvasGroup>()) {
            g->blocksRaycasts = false;
            vk::tween::alpha(*g, 1.0f, 0.3f);
        }
    }
    TutorialStep* step = tutorialStepObject.get();
    if (step) step->transform().setAsLastSibling();
    for (Joystick* stick : {joystick.get(), joystick2.get()}) {
        if (!stick) continue;
        stick->endAnimation();
        resetGhost(*stick);
    }
    if (step) {
        step->progressTimer = 0.0f;
        step->isIncreasing = false;
        step->gameObject().setActive(true);
        drawProgress(*step, 0.0f);
    }
    tutorialGameObjects.clear();

    if (tutorialStep == 1) tutorialStep = 2;
    if (tutorialStep == 2 && GameManager::isAutoAim) tutorialStep = 5;
    if (tutorialStep == 3) tutorialStep = 5;

    switch (tutorialStep) {
        case 0:
            if (step) showStep(*step, "DRAG JOYSTICK TO MOVE", 4.0f);
            if (Joystick* move = joystick.get()) {
                move->gameObject().setActive(true);
                move->isDisabled = false;
                move->transform().setAsLastSibling();
                move->animateToPoint(-84.0f, 0.0f, 0.75f, false, true, true);
                tutorialGameObjects.push_back(&move->gameObject());
            }
            if (GameManager::skipTutorial) {
                if (step) {
                    if (vk::ui::Text* t = step->textBox.get()) t->text = "DRAG JOYSTICKS TO MOVE & FIRE";
                    show(step->progressArea, false);
                }
                show(joystick2, true);
            }
            break;
        case 2:
            // The fire step and the ability step belong to the tutorials work;
            // until then the step shows its text and waits.
            if (step) showStep(*step, "DRAG + HOLD TO FIRE", 4.0f);
            vk::log::debug("tutorial: step 2 is a stand-in");
            break;
        case 5:
            vk::log::debug("tutorial: step 5 is a stand-in");
            break;
        case 6:
            endTutorial(true);
            break;
        default: break;
    }
    show(joystick1Arrow, false);
    show(joystick2Arrow, false);
    tutorialStep += 1;
}

void UI_game::endTutorial(bool finalTutorial) { endTutorial(finalTutorial, levelFacts()); }

void UI_game::endTutorial(bool finalTutorial, const LevelFacts& level) {
    show(overlay, false);
    show(tutorialJoystickAim, false);
    show(tutorialAbility1, false);
    show(tutorialAbility2, false);
    show(tutorialAbility3, false);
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
        if (level.arcadeRules && !GameManager::skipTutorial) {
            switch (level.arcadeType) {
                case LevelManager::ArcadeTypes::TANK: t.vehicleBoost2TutorialCompleted = true; break;
                case LevelManager::ArcadeTypes::RIFLE: t.nukeTutorialCompleted = true; break;
                case LevelManager::ArcadeTypes::SNIPER: t.sniperTutorialCompleted = true; break;
            }
        }
        GameManager::Save();
    }
    if (Joystick* move = joystick.get()) {
        move->reset();
        move->isDisabled = false;
        move->gameObject().setActive(true);
    }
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
        show(scorePanel, level.arcadeLevel);
        show(highscoresSmallBtn, level.arcadeLevel);
        show(difficultyPanel, true);
    } else {
        show(ammoPanel, true);
        show(hpPanel, true);
        show(hpPanelArcade, false);
        vk::log::debug("tutorial: the level message is shown by the campaign work");
    }
    for (Joystick* stick : {joystick.get(), joystick2.get()}) {
        if (!stick) continue;
        if (vk::ui::RectTransform* ghost = stick->ghostHandle.get()) ghost->gameObject().setActive(false);
    }
    if (LevelManager* m = LevelManager::instance.get()) m->endTutorial();
}
