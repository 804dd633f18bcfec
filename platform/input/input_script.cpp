/*
 * Converts input scripts between a list of timed events and text with one event per line. Writing
 * runs the steps through eventText; reading cuts the text into lines, lets parseEvent consume each
 * line word by word, and collects the results with add. The two directions mirror each other, so a
 * change to the words or their order in one needs the same change in the other. endQuietly replays
 * the steps to learn what is still held and appends the releases. save and load wrap the text form
 * in file access.
 */
#include "platform/input/input_script.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <span>

#include "platform/durable_file.h"
#include "platform/log.h"

namespace vk {

namespace {

using Type = InputEvent::Type;

// fromText compares the first line that is neither blank nor a comment with this text exactly, so
// changing it makes scripts saved earlier unreadable.
constexpr std::string_view kHeader = "vantorak-input 1";

// Indexed by PadAxis, so the order must follow the enum: parseEvent casts the position of a
// matching name straight back to a PadAxis.
constexpr std::array<std::string_view, kPadAxes> kAxisNames = {"leftx", "lefty", "rightx", "righty",
                                                              "lefttrigger", "righttrigger"};

// Without a precision, std::to_chars writes the shortest text that reads back as the same float,
// whatever the locale, so saving and loading does not shift finite values.
std::string number(float v) {
    std::array<char, 32> buf{};
    auto [p, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), v);
    return std::string(buf.data(), ec == std::errc() ? p : buf.data());
}

// The result holds no spaces or line breaks, so word() takes it back as one piece. A space is 32,
// or 0*64 + 4*8 + 0, and becomes \040. Bytes from 0x80 up pass unchanged, which keeps UTF-8 text
// readable in the file.
std::string escape(std::string_view s) {
    std::string out;
    for (char ch : s) {
        auto c = static_cast<unsigned char>(ch);
        if (c == '\\' || c <= 0x20 || c == 0x7f) {
            out.push_back('\\');
            out.push_back(static_cast<char>('0' + ((c >> 6) & 7)));
            out.push_back(static_cast<char>('0' + ((c >> 3) & 7)));
            out.push_back(static_cast<char>('0' + (c & 7)));
        } else {
            out.push_back(ch);
        }
    }
    return out;
}

// Undoes escape. Null when a backslash is not followed by three octal digits or when they exceed a
// byte: \377 is 255 and passes, \400 is 256 and fails.
std::optional<std::string> unescape(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out.push_back(s[i]);
            continue;
        }
        // i + 3 is the index of the last digit and must lie inside the text: "\04" has size 3, so
        // 3 >= 3 rejects it.
        if (i + 3 >= s.size()) return std::nullopt;
        int v = 0;
        for (size_t k = 1; k <= 3; ++k) {
            char d = s[i + k];
            if (d < '0' || d > '7') return std::nullopt;
            v = v * 8 + (d - '0');
        }
        if (v > 255) return std::nullopt;
        out.push_back(static_cast<char>(v));
        // Skips the three digits; the loop's own ++i then steps past the backslash.
        i += 3;
    }
    return out;
}

// Splits off the next space-separated word of `rest`.
std::string_view word(std::string_view& rest) {
    // Leading spaces are skipped, so several spaces separate like one. An empty result means that
    // nothing is left. The returned view points into the caller's text.
    size_t b = rest.find_first_not_of(' ');
    if (b == std::string_view::npos) {
        rest = {};
        return {};
    }
    rest.remove_prefix(b);
    size_t e = rest.find(' ');
    std::string_view w = rest.substr(0, e);
    rest = e == std::string_view::npos ? std::string_view{} : rest.substr(e + 1);
    return w;
}

