// The rifle arcade played headless from start to retry, as a player meets it:
// the warm-up and its loading screen, the first move that starts the game, a
// long walk round the planet, the hand-over between two planets, a retry, a
// lost focus and a fresh record's tutorial. Everything reads the level as the
// run report and the controller show it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include <glm/geometric.hpp>

#include "characters/PlayerCharacter.h"
#include "content/prefabs/level_prefabs.h"
#include "content/scenes/arcade_rifle.h"
#include "content/scenes/two_planets.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "game_fixture.h"
#include "level/LevelManager.h"
#include "online/DBHandler.h"
#include "planets/GravityObject.h"
#include "planets/Magnet.h"
#include "platform/core/gameobject.h"
#include "platform/core/run_report.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/input/scripted_input.h"
#include "platform/physics/rigidbody.h"
#include "platform/settings.h"
#include "support/headless_game.h"
#include "ui/DialogBox.h"
#include "ui/LoadingScreen.h"

namespace {

using Game = testing_support::HeadlessGame;
using vk::Vec3;

// One way of pushing the soldier forward: a key, the named axis as a
// virtual stick, or a pad's left stick.
struct MoveInput {
    const char* name;
    // The input stays down over the following frames until release is called; stepping the game
    // does not let go of it.
    std::function<void(vk::ScriptedInput&)> hold;
    std::function<void(vk::ScriptedInput&)> release;
};

// Tests pick entries by position, [0] for the W key and [3] for the pad, so a new way of moving
// belongs at the end.
const MoveInput kMoves[] = {
    {"W key", [](auto& in) { in.pressKey(vk::KeyCode::W); }, [](auto& in) { in.releaseKey(vk::KeyCode::W); }},
    {"D key", [](auto& in) { in.pressKey(vk::KeyCode::D); }, [](auto& in) { in.releaseKey(vk::KeyCode::D); }},
    {"vertical axis", [](auto& in) { in.holdAxis("Vertical", 1.0f); }, [](auto& in) { in.releaseAxis("Vertical"); }},
    {"pad left stick",
     [](auto& in) {
         // The release below centres the stick but leaves the pad connected.
         in.connectPad(0, "Test Pad");
         in.setPadAxis(0, vk::PadAxis::LeftY, 1.0f);
     },
     [](auto& in) { in.setPadAxis(0, vk::PadAxis::LeftY, 0.0f); }},
};

// Tests that play several rounds call TearDown() and SetUp() themselves at the end of each, so
// that every round gets its own game, settings and record.
class ArcadeScenario : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Runs must not wait on (or reach) the network.
        vk::Settings::global().set(DBHandler::kEnabledSetting, "false");
    }
    void TearDown() override {
        // The game goes first, while the settings and the base fixture it was started on are still
        // in place.
        game.reset();
        vk::Settings::global().clear();
        GameFixture::TearDown();
    }

    // A record on disk whose tutorials are done, read by the level's own
    // start-up as a player's would be; without, the level makes a fresh one.
    void writeRecord(bool tutorialDone) {
        // An older file is removed in either case: with tutorialDone false nothing may be left on
        // disk, or the level would read it instead of making a fresh record.
        GameManager::fileLocation = (dir.path() / "player_arcade2.dat").string();
        std::filesystem::remove(GameManager::fileLocation);
        if (tutorialDone) saveRecordWithTutorialsDone();
    }

    // The scene loaded on a record with its tutorials done.
    void start(const char* scene, bool tutorialDone = true) {
        // The record has to be in place before the scene loads, since the level reads it during
        // its own start-up. The fixed seed keeps runs comparable.
        writeRecord(tutorialDone);
        game = std::make_unique<Game>(Game::Options{.seed = 42});
        game->load(scene);
        ASSERT_TRUE(LevelManager::instance.get()) << "the scene made no level controller";
    }

    // Looks the controller up anew on each call, so it can be used again after a retry. It needs a
    // level that start() has loaded.
    LevelManager& level() { return *LevelManager::instance.get(); }
    // Null when the level has no player character or that has no body, which is why tests assert
    // body() before they read from it.
    GravityObject* body() {
        PlayerCharacter* pc = level().playerCharacterClass.get();
        return pc ? pc->gravityObject.get() : nullptr;
    }
    // A missing player fails the test but does not end it; the caller goes on with an empty report
    // instead of reading a missing one.
    vk::PlayerReport playerReport() {
        vk::RunReport r = game->report();
        EXPECT_TRUE(r.player) << "the report has no player";
        return r.player ? *r.player : vk::PlayerReport{};
    }
    // Rounds to the nearest frame, since cutting off could lose one: with frames of 1/60 s, 0.5 s
    // is 30 frames even if the division gives 29.999.
    int framesFor(double seconds) const { return static_cast<int>(std::lround(seconds / game->frameSeconds())); }

    // Holds `move` until the game starts; the frames it took, -1 if it never did.
    int holdUntilStarted(const MoveInput& move, int maxFrames) {
        // The move is still held on return, so the caller can walk on or has to release it. Frames
        // count from 1, so a result above 0 means the game started.
        move.hold(game->input());
        for (int f = 1; f <= maxFrames; ++f) {
            game->stepFrames(1);
            if (level().gameStarted) return f;
        }
        return -1;
    }

    std::unique_ptr<Game> game;
};

