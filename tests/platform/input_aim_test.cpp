/*
 * Checks the aim direction, the unit vector from the player's place on screen to the mouse cursor,
 * and the reading of mouse buttons as keys. The script queues mouse events and a frame delivers
 * them, so readings are checked after a frame. The player's place is set directly and counts at
 * once.
 */
#include <gtest/gtest.h>

#include "input_fixture.h"

#include <memory>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"

namespace {

using namespace vk;

class InputAim : public ScriptedInputTest {};

TEST_F(InputAim, PointsFromThePlayerOnScreenToTheCursor) {
    struct Case {
        Vec2 player, cursor, expected;
    };
    // Screen points: origin bottom-left, y up, so a cursor below the player aims down.
    const Case cases[] = {
        {{400, 300}, {500, 300}, {1, 0}},
        {{400, 300}, {400, 100}, {0, -1}},
        {{400, 300}, {300, 300}, {-1, 0}},
        {{0, 0}, {3, 4}, {0.6f, 0.8f}},
        {{100, 100}, {97, 96}, {-0.6f, -0.8f}},
        {{640, 360}, {1280, 720}, {0.8715755f, 0.4902612f}},
        {{100, 100}, {100, 100}, {0, 0}},
    };
    // The difference is divided by its length: (640, 360) is about 734.3 long and gives (0.8716,
    // 0.4903). A cursor right on the player has no direction and gives zero, not a division by
    // zero.
    for (const Case& c : cases) {
        Input::setPlayerScreenPosition(c.player);
        script->moveMouse(c.cursor);
        frame();
        Vec2 d = Input::aimDirection();
        EXPECT_NEAR(d.x, c.expected.x, 1e-5f) << c.cursor.x << "," << c.cursor.y;
        EXPECT_NEAR(d.y, c.expected.y, 1e-5f) << c.cursor.x << "," << c.cursor.y;
        // The named aim axes carry the same vector, without smoothing on the way.
        EXPECT_NEAR(Input::getAxis("Aim X"), c.expected.x, 1e-5f);
        EXPECT_NEAR(Input::getAxisRaw("Aim Y"), c.expected.y, 1e-5f);
        EXPECT_EQ(Input::mousePosition(), c.cursor);
    }
}

TEST_F(InputAim, FollowsThePlayerWhileTheCursorStaysPut) {
    script->moveMouse({500, 300});
    frame();
    input->setPlayerScreenPosition({400, 300});
    EXPECT_EQ(input->aimDirection(), Vec2(1, 0));
    // No frame runs between the two readings, so the direction is worked out when asked for and
    // not once a frame.
    input->setPlayerScreenPosition({600, 300});
    EXPECT_EQ(input->aimDirection(), Vec2(-1, 0));
}

TEST_F(InputAim, NoAimBeforeTheMouseIsSeen) {
    input->setPlayerScreenPosition({400, 300});
    frame();
    EXPECT_FALSE(input->mousePresent());
    // Taking (0, 0) for the cursor would give an aim of (-0.8, -0.6).
    EXPECT_EQ(input->aimDirection(), Vec2(0, 0)) << "the cursor is not at (0, 0) just because none has been seen";
    EXPECT_EQ(input->getAxis("Aim X"), 0.0f);
}

TEST_F(InputAim, MouseButtonsAreKeysToo) {
    script->moveMouse({10, 10});
    script->pressKey(mouseButton(0));
    frame();
    EXPECT_TRUE(Input::getMouseButtonDown(0));
    EXPECT_TRUE(Input::getKey(KeyCode::Mouse0));
    EXPECT_TRUE(Input::getKey("mouse 0"));
    EXPECT_FALSE(Input::getMouseButton(1));
    // The release shows as Up in the next frame, when the button no longer reads as held.
    script->releaseKey(mouseButton(0));
    frame();
    EXPECT_TRUE(Input::getMouseButtonUp(0));
    EXPECT_FALSE(Input::getMouseButton(0));
}

}  // namespace