// Dropping '\r' lets files with Windows line endings parse. Escaped text loses nothing here,
// because its own spaces and tabs are written as octal.
std::string_view trimmed(std::string_view s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// The whole word must be the number: for "12x" parsing stops at the x, short of the end, and the
// result is null. Values too large for an int also give null. Negative numbers pass, so callers
// that need a range check it themselves.
std::optional<int> toInt(std::string_view s) {
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

// std::from_chars also accepts "inf" and "nan", hence the extra isfinite test.
std::optional<float> toFloat(std::string_view s) {
    float v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Writes the words in the order parseEvent reads them. A key name comes last and unescaped because
// it may contain spaces, as in "joystick button 6".
std::string eventText(const InputEvent& e) {
    auto xy = [&] { return number(e.position.x) + " " + number(e.position.y); };
    switch (e.type) {
        case Type::KeyDown: return "keydown " + keyCodeName(e.key);
        case Type::KeyUp: return "keyup " + keyCodeName(e.key);
        case Type::MouseMove: return "mouse " + xy();
        case Type::Scroll: return "scroll " + xy();
        case Type::TouchDown: return "touchdown " + std::to_string(e.id) + " " + xy();
        case Type::TouchMove: return "touchmove " + std::to_string(e.id) + " " + xy();
        case Type::TouchUp: return "touchup " + std::to_string(e.id) + " " + xy();
        case Type::PadConnected: return "pad " + std::to_string(e.id) + " connect " + escape(e.text);
        case Type::PadDisconnected: return "pad " + std::to_string(e.id) + " disconnect";
        case Type::PadAxisMoved:
            return "padaxis " + std::to_string(e.id) + " " + std::string(kAxisNames[static_cast<size_t>(e.axis)]) + " " +
                   number(e.value);
        case Type::Text: return "text " + escape(e.text);
        case Type::HoldAxis: return "hold " + escape(e.text) + " " + number(e.value);
    }
    return {};
}

// Parses the part of a line after the frame number; the error names what is wrong.
std::optional<InputEvent> parseEvent(std::string_view rest, std::string& why) {
    // Each word() call shortens `rest`, so the reads below must run in the order the words stand
    // on the line. Every path that returns null sets `why` first.
    InputEvent e;
    std::string_view verb = word(rest);
    auto readXY = [&]() -> bool {
        auto x = toFloat(word(rest));
        auto y = toFloat(word(rest));
        if (!x || !y) return false;
        e.position = {*x, *y};
        return true;
    };
    auto readId = [&]() -> bool {
        auto id = toInt(word(rest));
        if (!id) return false;
        e.id = *id;
        return true;
    };
    if (verb == "keydown" || verb == "keyup") {
        e.type = verb == "keydown" ? Type::KeyDown : Type::KeyUp;
        // The key name is all that remains of the line, spaces included, so this branch returns
        // without the check for leftover words.
        e.key = keyCodeFromName(trimmed(rest));
        if (e.key == KeyCode::None) {
            why = "unknown key '" + std::string(trimmed(rest)) + "'";
            return std::nullopt;
        }
        return e;
    }
    if (verb == "mouse" || verb == "scroll") {
        e.type = verb == "mouse" ? Type::MouseMove : Type::Scroll;
        if (!readXY()) {
            why = "expected two numbers";
            return std::nullopt;
        }
    } else if (verb == "touchdown" || verb == "touchmove" || verb == "touchup") {
        e.type = verb == "touchdown" ? Type::TouchDown : verb == "touchmove" ? Type::TouchMove : Type::TouchUp;
        if (!readId() || !readXY()) {
            why = "expected a finger id and two numbers";
            return std::nullopt;
        }
    } else if (verb == "pad") {
        if (!readId()) {
            why = "expected a pad slot";
            return std::nullopt;
        }
        std::string_view what = word(rest);
        if (what == "disconnect") {
            e.type = Type::PadDisconnected;
        } else if (what == "connect") {
            e.type = Type::PadConnected;
            // The name is a single word with its spaces written as \040; a second word would fail
            // the check at the end. A missing name reads as empty.
            auto name = unescape(word(rest));
            if (!name) {
                why = "bad escape in the pad name";
                return std::nullopt;
            }
            e.text = *name;
        } else {
            why = "expected connect or disconnect";
            return std::nullopt;
        }
    } else if (verb == "padaxis") {
        e.type = Type::PadAxisMoved;
        if (!readId()) {
            why = "expected a pad slot";
            return std::nullopt;
        }
        std::string_view axis = word(rest);
        // A linear search; ending at the table's size means that no name matched, and otherwise i
        // is the PadAxis value.
        size_t i = 0;
        while (i < kAxisNames.size() && kAxisNames[i] != axis) ++i;
        auto v = toFloat(word(rest));
        if (i == kAxisNames.size() || !v) {
            why = "expected an axis name and a number";
            return std::nullopt;
        }
        e.axis = static_cast<PadAxis>(i);
        e.value = *v;
    } else if (verb == "text") {
        e.type = Type::Text;
        auto text = unescape(word(rest));
        if (!text) {
            why = "bad escape in the text";
            return std::nullopt;
        }
        e.text = *text;
    } else if (verb == "hold") {
        e.type = Type::HoldAxis;
        auto name = unescape(word(rest));
        auto v = toFloat(word(rest));
        // Unlike a text event, which may be empty, a held axis needs a name.
        if (!name || name->empty() || !v) {
            why = "expected an axis name and a number";
            return std::nullopt;
        }
        e.text = *name;
        e.value = *v;
    } else {
        why = "unknown event '" + std::string(verb) + "'";
        return std::nullopt;
    }
    // Catches unescaped spaces: for "text hello world" the event takes "hello" and the left over
    // "world" is an error.
    if (!trimmed(rest).empty()) {
        why = "unexpected text at the end";
        return std::nullopt;
    }
    return e;
}

}  // namespace

// Raises `frames` to cover the new step: at frame 9 a count of 5 becomes 10, while a count of 120
// stays. Nothing is sorted, so callers must add steps in frame order.
void InputScript::add(int frame, InputEvent event) {
    steps.push_back({frame, std::move(event)});
    if (frame + 1 > frames) frames = frame + 1;
}

void InputScript::endQuietly() {
    // Ordered containers make the closing events come out in the same order for the same script.
    std::set<KeyCode> keys;
    std::map<int, Vec2> fingers;
    std::map<std::pair<int, int>, bool> padAxes;  // (slot, axis) away from 0
    std::map<std::string, bool> held;
    for (const Step& s : steps) {
        const InputEvent& e = s.event;
        switch (e.type) {
            case Type::KeyDown: keys.insert(e.key); break;
            case Type::KeyUp: keys.erase(e.key); break;
            case Type::TouchDown:
            case Type::TouchMove: fingers[e.id] = e.position; break;
            case Type::TouchUp: fingers.erase(e.id); break;
            case Type::PadAxisMoved: padAxes[{e.id, static_cast<int>(e.axis)}] = e.value != 0.0f; break;
            case Type::PadDisconnected:
                // InputSystem zeroes a pad's axes when it disconnects, so they need no closing
                // event. Buttons of that pad stay in `keys`; the extra key-up is ignored there
                // because the button is no longer held.
                std::erase_if(padAxes, [&](const auto& kv) { return kv.first.first == e.id; });
                break;
            case Type::HoldAxis: held[e.text] = e.value != 0.0f; break;
            default: break;
        }
    }
    // Fixed before the loops, because the first add raises `frames`. With 120 frames, all releases
    // land on frame 120 and the count becomes 121.
    const int end = frames;
    for (KeyCode k : keys) {
        InputEvent e;
        e.type = Type::KeyUp;
        e.key = k;
        add(end, e);
    }
    for (const auto& [id, at] : fingers) {
        InputEvent e;
        e.type = Type::TouchUp;
        e.id = id;
        e.position = at;
        add(end, e);
    }
    for (const auto& [slotAxis, moved] : padAxes) {
        if (!moved) continue;
        InputEvent e;
        e.type = Type::PadAxisMoved;
        e.id = slotAxis.first;
        e.axis = static_cast<PadAxis>(slotAxis.second);
        // The value stays at the 0 a new InputEvent starts with, which is what recentres the axis;
        // the held axes below rely on the same default.
        add(end, e);
    }
    for (const auto& [name, on] : held) {
        if (!on) continue;
        InputEvent e;
        e.type = Type::HoldAxis;
        e.text = name;
        add(end, e);
    }
}

// The frame count gets its own line because quiet frames after the last step could not be worked
// out from the steps.
std::string InputScript::toText() const {
    std::string out(kHeader);
    out += "\nframes " + std::to_string(frames) + "\n";
    for (const Step& s : steps) out += std::to_string(s.frame) + " " + eventText(s.event) + "\n";
    return out;
}

std::optional<InputScript> InputScript::fromText(std::string_view text, std::string* error) {
    InputScript script;
    int lineNo = 0;
    bool headerSeen = false;
    auto fail = [&](const std::string& why) -> std::optional<InputScript> {
        if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
        return std::nullopt;
    };
    while (!text.empty()) {
        size_t nl = text.find('\n');
        std::string_view line = trimmed(text.substr(0, nl));
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        // Blank lines and comments count too, so that errors and Step::line match what a text
        // editor shows.
        ++lineNo;
        if (line.empty() || line.front() == '#') continue;
        if (!headerSeen) {
            if (line != kHeader) return fail("not an input script (expected '" + std::string(kHeader) + "')");
            headerSeen = true;
            continue;
        }
        std::string_view rest = line;
        std::string_view first = word(rest);
        if (first == "frames") {
            auto n = toInt(trimmed(rest));
            if (!n || *n < 0) return fail("expected a frame count");
            // The count can only grow: "frames 10" with a step at frame 20 still gives 21.
            if (*n > script.frames) script.frames = *n;
            continue;
        }
        auto frame = toInt(first);
        if (!frame || *frame < 0) return fail("expected a frame number");
        // Several steps may share a frame; going backwards is refused, which keeps `steps` in
        // frame order.
        if (!script.steps.empty() && *frame < script.steps.back().frame) return fail("frames out of order");
        std::string why;
        auto event = parseEvent(rest, why);
        if (!event) return fail(why);
        script.add(*frame, std::move(*event));
        // add leaves the line at 0, so it is filled in on the step just appended.
        script.steps.back().line = lineNo;
    }
    // Reached with no header when the text is empty or holds nothing but blank lines and comments.
    if (!headerSeen) return fail("empty input script");
    return script;
}

bool InputScript::save(const std::filesystem::path& file) const {
    std::string text = toText();
    // The span points into `text`, which must stay alive until the write returns.
    auto bytes = std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    WriteResult r = writeFileDurably(file, bytes);
    if (!r) log::error("Input: could not write the input script {}: {}", file.string(), r.error);
    return r.ok;
}

std::optional<InputScript> InputScript::load(const std::filesystem::path& file, std::string* error) {
    std::string readError;
    auto bytes = readWholeFile(file, &readError);
    if (!bytes) {
        if (error) *error = readError;
        return std::nullopt;
    }
    // A view of the bytes is enough, since the parsed events keep their own copies of names and
    // text.
    std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    return fromText(text, error);
}

}  // namespace vk
