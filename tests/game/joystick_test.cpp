// The on-screen touch stick: output from a finger's drag, the centre that
// follows the finger past the rim, direction locks, snapping, taps and reset.
#include <gtest/gtest.h>

#include <functional>

#include "characters/Joystick.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace {

// A stick whose background is 200 px wide (a 100 px radius) resting at (200, 150).
struct StickRig {
    // The order matters: background and handle must be assigned before setup() is called, and one
    // frame then runs, so each test starts from a rig that has already been updated once.
    StickRig() {
        ui.setScreenSize(800, 600);
        vk::GameObject& canvas = engine.scene().createObject("Canvas");
        canvas.addComponent<vk::ui::RectTransform>();
        canvas.addComponent<vk::ui::Canvas>();
        vk::GameObject& area = engine.scene().createObject("StickArea", &canvas.transform());
        area.addComponent<vk::ui::RectTransform>()->stretch();
        stick = area.addComponent<Joystick>();
        vk::GameObject& bgObj = engine.scene().createObject("Background", &area.transform());
        bg = bgObj.addComponent<vk::ui::RectTransform>();
        // Both anchors sit on one point, so sizeDelta is the full size of the background and
        // anchoredPosition is its offset from that corner of the stretched area.
        bg->anchorMin = bg->anchorMax = {0.0f, 0.0f};
        bg->anchoredPosition = {200.0f, 150.0f};
        bg->sizeDelta = {200.0f, 200.0f};
        vk::GameObject& handleObj = engine.scene().createObject("Handle", &bgObj.transform());
        handle = handleObj.addComponent<vk::ui::RectTransform>();
        stick->background = bg;
        stick->handle = handle;
        stick->setup();
        engine.frame(1.0 / 60.0);
    }
    // One fixed pointer id makes the down, drag and up events of a test belong to the same finger.
    vk::ui::PointerEventData at(vk::Vec2 p) {
        vk::ui::PointerEventData e;
        e.pointerId = 3;
        e.position = p;
        return e;
    }

    // Declared before ui, which is built from it; members are also destroyed in reverse order, so
    // the engine outlives the UI system.
    vk::Engine engine;
    vk::ui::UiSystem ui{engine};
    Joystick* stick = nullptr;
    vk::ui::RectTransform* bg = nullptr;
    vk::ui::RectTransform* handle = nullptr;
};

// The expected output is the drag divided by the 100 px radius, or the unit vector once the drag
// is longer than that. A locked direction is zeroed without rescaling the other axis.
TEST(Joystick, DragOutput) {
    struct Case {
        const char* what;
        std::function<void(Joystick&)> configure;
        vk::Vec2 drag;  // from where the finger went down
        vk::Vec2 expected;
    };
    // (30, -40) is 50 px long and gives (0.3, -0.4), while (90, 90) is about 127 px long and is
    // cut to 0.7071 on both axes. With snapping, (5, -30) becomes a full (0, -1), whatever its
    // length.
    const Case cases[] = {
        {"half way right", [](Joystick&) {}, {50, 0}, {0.5f, 0}},
        {"inside the rim on a diagonal", [](Joystick&) {}, {30, -40}, {0.3f, -0.4f}},
        {"past the rim: unit length", [](Joystick&) {}, {0, 300}, {0, 1}},
        {"past the rim on a diagonal: normalised", [](Joystick&) {}, {90, 90}, {0.70710677f, 0.70710677f}},
        {"no vertical directions", [](Joystick& j) { j.UP_enabled = j.DOWN_enabled = false; }, {40, 60}, {0.4f, 0}},
        {"left locked", [](Joystick& j) { j.LEFT_enabled = false; }, {-50, 20}, {0, 0.2f}},
        {"down locked", [](Joystick& j) { j.DOWN_enabled = false; }, {10, -50}, {0.1f, 0}},
        {"snapped near the centre", [](Joystick& j) { j.useSnapping = true; }, {5, -30}, {0, -1}},
        {"snapped past the dead zone", [](Joystick& j) { j.useSnapping = true; }, {20, 8}, {1, 0}},
    };
    for (const Case& c : cases) {
        // A fresh rig per row keeps the locks, the snapping and a moved centre from leaking into
        // the next case.
        StickRig rig;
        c.configure(*rig.stick);
        vk::Vec2 down{200, 150};
        rig.stick->onPointerDown(rig.at(down));
        rig.stick->onDrag(rig.at(down + c.drag));
        EXPECT_NEAR(rig.stick->Horizontal(), c.expected.x, 1e-5f) << c.what;
        EXPECT_NEAR(rig.stick->Vertical(), c.expected.y, 1e-5f) << c.what;
        // The handle follows the output and not the finger: in the last snapped row the finger
        // moved 20 px, yet the handle sits at 100.
        EXPECT_NEAR(rig.handle->anchoredPosition.x, c.expected.x * 100.0f, 1e-3f) << c.what;
    }
}

