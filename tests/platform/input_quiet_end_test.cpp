// A script played for longer than it lasts goes quiet: whatever it leaves
// held is let go one frame after its end, and nothing it already let go is
// touched again.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/input/input_script.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"

namespace {

using namespace vk;

// Puts the header in front of the body, so a line number in an error is one higher than the line
// in the body. If the text is refused, the test is marked as failed and goes on with an empty
// script instead of reading an empty optional.
InputScript parse(const std::string& body) {
    std::string error;
    auto s = InputScript::fromText("vantorak-input 1\n" + body, &error);
    EXPECT_TRUE(s) << error;
    return s.value_or(InputScript{});
}

TEST(InputQuietEnd, WhatIsLeftHeldIsLetGoAfterTheLastFrame) {
    struct Case {
        const char* name;
        std::string script;
        std::string added;  // the lines endQuietly appends
    } cases[] = {
        {"nothing held", "frames 10\n0 keydown w\n3 keyup w\n", ""},
        {"a key held", "frames 10\n0 keydown w\n", "10 keyup w\n"},
        {"keys, one let go", "frames 4\n0 keydown a\n0 keydown d\n2 keyup a\n", "4 keyup d\n"},
        {"a mouse button", "frames 2\n0 keydown mouse 0\n", "2 keyup mouse 0\n"},
        {"fingers lifted where they were", "frames 5\n0 touchdown 0 10 20\n1 touchmove 0 30 40\n1 touchdown 1 5 5\n2 touchup 1 5 5\n",
         "5 touchup 0 30 40\n"},
        {"pad sticks back to the middle", "frames 3\n0 pad 0 connect Pad\n0 padaxis 0 leftx -0.5\n1 padaxis 0 righty 0\n",
         "3 padaxis 0 leftx 0\n"},
        {"an unplugged pad has nothing to let go", "frames 3\n0 pad 1 connect Pad\n0 padaxis 1 leftx 1\n1 pad 1 disconnect\n", ""},
        {"held axes", "frames 6\n0 hold Horizontal 1\n0 hold Vertical -1\n2 hold Vertical 0\n", "6 hold Horizontal 0\n"},
        {"frames shorter than the events", "0 keydown w\n", "1 keyup w\n"},
    };
    // The releases belong to the first frame past the end. "frames 10" covers frames 0 to 9, so w
    // goes up at 10. Without a frames line the last event sets the length: one event at frame 0
    // makes one frame, and the release comes at 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputScript s = parse(c.script);
        std::string before = s.toText();
        s.endQuietly();
        std::string after = s.toText();
        // The header's frame count may grow by the one quiet frame; the rest is appended.
        InputScript expected = parse(c.script + c.added);
        EXPECT_EQ(after, expected.toText());
        // With nothing held, the text must stay the same down to the frame count in the header.
        if (c.added.empty()) {
            EXPECT_EQ(after, before);
        }
    }
}

TEST(InputQuietEnd, PlayedOnNothingIsHeldAfterTheEnd) {
    Engine engine;
    auto backend = std::make_unique<ScriptedInput>();
    ScriptedInput* scripted = backend.get();
    InputSystem input(std::move(backend));
    input.attach(engine);
    InputScript s = parse("frames 3\n0 keydown w\n0 hold Horizontal 1\n0 touchdown 0 1 1\n");
    s.endQuietly();
    scripted->play(s);
    engine.runFrames(3);
    EXPECT_TRUE(input.getKey(KeyCode::W));
    EXPECT_FLOAT_EQ(input.getAxisRaw("Horizontal"), 1.0f);
    // The first three frames were the script's own, 0 to 2. This one is frame 3, where the added
    // releases play.
    engine.runFrames(1);
    EXPECT_FALSE(input.getKey(KeyCode::W));
    EXPECT_TRUE(input.getKeyUp(KeyCode::W));
    EXPECT_FLOAT_EQ(input.getAxisRaw("Horizontal"), 0.0f);
    // The touch count is read a frame later than the key and the axis, since a lifted finger may
    // still be listed in the frame that reports the lift.
    engine.runFrames(1);
    EXPECT_EQ(input.touchCount(), 0);
}

}  // namespace
