// The result screens: the two defeat screens as a real arcade and a real
// campaign defeat leave them (texts, buttons, the upgrades panel, where the
// buttons lead), and the victory screen's objective boxes, coin rewards and
// the late check marks of objectives met for the first time.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/scenes/arcade_rifle.h"
#include "content/scenes/skirmish.h"
#include "game/GAMERULES.h"
#include "game/hud_fixture.h"
#include "level/LevelManager.h"
#include "platform/core/scene_manager.h"
#include "platform/input/scripted_input.h"
#include "platform/settings.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "support/headless_game.h"
#include "ui/DefeatScreen.h"
#include "ui/LevelStars.h"
#include "ui/QuestBox.h"
#include "ui/UpgradesPanel.h"
#include "ui/VictoryScreen.h"

namespace {

// An empty reference counts as not shown, just like an inactive object. The hierarchy is asked,
// not the object's own flag, so a button that is switched on inside a switched-off panel is not
// shown either.
template <class T>
bool shown(const vk::Ref<T>& ref) {
    return ref.get() && ref.get()->gameObject().activeInHierarchy();
}

// A missing label yields a visible placeholder, so a comparison with the expected wording fails
// with readable output instead of dereferencing null.
std::string textOf(const vk::Ref<vk::ui::Text>& ref) { return ref.get() ? ref.get()->text : "<none>"; }

}  // namespace

// Runs a whole headless game per case: play() loads a level and starts it, the test ends it
// through gameOver(), steps time and then reads the screens. level() and hud() look the objects up
// through LevelManager::instance on every call, so they need a loaded level and follow a reload,
// where a kept reference would not.
class DefeatScreens : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Written before play() builds the game, so the game is created with the setting in place.
        // The store is global, hence the clear() in TearDown().
        vk::Settings::global().set(DBHandler::kEnabledSetting, "false");
    }
    void TearDown() override {
        // The game goes first, while the settings and the base fixture it was built on still
        // stand.
        game.reset();
        vk::Settings::global().clear();
        GameFixture::TearDown();
    }

    // The mode and the saved record come before the game is built, so loading the scene already
    // finds them. The function returns void because the ASSERT macros need that.
    void play(const char* scene, GameManager::GameModes mode) {
        GameManager::gameMode = mode;
        saveRecordWithTutorialsDone();
        game = std::make_unique<testing_support::HeadlessGame>(testing_support::HeadlessGame::Options{.seed = 5});
        game->load(scene);
        game->stepSeconds(0.5);
        ASSERT_TRUE(LevelManager::instance.get());
        // Holding W for half a second is what gets the level going; gameStarted is checked after
        // the release, so a test does not end a run that never began.
        game->input().pressKey(vk::KeyCode::W);
        game->stepSeconds(0.5);
        game->input().releaseKey(vk::KeyCode::W);
        ASSERT_TRUE(level().gameStarted);
    }
    LevelManager& level() { return *LevelManager::instance.get(); }
    UI_game& hud() { return *level().UI_game.get(); }
    // Press and release get a frame each, so the UI handles them as two separate steps. The centre
    // is read once, before the press, and both events use that same point even if the button moves
    // in between.
    void click(vk::ui::Button& b) {
        game->ui().drawLists();
        const vk::Vec2 at = b.getComponent<vk::ui::RectTransform>()->screenRect().center();
        game->ui().pointerDown(vk::ui::kMousePointer, at);
        game->stepFrames(1);
        game->ui().pointerUp(vk::ui::kMousePointer, at);
        game->stepFrames(1);
    }

    // Null until play() runs; play() replaces it and TearDown() destroys it.
    std::unique_ptr<testing_support::HeadlessGame> game;
};

