/*
 * Checks that input recorded from a running system plays back with the same result. A Session runs
 * an engine on scripted input and turns each frame into a text snapshot. One session is driven by
 * a callback and recorded, then its script is played in a fresh session and the snapshots are
 * compared. The other tests work on the text form: strings that need escaping, a script written by
 * hand, and bad input that must be refused. Frame numbers in a script count from the start of the
 * recording or playback, not from the engine's first frame.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/input/input_script.h"
#include "platform/input/input_system.h"
#include "platform/input/input_table.h"
#include "platform/input/scripted_input.h"
#include "support/test_support.h"

namespace {

using namespace vk;

// Everything a frame of input shows the game, as text.
std::string snapshot(const InputSystem& in) {
    std::string s;
    for (int i = 1; i < kKeyCodeCount; ++i) {
        auto k = static_cast<KeyCode>(i);
        if (in.getKey(k) || in.getKeyDown(k) || in.getKeyUp(k))
            s += fmt::format("{}:{}{}{} ", keyCodeName(k), in.getKeyDown(k) ? 'D' : '-', in.getKey(k) ? 'H' : '-',
                             in.getKeyUp(k) ? 'U' : '-');
    }
    // Table entries may share a name, and an axis is read by name, so the set keeps one of each.
    // It also gives a fixed order, which the text comparison needs.
    std::set<std::string> names;
    for (const AxisEntry& e : defaultInputTable()) names.insert(e.name);
    // fmt writes a float with {} in the shortest form that reads back as the same value, so a
    // difference in the last digit shows up as different text.
    for (const std::string& n : names) s += fmt::format("{}={}/{} ", n, in.getAxis(n), in.getAxisRaw(n));
    s += fmt::format("mouse={},{} scroll={},{} ", in.mousePosition().x, in.mousePosition().y, in.mouseScrollDelta().x,
                     in.mouseScrollDelta().y);
    for (const Touch& t : in.touches())
        s += fmt::format("touch{}@{},{}/{} ", t.fingerId, t.position.x, t.position.y, static_cast<int>(t.phase));
    for (const std::string& n : in.getJoystickNames()) s += "pad:" + n + " ";
    s += "text:" + in.inputString();
    return s;
}

// A plain struct instead of a fixture, so that one test can make two of them, one to record and
// one to replay. script points into the backend that input owns.
struct Session {
    Engine engine;
    ScriptedInput* script = nullptr;
    std::unique_ptr<InputSystem> input;
    Session() {
        auto backend = std::make_unique<ScriptedInput>();
        script = backend.get();
        input = std::make_unique<InputSystem>(std::move(backend));
        input->attach(engine);
    }
    // Lets the input system go before the engine it is attached to, whatever order the members are
    // declared in.
    ~Session() { input.reset(); }

    // Runs `frames` frames, calling `drive` before each; returns each frame's snapshot.
    std::vector<std::string> run(int frames, const std::function<void(int, ScriptedInput&)>& drive) {
        std::vector<std::string> shots;
        for (int f = 0; f < frames; ++f) {
            // f starts at 0 in each run call, so a recorded frame and the replayed frame of the
            // same number get the same position, for example (407, 300) at frame 7. Feed both runs
            // alike, or axes that depend on the position could differ.
            input->setPlayerScreenPosition({400.0f + f, 300.0f});
            // Comes before engine.frame, which samples the input. A change made after it would
            // only show in the next snapshot.
            if (drive) drive(f, *script);
            engine.frame(1.0 / 60.0);
            shots.push_back(snapshot(*input));
        }
        return shots;
    }
};

// A bit of everything: keys held and tapped, a pad plugged in with sticks
// and buttons, the mouse, two fingers, typed text, a held axis, and quiet
// frames at the end.
void play(int f, ScriptedInput& s) {
    switch (f) {
        case 0: s.moveMouse({320.25f, 240.5f}); break;
        case 1: s.pressKey(KeyCode::W); break;
        // The backslash here, and the line break and backslash typed at frame 9, survive the file
        // only if they are escaped there.
        case 3: s.connectPad(0, "Xbox Wireless Controller \\ 2"); break;
        // -0.33333334 needs its digits written in full, or the replayed stick would be slightly
        // off.
        case 4: s.setPadAxis(0, PadAxis::LeftX, 0.8f); s.setPadAxis(0, PadAxis::RightY, -0.33333334f); break;
        case 5: s.pressKey(padButton(0, 6)); s.tapKey(KeyCode::Z); break;
        case 6: s.touchDown(0, {100, 200}); s.touchDown(1, {600, 100}); break;
        case 7: s.touchMove(0, {110.5f, 205}); s.moveMouse({330, 250}); s.pressKey(mouseButton(0)); break;
        case 9: s.touchUp(1, {601, 101}); s.typeText("go team\n\\ok"); s.scroll({0, -1}); break;
        case 10: s.releaseKey(KeyCode::W); s.holdAxis("EditorJoystick2Vertical", 0.75f); break;
        case 12: s.releaseKey(padButton(0, 6)); s.releaseKey(mouseButton(0)); s.disconnectPad(0); break;
        case 13: s.touchUp(0, {111, 206}); s.pressKey(KeyCode::A); break;
        case 20: s.releaseKey(KeyCode::A); s.releaseAxis("EditorJoystick2Vertical"); break;
        default: break;
    }
}

TEST(InputReplay, ARecordedRunReplaysFrameForFrameFromAFile) {
    testing_support::TempDir dir;
    const auto file = dir.path() / "run.input";
    std::vector<std::string> recorded;
    InputScript written;
    {
        Session live;
        live.run(2, nullptr);  // recording starts mid-run: frames count from its start
        live.input->startRecording();
        recorded = live.run(40, play);
        written = live.input->stopRecording();
        ASSERT_TRUE(written.save(file));
    }
    // The last event comes at frame 20, but the quiet frames after it count as well, so the script
    // is as long as the run.
    EXPECT_EQ(written.frames, 40);

    std::string error;
    auto loaded = InputScript::load(file, &error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(loaded->steps, written.steps);
    EXPECT_EQ(loaded->frames, written.frames);

    Session replay;
    replay.script->play(*loaded);
    std::vector<std::string> replayed = replay.run(40, nullptr);
    // All 40 frames have been played, so the script must have come to its end by itself.
    EXPECT_FALSE(replay.script->playing());
    ASSERT_EQ(replayed.size(), recorded.size());
    for (size_t f = 0; f < recorded.size(); ++f) EXPECT_EQ(replayed[f], recorded[f]) << "frame " << f;
    // The run is not trivially quiet: the snapshots change along the way.
    EXPECT_NE(recorded[8], recorded[20]);
}

TEST(InputReplay, ARecordingStartedMidRunCarriesTheStateItStartedIn) {
    auto setUp = [](int f, ScriptedInput& s) {
        if (f != 0) return;
        s.connectPad(1, "Pro Controller");
        s.setPadAxis(1, PadAxis::LeftY, 0.6f);
        s.pressKey(padButton(1, 4));
        // Pressed under the any-pad name with no pad button behind it, so the recording has to
        // carry it separately from the pad's own buttons.
        s.pressKey(joystickButton(9));
        s.pressKey(KeyCode::LeftShift);
        s.moveMouse({12, 34});
        s.touchDown(2, {50, 50});
        s.holdAxis("EditorJoystick1Vertical", -0.5f);
    };
    auto later = [](int f, ScriptedInput& s) {
        // Needs the carried state: the button was pressed before recording began, and this release
        // shows in the replay only if the script first presses it.
        if (f == 2) s.releaseKey(padButton(1, 4));
        if (f == 3) s.touchMove(2, {60, 55});
    };
    std::vector<std::string> recorded;
    InputScript script;
    {
        Session live;
        live.run(3, setUp);
        live.input->startRecording();
        recorded = live.run(6, later);
        script = live.input->stopRecording();
    }
    Session replay;
    replay.script->play(script);
    std::vector<std::string> replayed = replay.run(6, nullptr);
    // This session connected no pad itself, so the name can only come from the start of the
    // recording.
    EXPECT_EQ(replay.input->getJoystickNames(), std::vector<std::string>{"Pro Controller"});
    // The first frame shows the carried-over keys as just pressed; from then on every frame matches.
    for (size_t f = 1; f < recorded.size(); ++f) EXPECT_EQ(replayed[f], recorded[f]) << "frame " << f;
}

TEST(InputReplay, TextFormRoundTripsAwkwardNamesAndText) {
    InputScript s;
    InputEvent pad;
    pad.type = InputEvent::Type::PadConnected;
    pad.id = 2;
    // Spaces at both ends, a tab and two backslashes: trimming the line or splitting it at blanks
    // would change the name.
    pad.text = " Pro\tController \\\\ 2 ";
    s.add(0, pad);
    InputEvent text;
    text.type = InputEvent::Type::Text;
    text.text = "a b\nc\\\x7f\xc3\xa9";
    s.add(3, text);
    InputEvent hold;
    hold.type = InputEvent::Type::HoldAxis;
    // The name contains a space and the value follows it on the same line, so the first space does
    // not end the name.
    hold.text = "Mouse X";
    hold.value = 0.1f;
    s.add(3, hold);
    InputEvent key;
    key.type = InputEvent::Type::KeyDown;
    key.key = KeyCode::Backslash;
    s.add(4, key);
    // The last event, at frame 4, needs only five frames. The count of 9 comes back only if it is
    // written out itself.
    s.frames = 9;

    std::string error;
    auto back = InputScript::fromText(s.toText(), &error);
    ASSERT_TRUE(back) << error << "\n" << s.toText();
    EXPECT_EQ(back->steps, s.steps);
    EXPECT_EQ(back->frames, 9);
}

TEST(InputReplay, HandWrittenScriptsPlay) {
    // A comment may stand before the header, and the frames line may be left out. Lines with the
    // same number play in the same frame.
    auto script = InputScript::fromText(
        "# walk right, then jump\n"
        "vantorak-input 1\n"
        "0 keydown d\n"
        "2 keydown joystick button 6\n"
        "2 keyup d\n");
    ASSERT_TRUE(script);
    Session s;
    s.script->play(*script);
    s.engine.frame(1.0 / 60.0);
    EXPECT_TRUE(s.input->getKey(KeyCode::D));
    // Frame 1 has no events. The next call plays frame 2, with the button going down and d going
    // up together.
    s.engine.frame(1.0 / 60.0);
    s.engine.frame(1.0 / 60.0);
    EXPECT_TRUE(s.input->getKeyDown("joystick button 6"));
    EXPECT_TRUE(s.input->getKeyUp(KeyCode::D));
}

TEST(InputReplay, MalformedScriptsAreRefusedWithTheLine) {
    struct Case {
        const char* text;
        const char* where;
    };
    const Case cases[] = {
        {"", "line 0"},
        {"0 keydown a\n", "line 1"},
        {"vantorak-input 2\n", "line 1"},
        {"vantorak-input 1\n0 keydown nokey\n", "line 2"},
        {"vantorak-input 1\nx keydown a\n", "line 2"},
        {"vantorak-input 1\n-1 keydown a\n", "line 2"},
        {"vantorak-input 1\n5 keydown a\n3 keydown b\n", "line 3"},
        {"vantorak-input 1\n0 mouse 1\n", "line 2"},
        {"vantorak-input 1\n0 mouse 1 nan\n", "line 2"},
        {"vantorak-input 1\n0 mouse 1 2 3\n", "line 2"},
        {"vantorak-input 1\n0 padaxis 0 sideways 0.5\n", "line 2"},
        {"vantorak-input 1\n0 pad 0 explode\n", "line 2"},
        {"vantorak-input 1\n0 text bad\\9xy\n", "line 2"},
        {"vantorak-input 1\n0 text cut\\01\n", "line 2"},
        {"vantorak-input 1\n0 text big\\777\n", "line 2"},
        {"vantorak-input 1\n0 hold  0.5\n", "line 2"},
        {"vantorak-input 1\n0 touchdown one 1 2\n", "line 2"},
        {"vantorak-input 1\n0 bogus\n", "line 2"},
        {"vantorak-input 1\nframes -3\n", "line 2"},
        {"vantorak-input 1\n99999999999 keydown a\n", "line 2"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::fromText(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.where), std::string::npos) << c.text << " -> " << error;
    }
}

TEST(InputReplay, AMissingFileIsAnError) {
    testing_support::TempDir dir;
    std::string error;
    // The directory was just made for this test, so nothing in it can have this name.
    EXPECT_FALSE(InputScript::load(dir.path() / "none.input", &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
