// The tutorials as a player meets them in the rifle arcade: a fresh record's
// first move, the nuke hint that holds the run until the nuke is fired, the
// numbered steps of the basic tutorial when it is not skipped, the wrong-input
// alerts, and the one-off ability hints with what each leaves in the record.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "characters/Joystick.h"
#include "characters/Movement.h"
#include "characters/Player.h"
#include "characters/PlayerCharacter.h"
#include "content/scenes/arcade_rifle.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "game_fixture.h"
#include "level/LevelManager.h"
#include "online/DBHandler.h"
#include "planets/GravityObject.h"
#include "platform/core/gameobject.h"
#include "platform/core/run_report.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/input/scripted_input.h"
#include "platform/settings.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "support/headless_game.h"
#include "ui/DefeatScreen.h"
#include "ui/PowerButton.h"
#include "ui/UpgradeBtn.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "ui/TutorialAbility.h"
#include "ui/TutorialStep.h"
#include "ui/UI_game.h"
#include "ui/UpgradesPanel.h"

namespace {

using Game = testing_support::HeadlessGame;

// A test calls start() first, since the helpers below reach the HUD and the player through the
// level that start() loads and do not check that it is there. Tests that loop over rows call
// TearDown() and SetUp() by hand after a row, so both must bear being run several times within one
// test; the last SetUp() is undone by the test framework's own TearDown().
class TutorialScenario : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Set before a game exists, so that start() loads the level with the setting already in
        // force.
        vk::Settings::global().set(DBHandler::kEnabledSetting, "false");
    }
    void TearDown() override {
        // The game goes first, while the settings and the data folder it ran with are still there.
        game.reset();
        vk::Settings::global().clear();
        // The time scale is global and the vehicle exit hint sets it to 0; a test that stops
        // halfway through would otherwise freeze the next one.
        vk::Time::setTimeScale(1.0f);
        GameFixture::TearDown();
    }

    // Loads the rifle arcade on an empty data folder, or on one that holds just the record with
    // its tutorials done. It leaves GameManager::skipTutorial and isAutoAim alone, so a test that
    // needs them set does so before the call. A failed assertion in here returns from start()
    // alone, not from the test.
    void start(bool tutorialDone) {
        // Nothing of an earlier run may be found: not the record, not its copies.
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove_all(entry.path());
        // Written after the folder is emptied, or it would be deleted with the rest, and before
        // the load, so that the level finds it.
        if (tutorialDone) saveRecordWithTutorialsDone();
        game = std::make_unique<Game>(Game::Options{.seed = 42});
        game->load(kArcadeRifleScene);
        ASSERT_TRUE(LevelManager::instance.get());
        ASSERT_TRUE(hud());
    }

    LevelManager& level() { return *LevelManager::instance.get(); }
    UI_game* hud() { return level().UI_game.get(); }
    TutorialStep& step() { return *hud()->tutorialStepObject.get(); }
    Movement* movement() { return hud()->playerMovement(); }
    std::string stepText() { return step().textBox.get()->text; }
    // A null object counts as hidden, and so does an active one under an inactive parent. The
    // overloads below apply the same rule to references.
    bool shown(const vk::GameObject* go) { return go && go->activeInHierarchy(); }
    template <class T>
    bool shown(const vk::Ref<T>& ref) {
        return ref.get() && ref.get()->gameObject().activeInHierarchy();
    }
    // A game object is not a component and has no gameObject() to go through, so it gets its own
    // overload, which is preferred to the template.
    bool shown(const vk::Ref<vk::GameObject>& ref) { return ref.get() && ref.get()->activeInHierarchy(); }
    // The path length adds up over the run, so tests compare two readings; without a player in the
    // report it reads 0.
    float walked() { return game->report().player ? game->report().player->pathLength : 0.0f; }

    // What the record on disk says, read as the next start would read it.
    TutorialsData flagsOnFile() {
        // The live record is set aside while Load() reads the file into a new one, so a flag that
        // was set in memory but not saved does not show. The caller gets a copy, and the run goes
        // on with the same record object as before.
        auto keep = GameManager::playerData;
        GameManager::playerData.reset();
        GameManager::Load();
        TutorialsData t = GameManager::playerData->TutorialsData;
        GameManager::playerData = keep;
        return t;
    }

    void holdKey(vk::KeyCode key, double seconds) {
        game->input().pressKey(key);
        game->stepSeconds(seconds);
        game->input().releaseKey(key);
        // Two frames more let the game act on the release before the test looks at the result.
        game->stepFrames(2);
    }

    // The step box's next button, clicked.
    void clickNext() {
        vk::ui::Button* next = step().nextBtn.get();
        ASSERT_TRUE(next && shown(&next->gameObject())) << "no next button to click";
        // Raises the button's event directly, without a pointer, so this does not show that the
        // button can be reached on screen; the test that clicks upgrade and retry sends real
        // touches for that.
        next->onClick.raise();
        game->stepFrames(1);
    }

    std::unique_ptr<Game> game;
};