TEST(Joystick, TheCentreFollowsTheFingerPastTheRim) {
    StickRig rig;
    rig.stick->onPointerDown(rig.at({200, 150}));
    rig.stick->onDrag(rig.at({500, 150}));
    EXPECT_FLOAT_EQ(rig.stick->joystickCenter_x, 400.0f) << "dragged along by the 200 px past the rim";
    EXPECT_FLOAT_EQ(rig.stick->Horizontal(), 1.0f);
    // The finger is now 50 px left of the centre at 400, hence -0.5. Measured from the old centre
    // at 200 it would still be 150 px to the right and read +1.
    rig.stick->onDrag(rig.at({350, 150}));
    EXPECT_FLOAT_EQ(rig.stick->Horizontal(), -0.5f) << "coming back moves the stick from the new centre at once";
}

TEST(Joystick, TapsAndRelease) {
    StickRig rig;
    Joystick& j = *rig.stick;
    // Pressing away from the resting point makes the jump of the background visible.
    j.onPointerDown(rig.at({260, 180}));
    EXPECT_TRUE(j.isMouseDown);
    EXPECT_FALSE(j.mouseDownReady);
    EXPECT_NE(rig.bg->anchoredPosition, vk::Vec2(200.0f, 150.0f)) << "a floating stick jumps under the finger";
    j.onPointerUp(rig.at({260, 180}));
    EXPECT_TRUE(j.triggerMouseUp) << "a touch that never dragged is a tap";
    EXPECT_FALSE(j.isMouseDown);
    EXPECT_EQ(rig.bg->anchoredPosition, vk::Vec2(200.0f, 150.0f)) << "back to its resting place";

    // Clears the result of the first tap, so the check below can only see what the second touch
    // does.
    j.triggerMouseUp = false;
    j.onPointerDown(rig.at({200, 150}));
    j.onDrag(rig.at({260, 150}));
    // Has to happen before the release, which is where a touch still pending turns into a tap.
    j.mouseUpPending = false;  // what Movement does once the aim left its dead zone
    j.onPointerUp(rig.at({260, 150}));
    EXPECT_FALSE(j.triggerMouseUp) << "an aim drag is no tap";
    EXPECT_EQ(j.Direction(), vk::Vec2(0.0f, 0.0f));
    EXPECT_EQ(rig.handle->anchoredPosition, vk::Vec2(0.0f, 0.0f));
}

TEST(Joystick, ATouchIsReadyAfterATenthOfASecond) {
    StickRig rig;
    rig.stick->onPointerDown(rig.at({200, 150}));
    // Five frames are about 0.083 s and two more make 0.117 s. The exact sixth frame is not
    // checked, since rounding could decide it either way.
    for (int i = 0; i < 5; ++i) rig.engine.frame(1.0 / 60.0);
    EXPECT_FALSE(rig.stick->mouseDownReady);
    for (int i = 0; i < 2; ++i) rig.engine.frame(1.0 / 60.0);
    EXPECT_TRUE(rig.stick->mouseDownReady);
}

TEST(Joystick, ADisabledOrFixedStick) {
    StickRig rig;
    Joystick& j = *rig.stick;
    j.onPointerDown(rig.at({200, 150}));
    j.onDrag(rig.at({250, 150}));
    j.isDisabled = true;
    EXPECT_EQ(j.Direction(), vk::Vec2(0.0f, 0.0f)) << "a disabled stick reads zero even mid-drag";
    j.onPointerUp(rig.at({250, 150}));
    j.onPointerDown(rig.at({300, 300}));
    EXPECT_FALSE(j.isMouseDown) << "and ignores new touches";

    // A second rig, because the first stick is disabled by now and would ignore the press for that
    // reason alone.
    StickRig fixed;
    fixed.stick->fixedPosition = true;
    fixed.stick->onPointerDown(fixed.at({260, 180}));
    EXPECT_EQ(fixed.bg->anchoredPosition, vk::Vec2(200.0f, 150.0f)) << "a fixed stick stays put";
}

}  // namespace

// The thumb hint: the simulated sticks ask for it again every frame while a
// pad is used, each time from where the thumb is; however often it was
// asked, the thumb lands on the point once the hint's duration has passed.
TEST(Joystick, TheThumbHintLandsOnItsPointHoweverOftenItWasAskedFor) {
    struct Case {
        const char* what;
        int askedFrames;  // frames in a row animateToPoint is called
        vk::Vec2 point;
        float seconds;
    } cases[] = {
        {"asked once", 1, {40.0f, -20.0f}, 0.25f},
        {"asked every frame for half a second", 30, {-60.0f, 10.0f}, 0.25f},
        {"asked every frame, no duration", 10, {5.0f, 5.0f}, 0.0f},
    };
    // A 0.25 s hint takes 15 frames, so the row with 30 requests keeps asking for twice as long as
    // the hint lasts.
    for (const auto& c : cases) {
        StickRig rig;
        for (int f = 0; f < c.askedFrames; ++f) {
            rig.stick->animateToPoint(c.point.x, c.point.y, c.seconds, false, false, false);
            rig.engine.frame(1.0 / 60.0);
        }
        // Half a second without requests, which leaves time even for a hint that started with the
        // last request.
        for (int f = 0; f < 30; ++f) rig.engine.frame(1.0 / 60.0);
        // Compared exactly: the handle must end on the point, not just approach it.
        EXPECT_EQ(rig.handle->anchoredPosition, c.point) << c.what;
    }
}
