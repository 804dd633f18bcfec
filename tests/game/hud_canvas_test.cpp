// The level HUD as a whole: what initGame shows under each rule set, the
// power buttons and small buttons through the engine's pointer path, the
// pulses and the result screen at the level's end.
#include <gtest/gtest.h>

#include "game/hud_fixture.h"
#include "platform/core/transform.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "ui/CrateSpawningBar.h"
#include "support/hud_peers.h"
#include "ui/AmmoPanel.h"
#include "ui/DefeatScreen.h"
#include "ui/DifficultyPanel.h"
#include "ui/FeedbackBox.h"
#include "ui/HpPanel.h"
#include "ui/PowerButton.h"
#include "ui/ScorePanel.h"
#include "ui/TutorialAbility.h"
#include "ui/VictoryScreen.h"

namespace {

// A null reference counts as not shown. EXPECT_TRUE therefore demands that the part exists and is
// active, while EXPECT_FALSE also accepts a part that is absent.
template <class T>
bool shown(const vk::Ref<T>& ref) {
    return ref.get() && ref.get()->gameObject().activeSelf();
}
// For references to a GameObject itself; as a non-template it is preferred over the template
// above, which goes through the component's gameObject().
bool shown(const vk::Ref<vk::GameObject>& ref) { return ref.get() && ref.get()->activeSelf(); }

using Icon = PowerButton::IconTypes;

// Gives the object that should be the button's buttonObject for an icon, so a test can compare
// pointers and not just ask whether some icon is visible.
vk::GameObject* iconObject(PowerButton& b, Icon icon) {
    switch (icon) {
        case Icon::CROSSHAIR: return b.icon_crosshair.get();
        case Icon::GRENADE: return b.icon_grenade.get();
        case Icon::BOOST: return b.icon_boost.get();
        case Icon::BOOST_2: return b.icon_boost2.get();
        case Icon::SNIPER: return b.icon_sniper.get();
        case Icon::NUKE: return b.icon_nuke.get();
        case Icon::FROST: return b.icon_frost.get();
    }
    // Reached only for a value outside the listed icons. A new icon needs its own case, or it is
    // compared with null.
    return nullptr;
}

}  // namespace

using HudCanvas = HudFixture;

