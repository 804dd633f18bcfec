// The loading screen's texts and counters in the record, the pause box, and
// the first tutorial step's timing.
#include <gtest/gtest.h>

#include "game/hud_fixture.h"
#include "platform/core/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/DialogBox.h"
#include "ui/HpPanel.h"
#include "ui/LoadingScreen.h"
#include "ui/PowerButton.h"
#include "ui/ScorePanel.h"
#include "ui/TutorialStep.h"

namespace {

// An empty Ref counts as not shown, since the && stops before the dereference. To tell a missing
// widget from a hidden one, check the Ref first, as the tutorial timing test does with its step.
template <class T>
bool shown(const vk::Ref<T>& ref) {
    return ref.get() && ref.get()->gameObject().activeSelf();
}

}  // namespace

class HudScreens : public HudFixture {
protected:
    // The reference outlives the local Ref, which does not own the object: a Ref merely reads null
    // once its object is destroyed, as the pause box test shows.
    LoadingScreen& loading() {
        vk::Ref<vk::GameObject> go = vk::Resources::instantiate("prefabs/UI/LoadingScreen");
        EXPECT_TRUE(go.get());
        return *go.get()->getComponent<LoadingScreen>();
    }
    // A new run of the game reading the same save file.
    TutorialsData reloaded() {
        // The path is copied before the reset and put back before Load, so the record comes from
        // the test's own save file and not from memory. Take no reference into the old record
        // across this call.
        std::string file = GameManager::fileLocation;
        GameManager::resetForTesting();
        GameManager::fileLocation = file;
        GameManager::Load();
        return GameManager::playerData->TutorialsData;
    }
};

TEST_F(HudScreens, LoadingTitleFollowsTheType) {
    using T = LoadingScreen::LoadingTypes;
    struct Case {
        T type;
        const char* title;
    } cases[] = {{T::DEFAULT, "LOADING"}, {T::ADVERT, "ADVERT"}, {T::LEVEL, "LOADING"}, {T::TUTORIAL, "STARTING TUTORIAL"}};
    // One screen serves the whole table, so each init has to replace the title of the row before:
    // LEVEL must bring LOADING back after ADVERT.
    LoadingScreen& screen = loading();
    for (const auto& c : cases) {
        screen.init(c.type, false);
        EXPECT_EQ(screen.loadingText, c.title);
        EXPECT_EQ(screen.loadingTitle.get()->text, c.title);
    }
}

TEST_F(HudScreens, IncreasingTheHintMovesBothCountersAndSavesThem) {
    LoadingScreen& screen = loading();
    auto& t = GameManager::playerData->TutorialsData;
    // Both counters start below their last value (four hints, three screens), so a step of one
    // shows as 1 to 2 and 0 to 1 and is not hidden by a wrap.
    t.loadingHintID = 1;
    t.loadingScreenID = 0;
    screen.init(LoadingScreen::LoadingTypes::LEVEL, false);
    EXPECT_EQ(t.loadingHintID, 1) << "no advance without increaseHintID";
    screen.init(LoadingScreen::LoadingTypes::LEVEL, true);
    EXPECT_EQ(t.loadingHintID, 2);
    EXPECT_EQ(t.loadingScreenID, 1);
    // Reads the counters back from the file, which proves that init saved them and did not just
    // change the record in memory.
    TutorialsData saved = reloaded();
    EXPECT_EQ(saved.loadingHintID, 2);
    EXPECT_EQ(saved.loadingScreenID, 1);
}

// With four hints the valid counters are 0 to 3. Any other value, such as 4, 6 or -2, shows hint 0
// and is written back as 0; a valid one stays as it is, because initHints shows a hint without
// advancing.
TEST_F(HudScreens, HintsByCounterWrapAfterTheLast) {
    GameManager::arcadeMode = GameManager::ArcadeModes::WAVES;
    struct Case {
        int32_t counter;
        const char* hint;
        int32_t after;  // the counter as the screen leaves it
    } cases[] = {
        {0, "GAMEPADS SUPPORTED", 0},
        {1, "GET DAILY COINS FROM THE LEADERBOARD", 1},
        {2, "OPEN CRATES TO ACTIVATE POWER-UPS", 2},
        {3, "COLLECT COINS TO BUY UPGRADES", 3},
        {4, "GAMEPADS SUPPORTED", 0},  // wraps when it reaches the count
        {6, "GAMEPADS SUPPORTED", 0},  // a counter already past the count starts again
        {-2, "GAMEPADS SUPPORTED", 0},
    };
    LoadingScreen& screen = loading();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.counter);
        GameManager::playerData->TutorialsData.loadingHintID = c.counter;
        screen.initHints();
        EXPECT_EQ(screen.hintTextArea.get()->text, c.hint);
        EXPECT_EQ(GameManager::playerData->TutorialsData.loadingHintID, c.after);
        EXPECT_FALSE(screen.gamepad.get()->activeSelf()) << "no pad connected";
    }
    // The hint texts depend on the arcade mode as well: counter 1 ends in LEADERBOARD for WAVES
    // and in LEADERBOARDS for SPAWNS.
    GameManager::arcadeMode = GameManager::ArcadeModes::SPAWNS;
    GameManager::playerData->TutorialsData.loadingHintID = 1;
    screen.initHints();
    EXPECT_EQ(screen.hintTextArea.get()->text, "GET DAILY COINS FROM THE LEADERBOARDS");
}

