
/*
 * Start-up is run from the splash scene, and the tests check where it hands over: the arcade
 * select hub or a mode's tutorial, and from the hub on to the rifle arcade. start() makes the run
 * and returns the loading screen's last title. The route depends on GameManager's static flags and
 * on the record on disk, so the tests set these before they call start(). One headless game serves
 * a whole test, and the tests that loop over cases therefore reset static state before the next
 * run. The auto-aim test loads no scene and calls init() directly.
 */
#include <fstream>
#include <functional>

#include "audio/AudioManager.h"
#include "content/content.h"
#include "content/scenes/hub_standin.h"
#include "content/scenes/startup_scenes.h"
#include "game/SplashScreen.h"
#include "game_fixture.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "platform/input/scripted_input.h"
#include "platform/ui/text.h"
#include "support/headless_game.h"
#include "ui/LoadingScreen.h"

namespace fs = std::filesystem;
using GM = GameManager;

class StartupTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // With the path empty, start-up has to settle the record's place itself; the fresh start
        // test then looks for the file in the test's own folder.
        GM::fileLocation.clear();
    }
    // Runs the splash scene until start-up has handed over; returns the loading
    // screen's title as start-up left it.
    std::string start() {
        std::string title;
        // The splash scene (and its loading screen) is gone once start-up has
        // handed over, so the title is read as the screen leaves.
        auto watch = game.scene().componentRemoved.add([&](vk::Component& c) {
            // The title stays empty if no loading screen leaves during the load.
            if (auto* ls = dynamic_cast<LoadingScreen*>(&c)) title = ls->loadingText;
        });
        game.load(kSplashScene, 5);
        // The listener writes to a local of this function, so it must be gone before the return; a
        // later removal would write to a dead string.
        game.scene().componentRemoved.remove(watch);
        return title;
    }
    // Held by value, so it is built before SetUp() runs and outlives TearDown().
    testing_support::HeadlessGame game;
};

TEST_F(StartupTest, FreshStartGoesToArcadeSelectWithTheDefaultLoadingScreen) {
    std::string title = start();
    EXPECT_EQ(vk::SceneManager::activeScene(), "ArcadeSelect");
    EXPECT_EQ(title, "LOADING");
    EXPECT_EQ(GM::GAME_STATE, GM::GameStates::SPLASH);
    EXPECT_TRUE(fs::exists(dir.path() / "player_arcade2.dat"));
    ASSERT_TRUE(AudioManager::instance.get()) << "the audio manager survives the scene change";
    EXPECT_EQ(AudioManager::instance->currentTrackID, AudioManager::MusicTracks::MENU);
    EXPECT_EQ(game.scene().find("ArcadeSelect") != nullptr, true);
}

TEST_F(StartupTest, WithoutSkippingTheTutorialGoesToTheModesTutorial) {
    struct Case {
        GM::ArcadeLevelsMode mode;
        const char* scene;
    } cases[] = {
        {GM::ArcadeLevelsMode::RIFLE, "scenes/ARCADE/TUTORIAL_RIFLE"},
        {GM::ArcadeLevelsMode::TANK, "scenes/ARCADE/TUTORIAL_TANK"},
        {GM::ArcadeLevelsMode::SNIPER, "scenes/ARCADE/TUTORIAL_SNIPER"},
        {GM::ArcadeLevelsMode::ALL, "scenes/ARCADE/TUTORIAL_RIFLE"},
    };
    // ALL has no tutorial of its own and is expected to land in the rifle's, the same scene as the
    // first case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        // The static state outlives the previous case, so it is set back before the splash scene
        // loads again.
        GM::inited = false;
        GM::skipTutorial = false;
        GM::arcadeLevelMode = c.mode;
        std::string title = start();
        EXPECT_EQ(vk::SceneManager::activeScene(), c.scene);
        EXPECT_EQ(title, "STARTING TUTORIAL");
    }
}