TEST_F(ArcadeScenario, TheLoadingScreenShowsThroughTheWarmUpAndIsGoneAfterIt) {
    start(kArcadeRifleScene);
    const float warmUp = level().setupDelayTarget;
    EXPECT_FLOAT_EQ(warmUp, 0.2f);
    ASSERT_TRUE(level().loadingScreen.get()) << "no loading screen at set-up";
    EXPECT_TRUE(level().loadingScreen->gameObject().activeInHierarchy());
    // Half of the 0.2 s puts this check at 0.1 s, in the middle of the warm-up; the second half
    // below ends exactly at its target.
    game->stepSeconds(warmUp / 2.0);
    ASSERT_TRUE(level().loadingScreen.get()) << "the loading screen went during the warm-up";
    EXPECT_FALSE(game->scene().findObjectsOfType<LoadingScreen>().empty());
    game->stepSeconds(warmUp / 2.0);
    EXPECT_FALSE(level().loadingScreen.get());
    EXPECT_TRUE(game->scene().findObjectsOfType<LoadingScreen>(true).empty()) << "a loading screen is left";
}

TEST_F(ArcadeScenario, TheFirstMoveStartsTheGame) {
    for (const MoveInput& move : kMoves) {
        SCOPED_TRACE(move.name);
        start(kArcadeRifleScene);
        // A second without input is well past the 0.2 s warm-up, so a start after this can be put
        // down to the move and not to the set-up ending.
        game->stepSeconds(1.0);
        ASSERT_FALSE(level().gameStarted) << "started without any input";
        ASSERT_FALSE(level().isTutorial);
        EXPECT_FALSE(game->report().level->gameStarted);
        int frames = holdUntilStarted(move, framesFor(0.5));
        EXPECT_GT(frames, 0) << "half a second of moving did not start the game";
        EXPECT_TRUE(game->report().level->gameStarted);
        game->stepSeconds(0.5);
        EXPECT_GT(level().timePassed, 0.0f) << "the clock runs once started";
        TearDown();
        SetUp();
    }
}

