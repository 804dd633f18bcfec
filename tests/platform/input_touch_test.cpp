/*
 * Feeds scripted touches, mouse moves, keys and text through the input system and checks both ways
 * they come out: state polled after a frame, and events pushed in order to a PointerSink. A test
 * queues actions on `script`, calls frame() to have them taken in, then looks at the result. The
 * first tests use a sink that writes a string, so a whole sequence is compared at once. The later
 * ones put a UiSystem and a canvas on the same engine and follow the input as far as a button and
 * a text field.
 */
#include <gtest/gtest.h>

#include "input_fixture.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/input/input_system.h"
#include "platform/input/pointer_sink.h"
#include "platform/input/scripted_input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace {

using namespace vk;

class InputTouch : public ScriptedInputTest {};

// Writes down what reaches the pointer path, one word per event.
class SinkLog final : public PointerSink {
public:
    // Entries are run together, each with a space after it, so an expected string must end in a
    // space too.
    std::string log;
    void pointerDown(int id, Vec2 p) override { add("down", id, p); }
    void pointerMove(int id, Vec2 p) override { add("move", id, p); }
    void pointerUp(int id, Vec2 p) override { add("up", id, p); }
    void pointerCancel(int id) override { log += "cancel" + std::to_string(id) + " "; }
    void textInput(std::string_view t) override { log += "text:" + std::string(t) + " "; }
    void keyPressed(KeyCode k) override { log += "key:" + keyCodeName(k) + " "; }

private:
    void add(const char* what, int id, Vec2 p) {
        // Coordinates are cut to whole numbers, which keeps the text exact: finger 0 down at (50,
        // 60) becomes "down0@50,60 ".
        log += std::string(what) + std::to_string(id) + "@" + std::to_string(static_cast<int>(p.x)) + "," +
               std::to_string(static_cast<int>(p.y)) + " ";
    }
};

TEST_F(InputTouch, PhasesRunBeganStationaryMovedEnded) {
    struct Step {
        const char* action;
        int count;
        TouchPhase phase;
        Vec2 position, delta;
    };
    // The rows are one finger's life and depend on their order. A delta is measured from the frame
    // before: (10, 10) to (15, 12) gives (5, 2), and lifting at (16, 12) gives (1, 0). The ended
    // touch is still reported for one frame, then the count drops to 0.
    const Step steps[] = {
        {"down", 1, TouchPhase::Began, {10, 10}, {0, 0}},
        {"", 1, TouchPhase::Stationary, {10, 10}, {0, 0}},
        {"move", 1, TouchPhase::Moved, {15, 12}, {5, 2}},
        {"", 1, TouchPhase::Stationary, {15, 12}, {0, 0}},
        {"up", 1, TouchPhase::Ended, {16, 12}, {1, 0}},
        {"", 0, TouchPhase::Ended, {0, 0}, {0, 0}},
    };
    for (const Step& s : steps) {
        std::string a = s.action;
        // The finger id is 3 while its index is 0, so mixing up the two would fail.
        if (a == "down") script->touchDown(3, {10, 10});
        if (a == "move") script->touchMove(3, {15, 12});
        if (a == "up") script->touchUp(3, {16, 12});
        frame();
        ASSERT_EQ(input->touchCount(), s.count) << "after '" << a << "'";
        // With no touch left there is nothing to read, and the rest of the last row is filler.
        if (s.count == 0) continue;
        Touch t = input->getTouch(0);
        EXPECT_EQ(t.fingerId, 3);
        EXPECT_EQ(t.phase, s.phase) << "after '" << a << "'";
        EXPECT_EQ(t.position, s.position) << "after '" << a << "'";
        EXPECT_EQ(t.deltaPosition, s.delta) << "after '" << a << "'";
    }
}

