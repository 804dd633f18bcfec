// The in-level HUD controller: the two touch sticks, the three ability
// buttons, hit points, ammunition, score and difficulty panels, the feedback
// line, the end-level button, the crate-spawning bar and the result screens.
// It is told of events and never drives play. The tutorials live on the same
// canvas, so their state is kept here as well (in a source file of its own).
#pragma once

#include <string>
#include <vector>

#include "level/LevelManager.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scheduler.h"
#include "platform/image/image_store.h"

namespace vk {
class GameObject;
namespace ui {
class Button;
class CanvasGroup;
class Text;
}  // namespace ui
}  // namespace vk

class AmmoPanel;
class CrateSpawningBar;
class DefeatScreen;
class DifficultyPanel;
class FeedbackBox;
class FpsDisplay;
class HpPanel;
class Joystick;
class LevelManager;
class Movement;
class PowerButton;
class ScorePanel;
class TutorialAbility;
class TutorialStep;
class UpgradesPanel;
class VictoryScreen;

class UI_game : public vk::Component {
public:
    // What the HUD reads of its level: taken from the level controller at
    // each call, so that the HUD's rules can be exercised without one.
    struct LevelFacts {
        bool arcadeRules = false;  // arcade levels and arcade campaign levels
        bool arcadeLevel = false;  // the controller's isArcade
        bool tutorial = false;
        LevelManager::ArcadeTypes arcadeType = LevelManager::ArcadeTypes::RIFLE;
        std::string levelID;
        float score = 0.0f;
    };
    // The facts of LevelManager::instance (defaults when there is none).
    static LevelFacts levelFacts();

    vk::Ref<vk::ui::Button> retrySmallBtn;
    vk::Ref<vk::ui::Button> closeBtn;
    vk::Ref<vk::ui::Button> highscoresSmallBtn;
    vk::Ref<vk::GameObject> coinReward;
    vk::Ref<HpPanel> hpPanel;        // hearts (campaign rules)
    vk::Ref<HpPanel> hpPanelArcade;  // numeric hit points (arcade rules)
    vk::Ref<AmmoPanel> ammoPanel;
    vk::Ref<ScorePanel> scorePanel;
    vk::Ref<Joystick> joystick;   // moves
    vk::Ref<Joystick> joystick2;  // aims
    vk::ImageStore::Id aimDefaultSprite = vk::ImageStore::kWhite;
    vk::ImageStore::Id aimActiveSprite = vk::ImageStore::kWhite;
    // Extra ability, secondary ability, vehicle button (see initGame).
    vk::Ref<PowerButton> powerButton1;
    vk::Ref<PowerButton> powerButton2;
    vk::Ref<PowerButton> powerButton3;
    vk::Ref<FeedbackBox> feedbackText;
    vk::Ref<vk::ui::Text> timer;
    vk::Ref<vk::ui::Text> timerRecord;
    vk::Ref<vk::GameObject> overlay;
    vk::Ref<vk::ui::CanvasGroup> overlayCg;
    vk::Ref<LevelManager> manager;
    // The result screen being faded in.
    vk::Ref<vk::ui::CanvasGroup> canvasGroup;
    bool menuState = false;  // a result screen is up
    bool isNotifyingVehicle = false;
    bool isNotifyingSecondary = false;
    bool isNotifyingExtra = false;
    bool isNotifyingEnd = false;
    vk::Ref<vk::GameObject> joystick1Arrow;
    vk::Ref<vk::GameObject> joystick2Arrow;
    vk::DelayedCall callDelay;  // the pending repeat of a button pulse
    vk::Ref<DefeatScreen> defeatScreen;
    vk::Ref<DefeatScreen> defeatScreenArcade;
    vk::Ref<VictoryScreen> victoryScreen;
    vk::Ref<CrateSpawningBar> crateSpawningBar;
    vk::Ref<FpsDisplay> fpsDisplay;
    vk::Ref<UpgradesPanel> upgradesPanel;
    vk::Ref<DifficultyPanel> difficultyPanel;
    vk::Ref<vk::ui::Button> endLevelBtn;