TEST_F(ArcadeScenario, AWalkOfTwentySecondsGoesFarAndHugsThePlanet) {
    for (const MoveInput& move : {kMoves[0], kMoves[3]}) {
        SCOPED_TRACE(move.name);
        start(kArcadeRifleScene);
        game->stepSeconds(0.5);
        ASSERT_TRUE(body());
        // The soldier's body is a ball resting on the ground, so its centre should stay one ball
        // radius above the planet's surface.
        const float ball = body()->physicsRadius;
        ASSERT_GT(ball, 0.0f);
        const vk::PlayerReport before = playerReport();
        const float startPath = before.pathLength;
        // Taken once, before the walk; the arc at the end is measured around this point.
        const Vec3 centre = level().magnetsOnLevel[0]->transform().position();
        float lastSecond = startPath;
        int stalls = 0;
        move.hold(game->input());
        float worst = 0.0f;
        int badFrames = 0;
        const int frames = framesFor(20.0);
        for (int f = 0; f < frames; ++f) {
            ASSERT_EQ(game->stepFrames(1), 1);
            vk::PlayerReport p = playerReport();
            ASSERT_EQ(p.planet, 0) << "frame " << f;
            const float expected = p.planetRadius + ball;
            // The height error as a share of the expected distance. With a planet radius of 10 and
            // a ball of 0.25, the 5% allowed below would be about 0.51 either way.
            const float off = std::fabs(p.distanceFromCentre - expected) / expected;
            worst = std::max(worst, off);
            // True on the last frame of each second: at 60 frames a second, when f is 59, 119 and
            // so on. The first of these only sets the baseline, so a slow start is not counted as
            // a stall; judging begins with the second one.
            if (f % framesFor(1.0) == framesFor(1.0) - 1) {
                // The soldier keeps walking: no second of the 20 without headway.
                if (f > framesFor(1.0) && p.pathLength - lastSecond < 0.25f) ++stalls;
                lastSecond = p.pathLength;
            }
            // Every bad frame is counted, but only the first three are reported, so that a long
            // fall does not flood the log. The count goes up only when the height is off, because
            // && stops before it otherwise.
            if (off > 0.05f && badFrames++ < 3)
                ADD_FAILURE() << "frame " << f << ": " << p.distanceFromCentre << " from the centre, expected "
                              << expected;
        }
        vk::PlayerReport end = playerReport();
        const float walked = end.pathLength - startPath;
        // One full turn measured at the height of the ball's centre, the same height at which the
        // path is walked.
        const float roundThePlanet = 2.0f * 3.14159265f * (end.planetRadius + ball);
        std::printf("[ walk ] %s: %.2f over 20 s (%.2f turns of the planet), worst height error %.2f%%\n",
                    move.name, walked, walked / roundThePlanet, worst * 100.0f);
        RecordProperty(std::string("pathLength ") + move.name, std::to_string(walked));
        EXPECT_EQ(badFrames, 0) << "worst " << worst * 100.0f << "% off";
        // The angle at the planet's centre between the start and the end. Rounding can push the
        // dot product of two unit vectors just past 1, where acos gives no number, hence the
        // clamp.
        const float arc = glm::degrees(std::acos(std::clamp(
            glm::dot(glm::normalize(before.position - centre), glm::normalize(end.position - centre)), -1.0f, 1.0f)));
        std::printf("[ walk ] %s: %.1f degrees of arc from the start\n", move.name, arc);
        EXPECT_EQ(stalls, 0) << "the walk stopped on the way";
        // Path length alone would also grow by pacing to and fro, so the arc is checked as well.
        // The arc tops out at 180 degrees and shrinks again on the far side, so it cannot stand in
        // for the length.
        EXPECT_GT(walked, roundThePlanet / 6.0f) << "not even a sixth of the way round the planet";
        EXPECT_GT(arc, 45.0f) << "the walk did not lead away from the start";
        EXPECT_TRUE(level().gameStarted);
        TearDown();
        SetUp();
    }
}

// Walking right from the start leads to the neck between the two planets:
// near it the body is handed over to the second planet, falls across the gap
// and walks on there; walking back hands it back. It never hangs in the gap.
TEST_F(ArcadeScenario, AWalkAcrossTheGapHandsTheBodyOverAndBack) {
    start(kTwoPlanetsScene);
    game->stepSeconds(0.5);
    ASSERT_EQ(level().magnetsOnLevel.size(), 2u);
    ASSERT_TRUE(body());
    ASSERT_EQ(playerReport().planet, 0);
    Magnet* first = level().magnetsOnLevel[0].get();
    Magnet* second = level().magnetsOnLevel[1].get();
    ASSERT_TRUE(first && second);
    // Measured from the surface to the body's centre, so a soldier on the ground reads his ball's
    // radius and not 0; the checks below expect 0.25, give or take 0.05.
    auto heightOver = [&](Magnet* planet) {
        return glm::distance(playerReport().position, planet->transform().position()) - kPlanetRadius;
    };
    // Returns the frame, counted from 0, on which the report first names the wanted planet, or -1
    // after 20 s. Frame 0 is a valid answer, so callers test for >= 0.
    auto walkUntilOn = [&](vk::KeyCode key, int planet) {
        game->input().pressKey(key);
        int handedAt = -1;
        for (int f = 0; f < framesFor(20.0) && handedAt < 0; ++f) {
            game->stepFrames(1);
            if (playerReport().planet == planet) handedAt = f;
        }
        // Across and a few strides on.
        game->stepSeconds(2.0);
        // The last second without the key lets the body come to rest, so the height checks see it
        // standing and not in mid-stride.
        game->input().releaseKey(key);
        game->stepSeconds(1.0);
        return handedAt;
    };

    int handedAt = walkUntilOn(vk::KeyCode::D, 1);
    ASSERT_GE(handedAt, 0) << "still on the first planet after 20 s";
    std::printf("[ hand-over ] after %.2f s of walking\n", handedAt * game->frameSeconds());
    // The magnet and the transform are held separately, so both have to change over together; one
    // left behind would still point at the first planet.
    EXPECT_EQ(body()->planetMagnet.get(), second);
    EXPECT_EQ(body()->planetTransform.get(), &second->transform());
    EXPECT_FLOAT_EQ(playerReport().planetRadius, kPlanetRadius);
    EXPECT_NEAR(heightOver(second), 0.25f, 0.05f) << "not standing on the second planet";

    // Back the way he came: right is left now that he stands the other way up.
    ASSERT_GE(walkUntilOn(vk::KeyCode::A, 0), 0) << "never handed back to the first planet";
    EXPECT_EQ(body()->planetMagnet.get(), first);
    EXPECT_NEAR(heightOver(first), 0.25f, 0.05f) << "not standing on the first planet";
}