TEST_F(HudCanvas, InitGameShowsWhatEachRuleSetUses) {
    using A = LevelManager::ArcadeTypes;
    // The rows are filled by position, so a new flag has to be put at the same place in each of
    // them.
    struct Case {
        const char* name;
        UI_game::LevelFacts level;
        // Goes into a static of GameManager and not into the level facts.
        bool autoAim;
        bool ammo, score, highscores, hpNumber, hearts, difficulty, aimStickHidden;
        // The icon expected on power button 2: NUKE for rifle, BOOST_2 for tank, SNIPER for sniper
        // and GRENADE for the campaign.
        Icon secondary;
    } cases[] = {
        {"arcade rifle", arcade(A::RIFLE), false, false, true, true, true, false, true, false, Icon::NUKE},
        {"arcade tank", arcade(A::TANK), false, false, true, true, true, false, true, false, Icon::BOOST_2},
        {"arcade sniper, auto-aim", arcade(A::SNIPER), true, false, true, true, true, false, true, true, Icon::SNIPER},
        {"arcade campaign level", [] { auto f = arcade(A::RIFLE); f.arcadeLevel = false; return f; }(), false,
         false, false, false, true, false, true, false, Icon::NUKE},
        {"campaign", campaign(), false, true, false, false, false, true, false, false, Icon::GRENADE},
    };
    // The fourth row is a mix: with arcadeLevel false, the arcade health number and difficulty
    // panel stay, but score and high scores go.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the HUD of the previous round, so hud must not be used again until it is assigned
        // two lines further down.
        engine.scene().clearAll();
        // Set in each round because a static keeps its value from one case to the next, and set
        // before the HUD is built and initialised.
        GameManager::isAutoAim = c.autoAim;
        hud = ui::buildLevelHud(engine.scene());
        hud->initGame(c.level);
        frames(1);
        EXPECT_EQ(shown(hud->ammoPanel), c.ammo);
        EXPECT_EQ(shown(hud->scorePanel), c.score);
        EXPECT_EQ(shown(hud->highscoresSmallBtn), c.highscores);
        // Health is shown one way at a time: in each row exactly one of the arcade number and the
        // hearts is expected.
        EXPECT_EQ(shown(hud->hpPanelArcade), c.hpNumber);
        EXPECT_EQ(shown(hud->hpPanel), c.hearts);
        EXPECT_EQ(shown(hud->difficultyPanel), c.difficulty);
        EXPECT_TRUE(shown(hud->closeBtn));
        EXPECT_TRUE(shown(hud->retrySmallBtn));
        EXPECT_FALSE(shown(hud->endLevelBtn));
        EXPECT_FALSE(shown(hud->crateSpawningBar));
        EXPECT_FALSE(shown(hud->feedbackText));
        EXPECT_FALSE(shown(hud->victoryScreen));
        EXPECT_FALSE(shown(hud->overlay));
        EXPECT_FALSE(hud->menuState);
        // Must be an ASSERT, as the next lines dereference the button.
        ASSERT_TRUE(hud->powerButton2.get());
        EXPECT_TRUE(shown(hud->powerButton2));
        // Compares identity: the active icon object has to be the very one that belongs to the
        // expected icon.
        EXPECT_EQ(hud->powerButton2.get()->buttonObject.get(), iconObject(*hud->powerButton2.get(), c.secondary));
        EXPECT_TRUE(shown(hud->powerButton2.get()->buttonObject));
        // Frost: on button 1 with auto-aim, else button 3 takes button 1's role.
        PowerButton* frost = hud->powerButton1.get();
        ASSERT_TRUE(frost);
        // The reference powerButton1 names a role and not a fixed object. Without auto-aim it
        // points at the object called PowerButton3, so code using it must not assume which button
        // it gets.
        EXPECT_EQ(frost->gameObject().name, c.autoAim ? "PowerButton1" : "PowerButton3");
        EXPECT_EQ(frost->buttonObject.get(), frost->icon_frost.get());
        EXPECT_TRUE(frost->gameObject().activeSelf());
        EXPECT_EQ(frost->isButtonEnabled, c.autoAim) << "button 3 starts disabled until its cool-down is over";
        if (!c.autoAim) {
            // The tutorial hint moves along with the role, so tutorialAbility1 then refers to
            // TutorialAbility3.
            EXPECT_EQ(hud->tutorialAbility1.get()->gameObject().name, "TutorialAbility3");
            // Looked up by name because hud->powerButton1 no longer leads to this object; it has
            // to be hidden, or two buttons would stand for one role.
            vk::Transform* first = hud->transform().find("PowerButton1");
            ASSERT_TRUE(first);
            EXPECT_FALSE(first->gameObject().activeSelf());
        }
        ASSERT_TRUE(hud->timer.get());
        EXPECT_EQ(hud->timer.get()->text, "0");
        EXPECT_FLOAT_EQ(hud->timer.get()->color.a, 0.5f);
    }
}

TEST_F(HudCanvas, PowerButtonsAnswerMouseAndTouchesThroughThePointerPath) {
    hud->initGame(arcade());
    frames(1);
    struct Case {
        const char* name;
        // The mouse and the touches share one pointer number space, so the same press and release
        // helpers serve both.
        int pointer;
        bool enabled;
    } cases[] = {
        {"mouse, enabled", vk::ui::kMousePointer, true},
        {"touch, enabled", 3, true},
        {"touch, disabled", 7, false},
    };
    PowerButton* b = hud->powerButton2.get();
    ASSERT_TRUE(b);
    // Taken after a frame has run, and reused for each case because the button stays in place.
    const vk::Vec2 at = centreOf(b->gameObject());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.enabled ? b->enable() : b->disable();
        press(at, c.pointer);
        // Holds for the disabled case too: isPressed follows the pointer, and only the highlight
        // depends on the button being enabled.
        EXPECT_TRUE(b->isPressed);
        EXPECT_EQ(b->overlay.get()->activeSelf(), c.enabled) << "the pressed highlight shows only when enabled";
        release(at, c.pointer);
        EXPECT_FALSE(b->isPressed);
        EXPECT_FALSE(b->overlay.get()->activeSelf());
    }
    // Disabled looks disabled.
    EXPECT_FLOAT_EQ(b->cg.get()->alpha, 0.6f);
    // The last case left the button disabled at alpha 0.6. Enabling takes effect at once, with no
    // frame stepped in between.
    b->enable();
    EXPECT_FLOAT_EQ(b->cg.get()->alpha, 1.0f);
    // A press that starts off the button does not press it.
    press({5.0f, 700.0f}, 4);
    EXPECT_FALSE(b->isPressed);
    // Lifts pointer 4 again so that it does not stay down after the check.
    release({5.0f, 700.0f}, 4);
}