struct FireInput {
    const char* name;
    // Runs just before the key is pressed: the pad has to be connected before its button can
    // count, while the keyboard needs nothing.
    std::function<void(vk::ScriptedInput&)> prepare;
    vk::KeyCode key;
};

const FireInput kFireInputs[] = {
    {"X key", [](vk::ScriptedInput&) {}, vk::KeyCode::X},
    {"pad button 2", [](vk::ScriptedInput& in) { in.connectPad(0, "Test Pad"); }, vk::joystickButton(2)},
};

TEST_F(TutorialScenario, AFreshRecordsNukeHintHoldsTheRunUntilTheNukeIsFiredAndThenTheWavesStart) {
    for (const FireInput& fire : kFireInputs) {
        SCOPED_TRACE(fire.name);
        start(false);
        // The first move ends the skipped basic tutorial at once.
        game->input().pressKey(vk::KeyCode::W);
        // Steps a frame at a time and stops as soon as the tutorial ends, so the waits below are
        // counted from that moment; 120 frames is the limit.
        for (int f = 0; f < 120 && level().isTutorial; ++f) game->stepFrames(1);
        ASSERT_FALSE(level().isTutorial);
        EXPECT_TRUE(level().gameStarted);
        // The hint is due 3 s into play: 2.5 s is still too early, and the further 1 s below
        // brings play to 3.5 s, past it.
        game->stepSeconds(2.5);
        EXPECT_FALSE(hud()->tutorialNukeActive) << "the hint comes 3 s into play, not sooner";
        EXPECT_FALSE(level().arcadeGameStarted) << "no wave before the nuke tutorial is done";
        game->stepSeconds(1.0);
        ASSERT_TRUE(hud()->tutorialNukeActive) << "no nuke hint 3.5 s into play";
        EXPECT_TRUE(level().isTutorialAnimating);
        EXPECT_TRUE(shown(hud()->tutorialAbility2));
        EXPECT_EQ(hud()->tutorialAbility2.get()->text.get()->text, "FIRE NUKE");
        EXPECT_TRUE(shown(hud()->overlay));
        EXPECT_TRUE(shown(hud()->powerButton2));
        EXPECT_FALSE(shown(hud()->joystick)) << "the sticks give way to the button";

        // Held still: the clock stops and walking does nothing.
        const float clock = level().timePassed;
        // W has been down since the first move and stays down for the next second, so the soldier
        // would walk on if the hint did not hold him.
        const float before = walked();
        game->stepSeconds(1.0);
        EXPECT_FLOAT_EQ(level().timePassed, clock);
        EXPECT_LT(walked() - before, 0.05f) << "the soldier walks while the hint waits";
        game->input().releaseKey(vk::KeyCode::W);

        fire.prepare(game->input());
        // A short press through the input, not a call to the ability, so the route from key or pad
        // button to the nuke is tested as well.
        holdKey(fire.key, 0.1);
        EXPECT_FALSE(hud()->tutorialNukeActive);
        // Read from the file, so the flag must have been saved by now and not merely set in
        // memory.
        EXPECT_TRUE(flagsOnFile().nukeTutorialCompleted) << "the hint is not recorded as done";
        EXPECT_TRUE(level().arcadeGameStarted) << "the waves did not start";
        EXPECT_FALSE(level().isTutorialAnimating) << "the tutorial still holds the controls";
        ASSERT_TRUE(movement());
        EXPECT_TRUE(movement()->isSetup) << "the nuke took the input away for good";
        EXPECT_FALSE(movement()->isMovementPaused);
        EXPECT_FALSE(shown(hud()->overlay));
        EXPECT_TRUE(shown(hud()->joystick));

        // The rest of the run plays with the same keys.
        const float mid = walked();
        // W was released during the hint, so this is a new press and shows that the controls take
        // input again.
        holdKey(vk::KeyCode::W, 2.0);
        EXPECT_GT(walked() - mid, 1.0f) << "W no longer walks after the nuke tutorial";
        game->stepSeconds(4.0);
        // About 6 s have been stepped since the hint ended, 2 s of walking and 4 s of waiting, so
        // a running clock clears the 3 s bound with room to spare.
        EXPECT_GT(level().timePassed, clock + 3.0f) << "the clock does not run after the hint";
        EXPECT_GE(level().wavesReachedInRun, 1) << "no wave started";
        // The next row needs a new game, default settings and an emptied folder; the nuke flag
        // just saved would otherwise suppress its hint.
        TearDown();
        SetUp();
    }
}