TEST_F(DefeatScreens, EachDefeatShowsItsScreenWithItsTextsAndButtons) {
    struct Case {
        const char* name;
        const char* scene;
        GameManager::GameModes mode;
        bool arcade;
    } cases[] = {
        {"arcade", kArcadeRifleScene, GameManager::GameModes::ARCADE, true},
        {"campaign", kSkirmishScene, GameManager::GameModes::CAMPAIGN, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        play(c.scene, c.mode);
        level().score = 1250.0f;
        // Both rows make the same call, so which screen appears follows from the mode and scene
        // set in play().
        level().gameOver(false, false);
        game->stepSeconds(0.5);
        DefeatScreen* shownScreen = (c.arcade ? hud().defeatScreenArcade : hud().defeatScreen).get();
        DefeatScreen* other = (c.arcade ? hud().defeatScreen : hud().defeatScreenArcade).get();
        // Both screens must exist in either mode, as the hidden one is dereferenced too.
        ASSERT_TRUE(shownScreen && other);
        EXPECT_TRUE(shownScreen->gameObject().activeSelf());
        EXPECT_FALSE(other->gameObject().activeSelf());
        EXPECT_FALSE(hud().victoryScreen.get()->gameObject().activeSelf());
        EXPECT_TRUE(hud().menuState);

        EXPECT_TRUE(shown(shownScreen->retryBtn));
        // Comparing with c.arcade tests both ways: the arcade row demands the element, the
        // campaign row demands its absence.
        EXPECT_EQ(shown(shownScreen->highscoresBtn), c.arcade);
        EXPECT_EQ(shown(shownScreen->arcadeText), c.arcade);
        EXPECT_EQ(shown(shownScreen->arcadeRecordText), c.arcade);
        EXPECT_EQ(shown(shownScreen->levelSelectBtn), !c.arcade);
        EXPECT_EQ(shown(shownScreen->levelsText), !c.arcade);
        if (c.arcade) {
            // The score is a float, 1250.0, and has to appear without decimals.
            EXPECT_EQ(textOf(shownScreen->arcadeText), "1250");
        } else {
            EXPECT_EQ(textOf(shownScreen->levelsText), "MISSION FAILED");
        }
        UpgradesPanel* panel = hud().upgradesPanel.get();
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->gameObject().activeSelf(), c.arcade) << "the upgrades come with arcade defeats only";
        if (c.arcade) {
            EXPECT_EQ(textOf(panel->headerText), "Attack Rate");
        }

        // The test framework calls these once per test, not per row, so each row resets by hand.
        // The SetUp() after the last row leaves a prepared fixture for the framework's own closing
        // TearDown().
        TearDown();
        SetUp();
    }
}

TEST_F(DefeatScreens, TheArcadeScreensButtonsRetryInPlaceOrLeaveForTheHub) {
    struct Case {
        const char* name;
        // A pointer to member, because the screen does not exist yet when the table is written; it
        // is applied to the screen of the level each row loads.
        vk::Ref<vk::ui::Button> DefeatScreen::*button;
        const char* scene;  // where the button leads; the level itself for a retry
    } cases[] = {
        {"retry", &DefeatScreen::retryBtn, kArcadeRifleScene},
        {"menu", &DefeatScreen::menuBtn, "ArcadeSelect"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        play(kArcadeRifleScene, GameManager::GameModes::ARCADE);
        // Any value but zero will do: it makes the zero score after a retry prove a reset.
        level().score = 300.0f;
        level().gameOver(false, false);
        game->stepSeconds(3.0);  // past the game-over delay, when the buttons answer
        vk::ui::Button* b = (hud().defeatScreenArcade.get()->*c.button).get();
        ASSERT_TRUE(b);
        click(*b);
        game->stepSeconds(1.0);
        EXPECT_EQ(vk::SceneManager::activeScene(), c.scene);
        // Wrapped in a string so the text is compared, not the two pointers.
        if (std::string(c.scene) == kArcadeRifleScene) {
            ASSERT_TRUE(LevelManager::instance.get());
            EXPECT_FALSE(level().isGameOver) << "retry starts the level again in place";
            EXPECT_FLOAT_EQ(level().score, 0.0f);
            EXPECT_FALSE(hud().defeatScreenArcade.get()->gameObject().activeSelf());
            EXPECT_FALSE(hud().upgradesPanel.get()->gameObject().activeSelf());
        }
        TearDown();
        SetUp();
    }
}

// Works on the HUD alone, without playing a level: a test fills the progress record, calls the
// screen's setup() by hand and reads the boxes.
class VictoryScreenTest : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        hud->initGame(campaign());
        screen = hud->victoryScreen.get();
        ASSERT_TRUE(screen);
        progress = std::make_shared<LevelProgress>();
        progress->levelID = "A1";
        // The test keeps a pointer to the same record, so flags set through progress are the ones
        // setup() finds.
        GameManager::currentLevelProgress = progress;
    }
    void TearDown() override {
        // The mode is static and the tests change it, so it is put to a fixed value before the
        // next test.
        GameManager::gameMode = GameManager::GameModes::ARCADE_LEVELS;
        HudFixture::TearDown();
    }
    // Reads the check mark's own flag, not the hierarchy, so it also answers while the screen
    // itself is switched off.
    bool marked(const vk::Ref<QuestBox>& box) { return box.get()->completeBox.get()->activeSelf(); }
    // Drops the record in memory before loading, so the count can only come from the file, then
    // puts the old record back so the test goes on with the same object.
    int coinsOnFile() {
        const std::string file = GameManager::fileLocation;
        auto keep = GameManager::playerData;
        GameManager::playerData.reset();
        GameManager::Load();
        const int coins = GameManager::playerData->profileData.numCoins;
        GameManager::playerData = keep;
        return coins;
    }

    VictoryScreen* screen = nullptr;
    std::shared_ptr<LevelProgress> progress;
};