TEST_F(HudCanvas, SmallButtonsClickWithMouseAndTouch) {
    hud->initGame(arcade());
    frames(1);
    struct Case {
        const char* name;
        vk::Ref<vk::ui::Button> button;
        int pointer;
    } cases[] = {
        {"close, mouse", hud->closeBtn, vk::ui::kMousePointer},
        {"retry, touch", hud->retrySmallBtn, 2},
        {"high scores, touch", hud->highscoresSmallBtn, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.button.get());
        int clicks = 0;
        // The listener refers to clicks, a local of this round, so it is taken off again by its
        // token before the round ends.
        auto token = c.button.get()->onClick.add([&] { ++clicks; });
        const vk::Vec2 at = centreOf(c.button.get()->gameObject());
        press(at, c.pointer);
        release(at, c.pointer);
        // Exactly one: a press and release at the same spot must not fire twice or be missed.
        EXPECT_EQ(clicks, 1);
        c.button.get()->onClick.remove(token);
    }
}

TEST_F(HudCanvas, EndLevelButtonReplacesThePlayButtonsAndClicks) {
    hud->initGame(arcade());
    frames(1);
    hud->showEndButton();
    frames(1);
    EXPECT_TRUE(shown(hud->endLevelBtn));
    EXPECT_TRUE(hud->isNotifyingEnd);
    // Goes through all three references, so both the role moved to button 3 and the button itself
    // are covered.
    for (const auto& b : {hud->powerButton1, hud->powerButton2, hud->powerButton3}) EXPECT_FALSE(shown(b));
    EXPECT_FALSE(shown(hud->retrySmallBtn));
    EXPECT_FALSE(shown(hud->closeBtn));
    int clicks = 0;
    hud->endLevelBtn.get()->onClick.add([&] { ++clicks; });
    // Measured after showEndButton and a frame, when the button is already up.
    const vk::Vec2 at = centreOf(hud->endLevelBtn.get()->gameObject());
    press(at, 1);
    release(at, 1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(HudCanvas, ANotificationPulsesOnceAndACancelLetsItStartAgain) {
    hud->initGame(campaign());
    frames(1);
    PowerButton* b3 = hud->powerButton3.get();
    ASSERT_TRUE(b3);
    // The tween system is shared by everything that animates, so the test works with the
    // difference from this baseline and not with absolute counts.
    const size_t before = vk::TweenSystem::instance().activeCount();
    hud->notifyVehicleButton(true);
    const size_t onePulse = vk::TweenSystem::instance().activeCount() - before;
    EXPECT_GT(onePulse, 0u);
    // A repeated call while a pulse is running must leave the tween count as it is.
    hud->notifyVehicleButton(true);
    EXPECT_EQ(vk::TweenSystem::instance().activeCount() - before, onePulse) << "a second call starts no second pulse";
    EXPECT_TRUE(shown(hud->powerButton3));
    seconds(0.33f);
    EXPECT_NEAR(b3->transform().localScale().x, 1.24f, 0.02f) << "grown to 1.24 over 0.33 s";
    // Called at the peak of the pulse. The flag drops immediately, while the scale is given a
    // second to come back to 1.
    hud->cancelNotifyVehicle(true);
    EXPECT_FALSE(hud->isNotifyingVehicle);
    seconds(1.0f);
    EXPECT_FLOAT_EQ(b3->transform().localScale().x, 1.0f);
    EXPECT_EQ(vk::TweenSystem::instance().activeCount(), before) << "no repeat after the cancel";
    // Starts as many tweens as the first time, so the cancel left nothing behind that would block
    // or double a new pulse.
    hud->notifyVehicleButton(true);
    EXPECT_TRUE(hud->isNotifyingVehicle);
    EXPECT_EQ(vk::TweenSystem::instance().activeCount() - before, onePulse);
}

TEST_F(HudCanvas, SecondaryNotificationGivesOnePulseWhenTheCallerClearsTheFlag) {
    hud->initGame(arcade());
    frames(1);
    PowerButton* b2 = hud->powerButton2.get();
    hud->notifySecondaryButton();
    // Clearing the flag does not cut off the pulse already under way: the scale still reaches
    // about 1.5 after 0.15 s. It only prevents the repeat.
    hud->isNotifyingSecondary = false;  // as every caller does
    seconds(0.15f);
    EXPECT_NEAR(b2->transform().localScale().x, 1.5f, 0.05f);
    // Long enough for the button to settle at 1 and for the delayed repeat to look at the flag.
    seconds(2.0f);
    EXPECT_FLOAT_EQ(b2->transform().localScale().x, 1.0f);
    EXPECT_FALSE(hud->callDelay.isActive()) << "the repeat saw the cleared flag and stopped";
}

// The outcome and the rule set together pick the screen: a defeat has one for arcade and another
// for the campaign.
TEST_F(HudCanvas, LevelEndFadesInTheScreenOfTheOutcome) {
    struct Case {
        const char* name;
        bool victory;
        UI_game::LevelFacts level;
        const char* screen;
    } cases[] = {
        {"victory", true, campaign(), "VictoryScreen"},
        {"arcade defeat", false, arcade(), "DefeatScreenArcade"},
        {"campaign defeat", false, campaign(), "DefeatScreen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A finished level leaves the HUD in its menu state, so each outcome starts from a newly
        // built one.
        engine.scene().clearAll();
        hud = ui::buildLevelHud(engine.scene());
        // A copy, because the case is const and needs a score added. 1250.0f must appear on the
        // arcade screen as "1250", without decimals.
        UI_game::LevelFacts level = c.level;
        level.score = 1250.0f;
        hud->initGame(level);
        frames(1);
        hud->initGameOver(c.victory, level);
        vk::GameObject* screen = engine.scene().find(c.screen);
        ASSERT_TRUE(screen);
        EXPECT_TRUE(screen->activeSelf());
        EXPECT_TRUE(hud->menuState);
        ASSERT_TRUE(hud->canvasGroup.get());
        // Read before any frame is stepped: the fade starts from fully transparent, and 0.35 s
        // later it has reached 1.
        EXPECT_FLOAT_EQ(hud->canvasGroup.get()->alpha, 0.0f);
        seconds(0.35f);
        EXPECT_FLOAT_EQ(hud->canvasGroup.get()->alpha, 1.0f);
        for (const auto& b : {hud->powerButton1, hud->powerButton2, hud->powerButton3}) EXPECT_FALSE(shown(b));
        EXPECT_FALSE(shown(hud->closeBtn));
        // Wrapped in std::string so that the text is compared; two const char pointers would
        // compare addresses.
        if (std::string(c.screen) == "DefeatScreenArcade") {
            DefeatScreen* d = hud->defeatScreenArcade.get();
            EXPECT_EQ(d->arcadeText.get()->text, "1250");
            EXPECT_TRUE(shown(d->highscoresBtn));
            EXPECT_FALSE(shown(d->levelSelectBtn));
            // Kept in the static player data, outside the HUD, whereas tutorialUpgradePending
            // belongs to this HUD object.
            EXPECT_TRUE(GameManager::playerData->TutorialsData.upgradeTutorialCompleted)
                << "the first arcade defeat marks the upgrade tutorial";
            EXPECT_TRUE(hud->tutorialUpgradePending);
        }
    }
}

// No frame is stepped between the calls, so the bar has to appear and vanish within
// beginCrateSpawning and endCrateSpawning themselves.
TEST_F(HudCanvas, CrateBarShowsWhileThePlayerIsInAnArea) {
    hud->initGame(arcade());
    hud->beginCrateSpawning();
    EXPECT_TRUE(shown(hud->crateSpawningBar));
    hud->endCrateSpawning();
    EXPECT_FALSE(shown(hud->crateSpawningBar));
}