TEST_F(HudScreens, ScreenCounterWrapsAndArcadeBackgroundFollowsTheMode) {
    LoadingScreen& screen = loading();
    // The next check rests on this count: with three screens the valid counters are 0 to 2, so 3
    // is the first one that has to wrap to 0.
    ASSERT_EQ(screen.numScreens, 3);
    auto& t = GameManager::playerData->TutorialsData;
    t.loadingScreenID = 3;
    screen.initHints();
    EXPECT_EQ(t.loadingScreenID, 0);
    // The test leaves the screen counter alone from here on, so the change from image 0 to image 1
    // comes from the level mode.
    GameManager::arcadeLevelMode = GameManager::ArcadeLevelsMode::TANK;
    screen.initHints();
    EXPECT_EQ(screen.bgImage.get()->sprite, screen.screenImagesArcade[0]);
    GameManager::arcadeLevelMode = GameManager::ArcadeLevelsMode::RIFLE;
    screen.initHints();
    EXPECT_EQ(screen.bgImage.get()->sprite, screen.screenImagesArcade[1]);
}

TEST_F(HudScreens, PauseBoxFadesInWhileTimeStandsStillAndCloses) {
    struct Case {
        const char* name;
        bool useExitCross;
        int pointer;
    } cases[] = {{"continue, mouse", false, vk::ui::kMousePointer}, {"cross, touch", true, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vk::GameObject& menu = engine.scene().createObject("MenuArea");
        // Starts dim and inactive, so that the checks after closing can tell that the box itself
        // switched the menu on and raised its alpha to 1.
        menu.addComponent<vk::ui::CanvasGroup>()->alpha = 0.2f;
        menu.setActive(false);
        // What the level controller does when focus returns.
        vk::Ref<vk::GameObject> boxObject = vk::Resources::instantiate("prefabs/UI/PauseBox");
        vk::Time::setTimeScale(0.0f);
        ASSERT_TRUE(boxObject.get());
        DialogBox* box = boxObject.get()->getComponent<DialogBox>();
        ASSERT_TRUE(box);
        box->init("PAUSED", "THE GAME WAITS FOR YOU", &menu);
        EXPECT_EQ(box->textAreaShadow.get()->text, box->textArea.get()->text);
        auto* cg = boxObject.get()->getComponent<vk::ui::CanvasGroup>();
        EXPECT_FLOAT_EQ(cg->alpha, 0.0f);
        // 0.35 s is 21 frames, by which time the fade from 0 has to be complete. The box must take
        // its time from an unscaled clock, and must leave the time scale at 0.
        seconds(0.35f);
        EXPECT_FLOAT_EQ(cg->alpha, 1.0f) << "a scaled fade would never run at time scale 0";
        EXPECT_FLOAT_EQ(vk::Time::timeScale(), 0.0f);

        vk::ui::Button* btn = (c.useExitCross ? box->exitBtn : box->okBtn).get();
        ASSERT_TRUE(btn);
        // The position is read before the click because closing destroys the button together with
        // the box, while release still needs the point.
        const vk::Vec2 at = centreOf(btn->gameObject());
        press(at, c.pointer);
        release(at, c.pointer);
        frames(1);
        EXPECT_FALSE(boxObject.get()) << "closing destroys the box";
        EXPECT_TRUE(menu.activeSelf());
        EXPECT_FLOAT_EQ(menu.getComponent<vk::ui::CanvasGroup>()->alpha, 1.0f);
        // The time scale is global state: without this the next row, and tests after this one,
        // would start with time standing still.
        vk::Time::setTimeScale(1.0f);
    }
}

TEST_F(HudScreens, PauseBoxTakesTheTapsMeantForTheGame) {
    hud->initGame(arcade());
    frames(1);
    PowerButton* b = hud->powerButton2.get();
    // Measured while the power button is still uncovered; the tap then goes to the same pixel with
    // the box in front. The box gets no init here, so blocking taps must not depend on it.
    const vk::Vec2 at = centreOf(b->gameObject());
    vk::Resources::instantiate("prefabs/UI/PauseBox");
    frames(1);
    press(at, 2);
    EXPECT_FALSE(b->isPressed);
    release(at, 2);
}

TEST_F(HudScreens, FirstTutorialStepComesAfterThreeQuartersOfASecond) {
    struct Case {
        const char* name;
        bool skipTutorial;
        const char* text;
        bool aimStick;
    } cases[] = {
        {"skip tutorial", true, "DRAG JOYSTICKS TO MOVE & FIRE", true},
        {"full tutorial", false, "DRAG JOYSTICK TO MOVE", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the scene takes the HUD from SetUp or from the previous row with it, so hud has
        // to be pointed at a new one before it is used again.
        engine.scene().clearAll();
        GameManager::skipTutorial = c.skipTutorial;
        hud = ui::buildLevelHud(engine.scene());
        UI_game::LevelFacts level = arcade();
        level.tutorial = true;
        hud->initGame(level);
        frames(1);
        hud->setupTutorial(level);
        TutorialStep* step = hud->tutorialStepObject.get();
        ASSERT_TRUE(step);
        EXPECT_TRUE(hud->tutorialPending);
        // While the first step is pending the play widgets are already hidden, so the player does
        // not see them flash up before the tutorial.
        for (const auto& b : {hud->powerButton1, hud->powerButton2, hud->powerButton3}) EXPECT_FALSE(shown(b));
        EXPECT_FALSE(shown(hud->scorePanel));
        EXPECT_FALSE(shown(hud->hpPanelArcade));

        // The delay of 0.75 s is 45 frames. The checks sit at 44 and 47, one frame before it and
        // two after, which leaves a little room for rounding in the summed frame times.
        frames(44);  // 0.733 s
        EXPECT_EQ(hud->tutorialStep, 0);
        EXPECT_FALSE(step->gameObject().activeSelf());
        frames(3);  // 0.783 s
        EXPECT_EQ(hud->tutorialStep, 1) << "step 0 shown, step 1 next";
        EXPECT_FALSE(hud->tutorialPending);
        EXPECT_TRUE(hud->isTutorialActive);
        EXPECT_TRUE(step->gameObject().activeSelf());
        EXPECT_EQ(step->textBox.get()->text, c.text);
        EXPECT_FLOAT_EQ(step->progressTargetSeconds, 4.0f);
        EXPECT_EQ(step->progressText.get()->text, "0%");
        // The progress text and its target of 4 s are set in both variants, but only the full
        // tutorial shows the area that holds them.
        EXPECT_EQ(step->progressArea.get()->activeSelf(), !c.skipTutorial);
        EXPECT_TRUE(hud->overlay.get()->activeSelf());
        // Another full second is longer than the first delay, so a step driven by a timer alone
        // would show up here as a 2.
        frames(60);
        EXPECT_EQ(hud->tutorialStep, 1) << "the next step waits for the player";
    }
}

TEST_F(HudScreens, EndingTheTutorialSavesItAndBringsThePlayHudBack) {
    UI_game::LevelFacts level = arcade();
    level.tutorial = true;
    hud->initGame(level);
    frames(1);
    hud->setupTutorial(level);
    // 48 frames, just past the 0.75 s delay, so the tutorial is ended with its first step on the
    // screen. The test below covers ending it earlier.
    seconds(0.8f);
    ASSERT_EQ(hud->tutorialStep, 1);
    hud->endTutorial(true, level);
    frames(1);
    EXPECT_FALSE(hud->isTutorialActive);
    EXPECT_FALSE(shown(hud->tutorialStepObject));
    EXPECT_FALSE(hud->overlay.get()->activeSelf());
    EXPECT_TRUE(shown(hud->closeBtn));
    EXPECT_TRUE(shown(hud->retrySmallBtn));
    // The facts handed to endTutorial are arcade ones, so the numeric panel comes back and the row
    // of hearts stays hidden.
    EXPECT_TRUE(shown(hud->hpPanelArcade));
    EXPECT_FALSE(shown(hud->hpPanel));
    EXPECT_TRUE(shown(hud->scorePanel));
    EXPECT_TRUE(shown(hud->powerButton1)) << "the frost button";
    EXPECT_TRUE(shown(hud->powerButton2));
    EXPECT_TRUE(hud->powerButton2.get()->isButtonEnabled);
    EXPECT_TRUE(GameManager::playerData->TutorialsData.basicTutorialCompleted);
    // The line above checks the record in memory; this one loads the file again, so it fails if
    // the flag was set but not written.
    EXPECT_TRUE(reloaded().basicTutorialCompleted) << "saved";
}

TEST_F(HudScreens, EndingBeforeTheFirstStepDropsThePendingStep) {
    UI_game::LevelFacts level = arcade();
    level.tutorial = true;
    hud->initGame(level);
    hud->setupTutorial(level);
    // Ten frames are 0.17 s, well inside the delay, so the first step is still pending when the
    // tutorial ends. The full second afterwards runs past the moment it was due, and a delay left
    // running would then bring the step up.
    frames(10);
    hud->endTutorial(true, level);
    seconds(1.0f);
    EXPECT_FALSE(shown(hud->tutorialStepObject));
    EXPECT_FALSE(hud->isTutorialActive);
}