TEST_F(VictoryScreenTest, TheBoxesNameTheObjectivesOfTheMode) {
    using M = GameManager::GameModes;
    struct Case {
        const char* name;
        M mode;
        // Used only to choose the sprite expected in a campaign row; it is not passed to the
        // screen.
        bool hostages;
        const char* box1;
        const char* box2;
        const char* box3;
        bool secrets;
        const char* clock;
    } cases[] = {
        {"arcade levels", M::ARCADE_LEVELS, true, "Beat the level", "Finish under 01:30", "Don't get hit", false,
         "01:05"},
        // Without a level controller the main objective reads as the hostages.
        {"campaign, hostages", M::CAMPAIGN, true, "Rescue all hostages", "Kill all enemies", "Finish under 01:30", true,
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameManager::gameMode = c.mode;
        // The rows share one screen. Clearing the clock and switching the secrets on first means
        // the empty clock and the hidden secrets are results of this setup(), not leftovers.
        screen->clockText.get()->text.clear();
        screen->secretsObject.get()->setActive(true);
        // The time of 65.4 s reads as 01:05 on the clock, the limit of 90 s as 01:30 in the
        // objective, and 2 of 5 secrets as 2/5. The empty list means no objective is new.
        screen->setup(65.4f, 90.0f, 2.0f, 5.0f, {});
        EXPECT_EQ(textOf(screen->box1.get()->objectiveText), c.box1);
        EXPECT_EQ(textOf(screen->box2.get()->objectiveText), c.box2);
        EXPECT_EQ(textOf(screen->box3.get()->objectiveText), c.box3);
        EXPECT_EQ(screen->secretsObject.get()->activeSelf(), c.secrets);
        EXPECT_EQ(textOf(screen->clockText), c.clock);
        if (c.secrets) {
            EXPECT_EQ(textOf(screen->secretsText), "2/5");
        }
        QuestBox& b1 = *screen->box1.get();
        EXPECT_EQ(b1.image.get()->sprite, c.mode == M::ARCADE_LEVELS ? b1.image_checkmark
                                          : c.hostages                 ? b1.image_hostages
                                                                       : b1.image_targets);
        EXPECT_EQ(screen->box3.get()->image.get()->sprite,
                  c.mode == M::ARCADE_LEVELS ? screen->box3.get()->image_hp : screen->box3.get()->image_time);
        const std::string reward = std::to_string(GAMERULES::getCoinRewardLevel(1, 1));
        for (const auto* box : {screen->box1.get(), screen->box2.get(), screen->box3.get()}) {
            EXPECT_FALSE(textOf(box->coinRewardText).empty());
            // The shadow is a label of its own and has to carry the same text.
            EXPECT_EQ(textOf(box->coinRewardText), textOf(box->coinRewardTextShadow));
        }
        EXPECT_EQ(textOf(b1.coinRewardText), reward);
        EXPECT_TRUE(marked(screen->box1)) << "finishing is always met on a victory";
    }
}

TEST_F(VictoryScreenTest, NewObjectivesPayOnceAndTheirMarksArriveLate) {
    GameManager::gameMode = GameManager::GameModes::CAMPAIGN;
    GameManager::playerData->profileData.numCoins = 10;
    // Saved as well, so memory and file both start from 10 coins.
    GameManager::Save();
    // The result step has already set the flags and stars of what was met.
    progress->objective_completed = true;
    progress->objective_enemiesKilled = true;
    progress->objective_timerBeat = true;
    progress->numStars = 3;
    // The list given to setup() counts from zero, the rewards from one: entries 1 and 2 are boxes
    // 2 and 3, paid by levels 2 and 3. Box 1 is met but not new, so it adds nothing.
    const int reward = GAMERULES::getCoinRewardLevel(2, 1) + GAMERULES::getCoinRewardLevel(3, 1);
    // With a reward of zero the coin checks below would pass without any payment.
    ASSERT_GT(reward, 0);

    screen->gameObject().setActive(true);
    screen->setup(50.0f, 90.0f, 0.0f, 0.0f, {1, 2});
    EXPECT_EQ(GameManager::playerData->profileData.numCoins, 10 + reward);
    EXPECT_EQ(coinsOnFile(), 10 + reward) << "the reward was not saved";
    EXPECT_TRUE(marked(screen->box1));
    EXPECT_FALSE(marked(screen->box2)) << "a new mark shows at once";
    EXPECT_FALSE(marked(screen->box3));
    LevelStars& stars = *screen->levelStars.get();
    // The stars do not wait for the marks: all three are lit while boxes 2 and 3 are still
    // unmarked.
    EXPECT_TRUE(stars.star1.get()->isActive && stars.star2.get()->isActive && stars.star3.get()->isActive);
    // The marks are still off after 0.3 s and on after 0.3 + 0.15 = 0.45 s, so the delay must end
    // between the two.
    seconds(0.3f);
    EXPECT_FALSE(marked(screen->box2));
    seconds(0.15f);
    EXPECT_TRUE(marked(screen->box2));
    EXPECT_TRUE(marked(screen->box3));

    // The same victory again meets nothing new: no pay, marks shown at once.
    screen->setup(50.0f, 90.0f, 0.0f, 0.0f, {});
    EXPECT_EQ(GameManager::playerData->profileData.numCoins, 10 + reward);
    // No frame runs between setup() and these checks, so the marks cannot have come from a delay.
    EXPECT_FALSE(screen->delayActive);
    EXPECT_TRUE(marked(screen->box2));
    EXPECT_TRUE(marked(screen->box3));
}

// The boxes read different flags by mode: in a campaign box 2 follows the enemies and box 3 the
// clock, in a wave level box 2 follows the clock and box 3 the health. The first row sets the
// health flag too, yet box 3 stays unmarked, as a campaign does not use it.
TEST_F(VictoryScreenTest, MarksFollowTheLevelsFlagsInEachMode) {
    using M = GameManager::GameModes;
    struct Case {
        const char* name;
        M mode;
        bool enemies, timer, hp;
        bool box2, box3;
    } cases[] = {
        {"campaign: enemies", M::CAMPAIGN, true, false, true, true, false},
        {"campaign: clock", M::CAMPAIGN, false, true, false, false, true},
        {"wave level: clock", M::ARCADE_LEVELS, true, true, false, true, false},
        {"wave level: unhurt", M::ARCADE_LEVELS, false, false, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameManager::gameMode = c.mode;
        progress->objective_enemiesKilled = c.enemies;
        progress->objective_timerBeat = c.timer;
        progress->objective_hpBeat = c.hp;
        // The same screen serves all rows, so setup() must also take marks away: box 2 is marked
        // in the first row and has to be clear in the second.
        screen->setup(50.0f, 90.0f, 0.0f, 0.0f, {});
        EXPECT_EQ(marked(screen->box2), c.box2);
        EXPECT_EQ(marked(screen->box3), c.box3);
    }
}