// The aim turns away from the walk: walking right with the mouse's aim
// button held towards the lower left of the screen, or the pad's right stick
// held that way, the soldier's aim swings round to it and stays there.
TEST_F(ArcadeScenario, TheMouseAndTheRightStickAimAwayFromTheWalk) {
    struct AimInput {
        const char* name;
        std::function<void(vk::ScriptedInput&)> hold;
    };
    const AimInput aims[] = {
        {"mouse aim button",
         [](auto& in) {
             in.moveMouse({200.0f, 600.0f});
             in.pressKey(vk::KeyCode::Mouse1);
         }},
        {"pad right stick",
         [](auto& in) {
             in.connectPad(0, "Test Pad");
             in.setPadAxis(0, vk::PadAxis::RightX, -0.9f);
             in.setPadAxis(0, vk::PadAxis::RightY, -0.9f);
         }},
    };
    for (const AimInput& a : aims) {
        SCOPED_TRACE(a.name);
        start(kArcadeRifleScene);
        game->stepSeconds(0.5);
        ASSERT_TRUE(body());
        // The walk comes first and the key stays down, so that lookAngle already follows the walk
        // when the aim input begins.
        game->input().pressKey(vk::KeyCode::D);
        game->stepSeconds(0.5);
        a.hold(game->input());
        game->stepSeconds(1.0);
        // A plain subtraction would put 359 and 1 degrees 358 apart, so the gap between the angles
        // goes through deltaAngle.
        float gap = std::fabs(vk::math::deltaAngle(body()->lookAngle, body()->aimAngle));
        EXPECT_GT(gap, 90.0f) << "aim " << body()->aimAngle << ", walking towards " << body()->lookAngle;
        vk::Transform* aim = body()->aimRotationTransform.get();
        ASSERT_TRUE(aim);
        // aimAngle is where the aim should point and the transform is what turns. Comparing the
        // two shows that the turn has caught up after a second, to within 10 degrees.
        EXPECT_LT(std::fabs(vk::math::deltaAngle(aim->localEulerAngles().y, body()->aimAngle)), 10.0f)
            << "the aim did not swing round";
        TearDown();
        SetUp();
    }
}