    // Tutorials.
    float tutorialTimerTarget = 0.0f;
    bool isTutorialReady = false;
    bool isTutorialActive = false;
    int tutorialStep = 0;  // the next step to show
    vk::Ref<TutorialStep> tutorialStepObject;
    float tutorialFailTimer = 0.0f;
    bool isTutorialFailPending = false;
    float tutorialFailColorTimer = 0.0f;
    bool isTutorialFailColorPending = false;
    float tutorialTimer = 0.0f;
    bool tutorialPending = false;
    vk::Ref<TutorialAbility> tutorialAbility1;
    vk::Ref<TutorialAbility> tutorialAbility2;
    vk::Ref<TutorialAbility> tutorialAbility3;
    vk::Ref<vk::GameObject> tutorialUpgrade;
    bool isTutorialGrenadeActive = false;
    bool tutorialVehicleExitActive = false;
    bool tutorialFreezeActive = false;
    bool tutorialVehicleBoostActive = false;
    bool tutorialVehicleBoost2Active = false;
    bool tutorialSniperActive = false;
    bool tutorialNukeActive = false;
    bool tutorialUpgradeActive = false;
    bool tutorialUpgradePending = false;
    float tutorialUpgradeTimer = 0.0f;
    vk::Ref<vk::GameObject> tutorialJoystickAim;
    bool isTutorialJoystickAimActive = false;
    float tutorialZoom = 1.0f;
    bool isAnimatingGameObject = false;
    std::vector<vk::Ref<vk::GameObject>> tutorialGameObjects;
    bool tutorialNotifyCD = false;
    float tutorialNotifyTimer = 0.0f;
    float lastResetProgress = -1.0f;
    bool isNotifyingUpgrade = false;
    // Button 3's click listener for the vehicle-exit tutorial is added once.
    bool vehicleExitClickWired = false;
    // The step box's next button is wired once.
    bool nextButtonWired = false;
    // The pending repeat of the upgrade button's pulse.
    vk::DelayedCall upgradePulseDelay;

    void update() override;

    // Level start and end.
    void initGame();
    void initGame(const LevelFacts& level);
    void initGameOver(bool isVictory);
    void initGameOver(bool isVictory, const LevelFacts& level);
    void FadeCanvas(vk::ui::CanvasGroup& cg, float aValue, float aTime);

    // Notifications.
    void showFeedback(const std::string& txt, float duration);
    void showEndButton();
    void notifyEnd();
    void notifyVehicleButton(bool isVehicle);
    void cancelNotifyVehicle(bool isVehicle);
    void notifySecondaryButton();
    void notifyExtraButton();
    void notifyAmmo();
    void animateVehicleButton();
    void animateSecondaryButton();
    void animateExtraButton();
    void setButtonAlpha(float alpha);
    void beginCrateSpawning();
    void endCrateSpawning();

    // Tutorials.
    void setupTutorial();
    void setupTutorial(const LevelFacts& level);
    void triggerNextTutorial(bool playSound);
    void endTutorial(bool finalTutorial);
    void endTutorial(bool finalTutorial, const LevelFacts& level);
    void resetTutorialStepProgress(int joystickID, bool resetProgress);
    void notifyTutorialGhostHandle();
    void startTutorialVehicle();
    void startTutorialBoost();
    void endVehicleBoostTutorial(bool completed);
    void startTutorialBoost2();
    void startTutorialSniper();
    void startTutorialNuke();
    void endVehicleBoost2Tutorial(bool completed);
    void endSniperTutorial(bool completed);
    void endNukeTutorial(bool completed);
    void startFreezeTutorial();
    void endFreezeTutorial(bool completed);
    void startVehicleExitTutorial();
    void endVehicleExitTutorial();
    void checkVehicleExitTutorial();
    void startTutorialJoystickAim();
    void startTutorialUpgrade();
    void endUpgradeTutorial(bool completed);
    void endArcadeTutorial();
    void startArcadeTutorial();
    void endArcadeAbilityTutorial(bool completed);
    void animateTutorialGameObject(bool repeat);
    void resetTutorialAlert(bool forceDefault);
    void notifyUpgradeButton();

    // The player's input component, or null when the level has none yet.
    Movement* playerMovement() const;

private:
    // Starts the pulsing of the objects on the pulse list.
    void pulseTutorialObjects();
    // Shows an ability tutorial's marker with its label and the overlay over the game.
    void showAbilityMarker(TutorialAbility* marker, const std::string& label);
    void hideAbilityMarker(TutorialAbility* marker);
};