TEST_F(TutorialScenario, ARecordWithTheNukeDoneStartsTheWavesWithoutAHint) {
    start(true);
    holdKey(vk::KeyCode::W, 0.5);
    // With the 0.5 s walk this makes 4.5 s of play, well past the 3 s at which a fresh record gets
    // its hint.
    game->stepSeconds(4.0);
    EXPECT_FALSE(hud()->tutorialNukeActive);
    EXPECT_TRUE(level().arcadeGameStarted);
}

// The basic tutorial when it is not skipped: the steps shown one after the
// other, 0, 2 and 5 without auto-aim and 0 and 5 with it, then its end.
TEST_F(TutorialScenario, TheBasicTutorialShowsItsStepsInOrderAndEndsInTheMenu) {
    struct Case {
        bool autoAim;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {false, {"DRAG JOYSTICK TO MOVE", "DRAG + HOLD TO FIRE", "FIRE THE NUKE!"}},
        // With auto-aim the first step's text turns to the targets once the player moves.
        {true, {"DESTROY ALL TARGETS", "FIRE THE NUKE!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.autoAim ? "auto-aim" : "no auto-aim");
        // Both flags must be in place before start(), as the level takes its tutorial from them
        // while it loads.
        GameManager::skipTutorial = false;
        GameManager::isAutoAim = c.autoAim;
        start(false);
        ASSERT_TRUE(level().isTutorial);
        EXPECT_FALSE(shown(hud()->tutorialStepObject)) << "the first step waits 0.75 s after the set-up";
        // Long enough to pass the 0.75 s delay before the first step appears.
        game->stepSeconds(1.2);
        // The player walks a little in the first step, as a player does.
        holdKey(vk::KeyCode::W, 0.3);
        std::vector<std::string> seen;
        for (size_t i = 0; i < c.texts.size(); ++i) {
            ASSERT_TRUE(shown(hud()->tutorialStepObject));
            seen.push_back(stepText());
            // The last text is the nuke step, which is left open here and finished by firing
            // below. Three texts thus take two clicks, and two texts take one.
            if (i + 1 < c.texts.size()) {
                // Completes the step by a direct call, so the test need not walk or shoot for as
                // long as the step asks; the progress bar has its own test below.
                step().tutorialStepCompleted(false);
                clickNext();
            }
        }
        EXPECT_EQ(seen, c.texts);
        // The ability step: completed by the nuke, not by the clock.
        EXPECT_FALSE(step().stepReady);
        EXPECT_TRUE(shown(hud()->tutorialAbility2));
        ASSERT_TRUE(hud()->powerButton2.get());
        EXPECT_TRUE(hud()->powerButton2.get()->isButtonEnabled);
        GravityObject* body = level().playerCharacterClass.get()->gravityObject.get();
        if (!c.autoAim) {
            EXPECT_FLOAT_EQ(body->aimAngle, 90.0f) << "the rifle step aims the nuke ahead";
        }

        holdKey(vk::KeyCode::X, 0.1);
        // Gives the nuke time to fly and go off. It need not hit a soldier for the step to
        // complete.
        game->stepSeconds(4.0);
        EXPECT_EQ(stepText(), "TUTORIAL COMPLETED!") << "the nuke on open ground left the step waiting";
        EXPECT_EQ(step().progressText.get()->text, "100%");
        EXPECT_FALSE(level().isTutorialAnimating);
        // The caption is a text under the button, and the search takes in inactive children too.
        vk::ui::Text* caption = step().nextBtn.get()->gameObject().getComponentInChildren<vk::ui::Text>(true);
        ASSERT_TRUE(caption);
        EXPECT_EQ(caption->text, "MENU");
        clickNext();
        // The change of scene asked for by the click takes effect in these frames, before the
        // active scene is checked.
        game->stepFrames(2);
        const TutorialsData t = flagsOnFile();
        EXPECT_TRUE(t.basicTutorialCompleted);
        EXPECT_TRUE(t.nukeTutorialCompleted) << "the rifle tutorial's end records the nuke as learnt";
        EXPECT_EQ(vk::SceneManager::activeScene(), "ArcadeSelect");
        TearDown();
        SetUp();
    }
}

TEST_F(TutorialScenario, FourSecondsOfWalkingCompleteTheFirstStepAndStoppingStartsItAgain) {
    GameManager::skipTutorial = false;
    start(false);
    game->stepSeconds(1.2);
    ASSERT_EQ(stepText(), "DRAG JOYSTICK TO MOVE");
    // Half of the 4 s the step asks for fills about half the bar, so the bound of 0.3 leaves a
    // margin for the time it takes to get moving.
    holdKey(vk::KeyCode::W, 2.0);
    const float halfway = step().progressPercent;
    EXPECT_GT(halfway, 0.3f) << "walking does not fill the bar";
    EXPECT_FALSE(shown(step().nextBtn));
    // No key is down for this half second, which is enough to count as stopping and to empty the
    // bar.
    game->stepSeconds(0.5);
    EXPECT_FLOAT_EQ(step().progressPercent, 0.0f) << "stopping keeps the progress";
    EXPECT_TRUE(hud()->isTutorialFailPending) << "stopping gives no alert";

    // The bar starts from zero again, so the full 4 s are needed; 0.3 s is added as a margin.
    holdKey(vk::KeyCode::W, 4.3);
    EXPECT_FLOAT_EQ(step().progressPercent, 1.0f);
    EXPECT_EQ(step().progressText.get()->text, "100%");
    EXPECT_TRUE(shown(step().nextBtn)) << "a completed step offers no way on";
    EXPECT_FALSE(step().stepReady);
    ASSERT_TRUE(movement());
    EXPECT_TRUE(movement()->isTutorialPaused) << "the soldier is not held while the message shows";
    // The click both lets the soldier go and brings on the next step, as the two checks after it
    // show.
    clickNext();
    EXPECT_FALSE(movement()->isTutorialPaused);
    EXPECT_EQ(stepText(), "DRAG + HOLD TO FIRE");
}

TEST_F(TutorialScenario, WithAutoAimTheFirstStepsBarDoesNotMove) {
    GameManager::skipTutorial = false;
    GameManager::isAutoAim = true;
    start(false);
    game->stepSeconds(1.2);
    // The same 2 s of walking fill the bar about halfway without auto-aim; here it must stay at
    // 0%, because the step asks for targets and not for movement.
    holdKey(vk::KeyCode::W, 2.0);
    EXPECT_EQ(step().progressText.get()->text, "0%");
    EXPECT_EQ(stepText(), "DESTROY ALL TARGETS");
}

// Wrong input: the sound and buzz come at most once a second, and only when
// the progress changed since the last reset.
TEST_F(TutorialScenario, AWrongInputAlertsOnceASecondAndOnlyOnNewProgress) {
    GameManager::skipTutorial = false;
    start(false);
    game->stepSeconds(1.2);
    UI_game& h = *hud();
    // The input code stays out of it: the rows are the wrong inputs.
    ASSERT_TRUE(movement());
    // With the movement's own input handling off, the idle player cannot reset the progress
    // between rows and use up an alert.
    movement()->isSetup = false;
    struct Row {
        const char* what;
        float progress;
        double waitBefore;
        bool signalled;  // a new failure signal starts with this call
    };
    // The rows run in sequence on one game, and the waits add up. The first signals at 0 s. The
    // second comes at 0.2 s with nothing new. The third comes at 0.3 s with new progress, but
    // within the second. The fourth comes at 1.5 s with new progress, and signals again.
    const Row rows[] = {
        {"first wrong input", 0.5f, 0.0, true},
        {"the same progress again", 0.0f, 0.2, false},
        {"new progress within the second", 0.4f, 0.1, false},
        {"new progress after the second", 0.3f, 1.2, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        game->stepSeconds(r.waitBefore);
        // The bar as the player left it before the wrong input.
        step().stepReady = false;
        step().updateProgress(r.progress);
        const bool pendingBefore = h.isTutorialFailPending;
        const float timerBefore = h.tutorialFailTimer;
        h.resetTutorialStepProgress(1, true);
        // The pending flag may still be set from an earlier alert, so it does not prove a new one.
        // A new alert shows either as the flag going up or as the timer falling back, which means
        // it was restarted.
        const bool signalled = h.isTutorialFailPending && (!pendingBefore || h.tutorialFailTimer < timerBefore);
        EXPECT_EQ(signalled, r.signalled);
    }
}

// The one-off hints: what each shows and what its end leaves in the record.
TEST_F(TutorialScenario, EachAbilityHintShowsItsMarkerAndRecordsItsEnd) {
    struct Row {
        const char* name;
        std::function<void(UI_game&)> begin;
        std::function<void(UI_game&)> end;
        // Three of the hints share the second marker, so the label is what tells them apart.
        std::function<vk::Ref<TutorialAbility>(UI_game&)> marker;
        const char* label;
        std::function<bool(const TutorialsData&)> saved;
        // False where the hint belongs to another mode than the rifle arcade played here: it can
        // be shown and ended, but its end must leave no mark in the record.
        bool savedExpected;
    };
    const Row rows[] = {
        {"freeze", [](UI_game& h) { h.startFreezeTutorial(); }, [](UI_game& h) { h.endFreezeTutorial(true); },
         [](UI_game& h) { return h.tutorialAbility1; }, "FREEZE ENEMIES",
         [](const TutorialsData& t) { return t.freezeTutorialCompleted; }, true},
        {"vehicle exit", [](UI_game& h) { h.startVehicleExitTutorial(); }, [](UI_game& h) { h.checkVehicleExitTutorial(); },
         [](UI_game& h) { return h.tutorialAbility3; }, "VECHICLE EXPLODING",
         [](const TutorialsData& t) { return t.vehicleExitTutorialCompleted; }, true},
        {"boost in an arcade level", [](UI_game& h) { h.startTutorialBoost(); },
         [](UI_game& h) { h.endVehicleBoostTutorial(true); }, [](UI_game& h) { return h.tutorialAbility2; }, "BOOST",
         [](const TutorialsData& t) { return t.vehicleBoostTutorialCompleted; }, false},
        {"time vision outside the sniper arcade", [](UI_game& h) { h.startTutorialSniper(); },
         [](UI_game& h) { h.endSniperTutorial(true); }, [](UI_game& h) { return h.tutorialAbility2; },
         "ACTIVATE TIME VISION", [](const TutorialsData& t) { return t.sniperTutorialCompleted; }, false},
        {"flamestrike outside the tank arcade", [](UI_game& h) { h.startTutorialBoost2(); },
         [](UI_game& h) { h.endVehicleBoost2Tutorial(true); }, [](UI_game& h) { return h.tutorialAbility2; },
         "ACTIVATE FLAMESTRIKE", [](const TutorialsData& t) { return t.vehicleBoost2TutorialCompleted; }, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        start(true);
        if (auto& data = GameManager::playerData) {
            // The freeze flag is cleared and saved, because the check reads the file: a true found
            // there afterwards must come from the end of the hint.
            data->TutorialsData.freezeTutorialCompleted = false;
            GameManager::Save();
        }
        holdKey(vk::KeyCode::W, 0.3);
        UI_game& h = *hud();
        r.begin(h);
        // The marker is fetched once and kept, so the check after the end looks at the same object
        // that was shown.
        TutorialAbility* marker = r.marker(h).get();
        ASSERT_TRUE(marker);
        EXPECT_TRUE(shown(&marker->gameObject()));
        EXPECT_EQ(marker->text.get()->text, r.label);
        EXPECT_TRUE(shown(h.overlay));
        game->stepFrames(2);
        r.end(h);
        EXPECT_FALSE(shown(&marker->gameObject())) << "the marker stays after the hint";
        EXPECT_EQ(r.saved(flagsOnFile()), r.savedExpected);
        TearDown();
        SetUp();
    }
}

TEST_F(TutorialScenario, TheVehicleExitHintStopsTheClockUntilTheButton) {
    start(true);
    holdKey(vk::KeyCode::W, 0.3);
    hud()->startVehicleExitTutorial();
    EXPECT_FLOAT_EQ(vk::Time::timeScale(), 0.0f);
    const float clock = level().timePassed;
    // The frames are still stepped with the time scale at 0, so a level clock that ignored the
    // scale would move on here.
    game->stepSeconds(1.0);
    EXPECT_FLOAT_EQ(level().timePassed, clock) << "the game runs on under the hint";
    hud()->checkVehicleExitTutorial();
    EXPECT_FLOAT_EQ(vk::Time::timeScale(), 1.0f);
    EXPECT_FALSE(hud()->tutorialVehicleExitActive);
}

TEST_F(TutorialScenario, TheFreezeHintHoldsEveryoneUntilTheFrostIsUsed) {
    start(true);
    if (auto& data = GameManager::playerData) data->TutorialsData.freezeTutorialCompleted = false;
    holdKey(vk::KeyCode::W, 0.3);
    hud()->startFreezeTutorial();
    EXPECT_TRUE(level().isPaused) << "the enemies move on under the freeze hint";
    ASSERT_TRUE(hud()->overlayCg.get());
    EXPECT_TRUE(hud()->overlayCg.get()->blocksRaycasts);
    // The frost is button 1's ability: C on the keyboard.
    holdKey(vk::KeyCode::C, 0.1);
    EXPECT_FALSE(hud()->tutorialFreezeActive) << "the frost did not end the hint";
    EXPECT_FALSE(level().isPaused);
    EXPECT_TRUE(flagsOnFile().freezeTutorialCompleted);
}

TEST_F(TutorialScenario, TheUpgradeHintComesAfterTheFirstDefeatAndTheFirstPurchaseEndsIt) {
    start(true);
    if (auto& data = GameManager::playerData) {
        data->TutorialsData.upgradeTutorialCompleted = false;
        // Without coins for an upgrade the hint does not come at all, as the last test shows.
        data->profileData.numCoins = 50;
    }
    holdKey(vk::KeyCode::W, 0.3);
    level().gameOver(false, false);
    game->stepSeconds(1.0);
    EXPECT_FALSE(hud()->tutorialUpgradeActive) << "the hint comes 1.5 s after the defeat";
    // Brings the wait to 1.7 s after the defeat, past the 1.5 s delay; the check at 1 s was before
    // it.
    game->stepSeconds(0.7);
    ASSERT_TRUE(hud()->tutorialUpgradeActive);
    EXPECT_TRUE(shown(hud()->tutorialUpgrade));
    EXPECT_TRUE(flagsOnFile().upgradeTutorialCompleted) << "the hint is recorded when it is scheduled";
    // Called directly, with no click; whether the button can be reached is the next test's
    // concern.
    hud()->upgradesPanel.get()->buyUpgrade();
    EXPECT_FALSE(hud()->tutorialUpgradeActive);
    EXPECT_FALSE(shown(hud()->tutorialUpgrade));
}

// An earlier hint brought the darkening overlay to the front; the first
// defeat's purchase and the retry after it must still reach their buttons.
TEST_F(TutorialScenario, AfterAHintTheFirstDefeatsUpgradeAndRetryAreClickable) {
    start(true);
    if (auto& data = GameManager::playerData) {
        data->TutorialsData.upgradeTutorialCompleted = false;
        data->TutorialsData.freezeTutorialCompleted = false;
        // Exactly the price of the first attack rate upgrade, so a purchase leaves 0 coins and a
        // missed click leaves 3.
        data->profileData.numCoins = 3;
    }
    holdKey(vk::KeyCode::W, 0.3);
    // This hint is run from start to end just to leave the overlay where it puts it; the defeat
    // that follows then has to cope with that order.
    hud()->startFreezeTutorial();
    holdKey(vk::KeyCode::C, 0.1);
    ASSERT_FALSE(hud()->tutorialFreezeActive);
    level().gameOver(false, false);
    game->stepSeconds(2.0);
    ASSERT_TRUE(hud()->tutorialUpgradeActive);

    // Sends a real touch to the middle of the button, so anything lying in front of it that takes
    // touches would swallow the click. The position is read anew on each call, after the draw
    // lists are built, and a frame passes between down and up so that both are seen.
    auto click = [&](vk::GameObject& button) {
        game->ui().drawLists();
        const vk::Vec2 at = button.getComponent<vk::ui::RectTransform>()->screenRect().center();
        game->input().touchDown(1, at);
        game->stepFrames(1);
        game->input().touchUp(1, at);
        game->stepFrames(2);
    };
    UpgradesPanel* panel = hud()->upgradesPanel.get();
    click(panel->upgradeBtn.get()->gameObject());
    EXPECT_EQ(GameManager::playerData->profileData.numCoins, 0) << "the click did not buy the upgrade";
    EXPECT_EQ(GameManager::playerData->characterUpgrades_RIFLE.attackRate, 1);
    EXPECT_FALSE(hud()->tutorialUpgradeActive);
    DefeatScreen* defeat = hud()->defeatScreenArcade.get();
    ASSERT_TRUE(defeat && defeat->retryBtn.get());
    // Lets the screen settle after the purchase before the retry button's position is read.
    game->stepSeconds(0.5);
    click(defeat->retryBtn.get()->gameObject());
    game->stepSeconds(0.5);
    EXPECT_FALSE(level().isGameOver) << "the retry button could not be clicked";
    // Read from the static counter, which outlives a single level, so the retry has to set it back
    // itself.
    EXPECT_EQ(LevelManager::wavesReachedInRun, 1) << "the retry is not back at wave 1";
    EXPECT_FLOAT_EQ(level().score, 0.0f);
}

// The hint waits for a purchase; a player who cannot pay for one is not held.
TEST_F(TutorialScenario, WithoutTheCoinsForAnUpgradeTheFirstDefeatHoldsNobody) {
    start(true);
    if (auto& data = GameManager::playerData) {
        data->TutorialsData.upgradeTutorialCompleted = false;
        data->profileData.numCoins = 0;
    }
    holdKey(vk::KeyCode::W, 0.3);
    level().gameOver(false, false);
    // Past the 1.5 s after which the hint would have appeared, so its absence is not just a matter
    // of timing.
    game->stepSeconds(2.0);
    EXPECT_FALSE(hud()->tutorialUpgradeActive);
    EXPECT_FALSE(level().isPaused);
    EXPECT_FALSE(shown(hud()->upgradesPanel.get()->overlay)) << "the retry stays dimmed";
    // A direct call: the check above covers the dimming, and this one shows that the defeat can be
    // left without buying anything.
    level().retry();
    game->stepSeconds(0.5);
    EXPECT_FALSE(level().isGameOver);
}

}  // namespace