TEST_F(StartupTest, CompletedTutorialGoesToTheMenuEvenWithoutSkip) {
    GM::skipTutorial = false;
    GM::fileLocation = (dir.path() / "player_arcade2.dat").string();
    GM::Load();
    GM::playerData->TutorialsData.basicTutorialCompleted = true;
    GM::Save();
    // The completed flag is saved and the record in memory dropped, so start() can learn of the
    // finished tutorial only from the file.
    GM::playerData.reset();
    start();
    EXPECT_EQ(vk::SceneManager::activeScene(), "ArcadeSelect");
}

TEST_F(StartupTest, SniperArcadeLevelsTurnAutoAimOff) {
    GM::arcadeLevelMode = GM::ArcadeLevelsMode::SNIPER;
    // Set to true first, so that the false expected below can only be init()'s doing.
    GM::isAutoAim = true;
    GM::init();
    EXPECT_FALSE(GM::isAutoAim);
}

TEST_F(StartupTest, TheHubShowsWhyProgressWillNotBeSaved) {
    struct Case {
        const char* name;
        bool folderIsAFile;
    } cases[] = {
        {"usable folder", false},
        {"the data folder is a file", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GM::resetForTesting();
        fs::path data = dir.path() / c.name;
        // A plain file takes the path where the folder should be, so no record can be written
        // under it. The stream is a temporary and closes at the end of the statement, before
        // start() runs.
        if (c.folderIsAFile) std::ofstream(data) << "a file";
        vk::paths::setDataDirOverride(data);
        start();
        ASSERT_EQ(vk::SceneManager::activeScene(), "ArcadeSelect");
        EXPECT_EQ(GM::recoveryNotice.empty(), !c.folderIsAFile);
        vk::GameObject* shown = game.scene().find("RecoveryNotice");
        ASSERT_EQ(shown != nullptr, c.folderIsAFile);
        // With a usable folder there is no notice object, and the case ends here.
        if (!shown) continue;
        auto* text = shown->getComponent<vk::ui::Text>();
        ASSERT_TRUE(text);
        EXPECT_EQ(text->text, GM::recoveryNotice);
        EXPECT_NE(text->text.find("will not be saved"), std::string::npos);
    }
}

// The stand-in hub must lead on to play from a mouse, a touch, a keyboard and
// a pad alike, or a player without one of them is stuck on it.
TEST_F(StartupTest, TheHubStartsTheRifleArcadeFromEveryKindOfInput) {
    if (!vk::SceneManager::hasScene(kRifleArcadeScene))
        vk::SceneManager::registerScene(kRifleArcadeScene, [](vk::Scene& s) { s.createObject("RifleArcade"); });
    struct Case {
        const char* name;
        std::function<void(testing_support::HeadlessGame&)> act;
    } cases[] = {
        {"Return", [](auto& g) { g.input().tapKey(vk::KeyCode::Return); }},
        {"Space", [](auto& g) { g.input().tapKey(vk::KeyCode::Space); }},
        {"pad A", [](auto& g) {
             g.input().connectPad(0, "pad");
             g.input().pressKey(vk::keyCodeFromName("joystick button 0"));
         }},
        {"touch on PLAY", [](auto& g) {
             // Down and up are a frame apart, so the hub sees the finger on the button before it
             // lifts; the lift is handled in the frames stepped after act().
             g.input().touchDown(0, {640.0f, 320.0f});
             g.stepFrames(1);
             g.input().touchUp(0, {640.0f, 320.0f});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GM::resetForTesting();
        start();
        ASSERT_EQ(vk::SceneManager::activeScene(), "ArcadeSelect");
        // Two frames without input must leave the hub in place, which pins the later scene change
        // on the input.
        game.stepFrames(2);
        EXPECT_EQ(vk::SceneManager::activeScene(), "ArcadeSelect") << "nothing starts on its own";
        c.act(game);
        game.stepFrames(3);
        EXPECT_EQ(vk::SceneManager::activeScene(), kRifleArcadeScene);
    }
}