TEST_F(ArcadeScenario, RetryPutsTheLevelBackAsAtSetUp) {
    struct Case {
        const char* name;
        bool afterGameOver;
    } cases[] = {{"during play", false}, {"after game over", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(kArcadeRifleScene);
        game->stepSeconds(0.5);
        // Taken 0.5 s after loading, and compared below 0.5 s after the retry, so the body has had
        // the same time to settle in both.
        const vk::PlayerReport atSetUp = playerReport();
        const float score = level().score;
        const float hitpoints = atSetUp.hitpoints;

        ASSERT_GT(holdUntilStarted(kMoves[0], framesFor(0.5)), 0);
        game->stepSeconds(3.0);
        // A key still held would count as the first move of the retried level and start it at
        // once, and the check that it has not started would fail.
        kMoves[0].release(game->input());
        game->stepSeconds(0.5);  // the keys' axis eases back to rest
        // The score has to differ from its set-up value, or the check after the retry would pass
        // without any reset.
        level().score += 250.0f;  // what a few kills would have left
        ASSERT_GT(glm::distance(playerReport().position, atSetUp.position), 1.0f) << "the soldier did not move";
        if (c.afterGameOver) {
            level().gameOver(false, false);
            game->stepSeconds(1.0);
            ASSERT_TRUE(level().isGameOver);
        }

        level().retry();
        game->stepSeconds(0.5);
        // Asserted again because level() dereferences the instance, and the retry may have
        // replaced the controller.
        ASSERT_TRUE(LevelManager::instance.get());
        EXPECT_FALSE(level().gameStarted);
        EXPECT_FALSE(level().isGameOver);
        EXPECT_FLOAT_EQ(level().timePassed, 0.0f);
        EXPECT_FLOAT_EQ(level().score, score);
        EXPECT_FLOAT_EQ(vk::Time::timeScale(), 1.0f);
        vk::PlayerReport back = playerReport();
        EXPECT_LT(glm::distance(back.position, atSetUp.position), 1e-3f)
            << "the soldier is not back at the start";
        EXPECT_EQ(back.planet, atSetUp.planet);
        EXPECT_FLOAT_EQ(back.hitpoints, hitpoints);
        EXPECT_TRUE(back.isAlive);

        // And the level plays again from there.
        EXPECT_GT(holdUntilStarted(kMoves[0], framesFor(0.5)), 0) << "the retried level does not start";
        TearDown();
        SetUp();
    }
}

TEST_F(ArcadeScenario, NothingMovesWhileUnfocusedAndThePauseBoxShowsOnReturn) {
    struct Case {
        const char* name;
        bool started;
    } cases[] = {{"in play", true}, {"before the first move", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(kArcadeRifleScene);
        game->stepSeconds(0.5);
        if (c.started) {
            ASSERT_GT(holdUntilStarted(kMoves[0], framesFor(0.5)), 0);
            game->stepSeconds(0.5);
        }
        // The report's frames, the engine's frames, the level clock and the position are each
        // noted, so that a part which runs on while the rest stands still is caught.
        const int frames = game->report().frames;
        const int engineFrames = vk::Time::frameCount();
        const float clock = level().timePassed;
        const Vec3 at = playerReport().position;

        game->setFocused(false);
        // Returns the number of frames run: none while the window is away, however long the wait.
        EXPECT_EQ(game->stepSeconds(2.0), 0);
        EXPECT_EQ(game->report().frames, frames);
        EXPECT_EQ(vk::Time::frameCount(), engineFrames);
        EXPECT_FLOAT_EQ(level().timePassed, clock);
        // Exact equality is fair here, since no frame has run that could have moved him by a
        // rounding error.
        EXPECT_EQ(playerReport().position, at);
        EXPECT_TRUE(game->scene().findObjectsOfType<DialogBox>().empty()) << "a box while away";

        game->setFocused(true);
        kMoves[0].release(game->input());
        // The pause stops the clock but not the frames, so both of them run and give the box time
        // to appear.
        EXPECT_EQ(game->stepFrames(2), 2);
        auto boxes = game->scene().findObjectsOfType<DialogBox>();
        if (c.started) {
            ASSERT_EQ(boxes.size(), 1u) << "no pause box on return";
            EXPECT_TRUE(boxes[0]->gameObject().activeInHierarchy());
            EXPECT_FLOAT_EQ(vk::Time::timeScale(), 0.0f) << "the game is not paused behind the box";
        } else {
            EXPECT_TRUE(boxes.empty()) << "nothing to pause before the game starts";
        }
        TearDown();
        SetUp();
    }
}

TEST_F(ArcadeScenario, AFreshRecordsFirstMoveEndsTheTutorialAndStartsTheGame) {
    for (const MoveInput& move : {kMoves[0], kMoves[3]}) {
        SCOPED_TRACE(move.name);
        // The short tutorial checked here depends on this default, so a change to it is reported
        // here and not as a timeout below.
        ASSERT_TRUE(GameManager::skipTutorial) << "skipping is the default";
        start(kArcadeRifleScene, false);
        EXPECT_TRUE(level().isTutorial) << "a fresh record plays the tutorial";
        // Held to the end of the round on purpose: the same press has to end the tutorial, start
        // the game and keep the soldier walking.
        move.hold(game->input());
        // Adds up the frames that really ran. The limit of 1.25 s would be 75 of them at 60 a
        // second.
        int frames = 0;
        while (level().isTutorial && frames < framesFor(1.25)) frames += game->stepFrames(1);
        ASSERT_FALSE(level().isTutorial) << "still in the tutorial after 1.25 s of moving";
        std::printf("[ tutorial ] %s: ended after %.2f s\n", move.name, frames * game->frameSeconds());
        EXPECT_FALSE(level().isTutorialAnimating);
        EXPECT_TRUE(level().gameStarted);
        game->stepSeconds(1.0);
        EXPECT_TRUE(level().gameStarted);
        EXPECT_GT(level().timePassed, 0.0f);
        EXPECT_GT(playerReport().pathLength, 0.5f) << "the soldier does not walk";
        TearDown();
        SetUp();
    }
}

}  // namespace