TEST_F(InputTouch, ATapWithinOneFrameStillReachesThePointerPath) {
    SinkLog sink;
    input->setPointerSink(&sink);
    script->touchDown(0, {50, 60});
    script->touchMove(0, {52, 60});
    script->touchUp(0, {52, 61});
    frame();
    // Polling shows one touch per finger with its latest phase, so the press and the move can only
    // be seen in the sink.
    ASSERT_EQ(input->touchCount(), 1);
    EXPECT_EQ(input->getTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(sink.log, "down0@50,60 move0@52,60 up0@52,61 ");
    frame();
    EXPECT_EQ(input->touchCount(), 0);
}

TEST_F(InputTouch, PointerPathGetsTouchesAndTheLeftMouseButtonInOrder) {
    SinkLog sink;
    input->setPointerSink(&sink);
    script->moveMouse({100, 100});  // no button: no drag, nothing sent
    script->touchDown(1, {300, 300});
    // Finger 1 went down first, so the log must follow arrival, not finger number.
    script->touchDown(0, {10, 10});
    frame();
    // Pressing before moving makes the press land at the old place, 100,100, with the drag to
    // 110,100 after it. The mouse appears in the log as id -1.
    script->pressKey(mouseButton(0));
    script->moveMouse({110, 100});
    script->touchMove(1, {305, 300});
    script->touchMove(7, {1, 1});  // never went down: ignored
    frame();
    script->releaseKey(mouseButton(0));
    script->pressKey(mouseButton(1));  // only the left button points
    script->touchUp(1, {306, 300});
    script->touchDown(0, {20, 20});  // a lift that never came: the old contact is cancelled
    frame();
    EXPECT_EQ(sink.log,
              "down1@300,300 down0@10,10 "
              "down-1@100,100 move-1@110,100 move1@305,300 "
              "up-1@110,100 up1@306,300 cancel0 down0@20,20 ");
    // Here -1 means that there is no such touch, unlike in the sink, where it is the mouse.
    EXPECT_EQ(input->getTouch(input->touchCount() + 1).fingerId, -1) << "out of range";
}

TEST_F(InputTouch, TextAndEditingKeysReachTheSink) {
    SinkLog sink;
    input->setPointerSink(&sink);
    script->typeText("hé");
    script->tapKey(KeyCode::Backspace);
    frame();
    // Backspace arrives as a key and adds nothing to the typed string, which lasts for one frame.
    EXPECT_EQ(input->inputString(), "hé");
    EXPECT_EQ(sink.log, "text:hé key:backspace ");
    frame();
    EXPECT_EQ(input->inputString(), "");
}

class InputToUi : public InputTouch {
protected:
    InputToUi() {
        ui.setScreenSize(800, 600);
        GameObject& c = engine.scene().createObject("Canvas");
        c.addComponent<ui::RectTransform>();
        c.addComponent<ui::Canvas>();
        canvas = &c;
    }
    GameObject& rect(Vec2 centre, Vec2 size, std::string name) {
        GameObject& go = engine.scene().createObject(std::move(name), &canvas->transform());
        auto* rt = go.addComponent<ui::RectTransform>();
        // With both anchors on the same corner, the position counts from that corner and sizeDelta
        // is the full size, so rects can be given in the same coordinates as touches.
        rt->anchorMin = rt->anchorMax = {0.0f, 0.0f};
        rt->anchoredPosition = centre;
        rt->sizeDelta = size;
        go.addComponent<ui::Image>();
        return go;
    }

    ui::UiSystem ui{engine};
    GameObject* canvas = nullptr;
};

TEST_F(InputToUi, TouchAndMouseClickAButtonInTheSameFrame) {
    int clicks = 0;
    rect({100, 100}, {80, 40}, "Button").addComponent<ui::Button>()->onClick.add([&] { ++clicks; });
    frame();

    script->touchDown(0, {100, 100});
    // The finger lifts slightly away from where it pressed but still on the button, which counts
    // as a click.
    script->touchUp(0, {102, 101});
    frame();
    EXPECT_EQ(clicks, 1);

    script->moveMouse({90, 95});
    script->pressKey(mouseButton(0));
    frame();
    EXPECT_EQ(clicks, 1) << "a click needs the release";
    script->releaseKey(mouseButton(0));
    frame();
    EXPECT_EQ(clicks, 2);

    script->touchDown(1, {300, 300});  // outside the button
    script->touchUp(1, {300, 300});
    frame();
    EXPECT_EQ(clicks, 2);
}

TEST_F(InputToUi, TypingReachesTheFocusedField) {
    auto* field = rect({200, 200}, {200, 40}, "Field").addComponent<ui::InputField>();
    frame();
    script->touchDown(0, {200, 200});
    script->touchUp(0, {200, 200});
    frame();
    ASSERT_TRUE(field->isFocused());
    // Focus comes in the frame of the tap, but text input is switched on only in the next one. The
    // "abc" queued below is still taken in by that frame.
    EXPECT_FALSE(script->textInputActive);
    script->typeText("abc");
    frame();
    EXPECT_TRUE(script->textInputActive) << "text entry starts once a field has focus";
    script->tapKey(KeyCode::Backspace);
    frame();
    EXPECT_EQ(field->text(), "ab");
    std::string ended;
    // Added after the typing, so `ended` can only be filled by the Return that follows.
    field->onEndEdit.add([&](const std::string& t) { ended = t; });
    script->tapKey(KeyCode::Return);
    frame();
    EXPECT_EQ(ended, "ab");
    EXPECT_FALSE(field->isFocused());
    // Switching text input off is likewise checked a frame after focus is lost.
    frame();
    EXPECT_FALSE(script->textInputActive);
}

}  // namespace
