// A recorded or hand-written run of input: the device events of each frame.
// Played by ScriptedInput, written by InputSystem's recorder, kept on disk as
// text, one event per line:
//
//   vantorak-input 1
//   frames 120
//   0 keydown w
//   3 mouse 320 240
//   5 touchdown 0 100.5 200
//   9 pad 0 connect Wireless Controller
//   9 padaxis 0 leftx -0.5
//   12 text hello\040world
//   14 hold Horizontal 1
//
// Frames count from 0, lines are in frame order; text after '#' on a line of
// its own is a comment. Names and text escape backslash, space, newline and
// non-printable bytes as \ooo (octal).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/input_event.h"

namespace vk {

struct InputScript {
    struct Step {
        int frame = 0;
        InputEvent event;
        // The line of the text it was read from (0 for a step made in code),
        // so that whoever plays a script can name the line it cannot play.
        // Not part of what a step is: a script saved and read back is equal.
        int line = 0;
        bool operator==(const Step& o) const { return frame == o.frame && event == o.event; }
    };

    std::vector<Step> steps;  // in frame order
    int frames = 0;           // frames covered, including trailing quiet ones

    void add(int frame, InputEvent event);

    // Adds, at frame `frames` (one past the script), the events that let go
    // of whatever the script leaves held: keys and buttons up, fingers
    // lifted where they last were, pad axes and held axes back to 0. A run
    // longer than the script then goes on with nothing pressed, as if the
    // player had put the controls down. Pads stay connected and the cursor
    // stays where it is.
    void endQuietly();

    std::string toText() const;
    // Null (and `error` says which line and why) for malformed text.
    static std::optional<InputScript> fromText(std::string_view text, std::string* error = nullptr);

    bool save(const std::filesystem::path& file) const;
    static std::optional<InputScript> load(const std::filesystem::path& file, std::string* error = nullptr);
};

}  // namespace vk
