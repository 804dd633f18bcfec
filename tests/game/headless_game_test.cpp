// The shared headless harness on a real scene: stepping by frames and by
// seconds, the report it keeps, and a focus loss that freezes the world.
#include <gtest/gtest.h>

#include <vector>

#include "content/scenes/sandbox.h"
#include "platform/core/gameobject.h"
#include "platform/core/run_report.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "support/headless_game.h"

namespace {

// GoogleTest builds a new fixture object for each test, so each one starts with its own game and a
// freshly loaded sandbox.
class HeadlessGameTest : public ::testing::Test {
protected:
    // The member game is constructed before this body runs, so it is ready for load. Loading
    // counts as one frame, which the frame totals below must include.
    HeadlessGameTest() { game.load(kSandboxScene); }
    // Copies the positions out, so a later call can be compared with an earlier one. A ball that
    // is not found is left out of the list, so callers must check the size.
    std::vector<vk::Vec3> ballPositions() {
        std::vector<vk::Vec3> out;
        for (const char* n : {"Ball Red", "Ball Blue", "Ball Yellow", "Ball White"})
            if (vk::GameObject* g = game.scene().find(n)) out.push_back(g->transform().position());
        return out;
    }
    // The fixed seed is the value the report is expected to give back.
    testing_support::HeadlessGame game{{.seed = 7}};
};

TEST_F(HeadlessGameTest, StepsByFramesAndSecondsAndReportsThem) {
    // At 60 frames a second, 1.0 s is 60 frames and 0.5 s is 30. 0.01 s is only 0.6 of a frame but
    // still runs one, while 0.0 runs none.
    struct Case {
        double seconds;
        int frames;
    } cases[] = {{1.0, 60}, {0.5, 30}, {0.01, 1}, {0.0, 0}};
    // Adds up to 1 + 60 + 30 + 1 + 0 + 5 = 97 by the end.
    int total = 1;  // the frame that loaded the scene
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(game.stepSeconds(c.seconds), c.frames);
        total += c.frames;
    }
    EXPECT_EQ(game.stepFrames(5), 5);
    total += 5;
    vk::RunReport r = game.report();
    EXPECT_EQ(r.scene, kSandboxScene);
    EXPECT_EQ(r.seed, 7u);
    EXPECT_EQ(r.frames, total);
    // Reported time follows the frames run, not the seconds asked for: 97 / 60 is about 1.617.
    EXPECT_DOUBLE_EQ(r.seconds, total / 60.0);
    EXPECT_EQ(vk::Time::frameCount(), total);
}

TEST_F(HeadlessGameTest, UnfocusedTheWorldStandsStill) {
    game.stepSeconds(0.5);
    std::vector<vk::Vec3> before = ballPositions();
    // Without this, a scene with no balls would compare two empty lists and the standstill check
    // would prove nothing.
    ASSERT_EQ(before.size(), 4u);
    int framesBefore = game.report().frames;
    game.setFocused(false);
    // Two seconds would be 120 frames; the 0 says that none ran.
    EXPECT_EQ(game.stepSeconds(2.0), 0);
    EXPECT_EQ(game.stepFrames(30), 0);
    EXPECT_EQ(ballPositions(), before) << "no physics step while unfocused";
    EXPECT_EQ(game.report().frames, framesBefore);
    game.setFocused(true);
    // Exactly 30 frames: the time asked for while unfocused is not caught up afterwards.
    EXPECT_EQ(game.stepSeconds(0.5), 30);
    EXPECT_NE(ballPositions(), before) << "the balls roll on once focus is back";
}

TEST_F(HeadlessGameTest, TheReportFollowsTheNewestRegisteredPlayer) {
    vk::GameObject* red = game.scene().find("Ball Red");  // the sandbox's own report player
    ASSERT_NE(red, nullptr);
    vk::GameObject* ball = game.scene().find("Ball Blue");
    ASSERT_NE(ball, nullptr);
    // The source holds a plain pointer to the ball, so it must be removed while the scene still
    // owns that ball. The token is the handle for doing so.
    int token = vk::ReportSources::addPlayerSource([ball] {
        vk::PlayerReport p;
        p.characterType = "SOLDIER";
        p.position = ball->transform().position();
        return std::optional(p);
    });
    vk::Vec3 start = ball->transform().position();
    game.stepSeconds(2.0);
    vk::RunReport r = game.report();
    // Removed before the first assertion on the report, since a failing ASSERT leaves the test
    // early and would leave the source registered with a pointer to a ball that is gone.
    vk::ReportSources::remove(token);
    ASSERT_TRUE(r.player);
    EXPECT_EQ(r.player->position, ball->transform().position());
    // The small allowance covers float rounding when many short steps are added up.
    EXPECT_GE(r.player->pathLength, glm::distance(start, r.player->position) - 1e-4f)
        << "the path is at least the straight line";
    // A ball that never moved would pass the check above with 0 against 0, so movement is required
    // separately.
    EXPECT_GT(r.player->pathLength, 0.0f);
    ASSERT_TRUE(game.report().player);
    EXPECT_EQ(game.report().player->position, red->transform().position()) << "back to the scene's own source";
    EXPECT_EQ(game.report().player->planet, 0) << "the red ball rolls on the first planet";
}

}  // namespace
