/*
 * Turns the program's arguments into a GameOptions record or a one-line error. parseGameOptions
 * walks the arguments once and passes number values to wholeNumber or decimalNumber, which write
 * the error themselves, so a false return only has to be handed on. The first bad option ends the
 * parse and the partly filled record is dropped. Of the conflicts between options, just --frames
 * with --seconds is refused here; main refuses the others, such as --autoplay with --input. main
 * later calls framesForSeconds to turn the seconds into the frame count at which the run stops.
 */
#include "options.h"

#include <charconv>
#include <cmath>
#include <limits>

// The ranges below are typed out by hand and mirror kMaxFrames, kMaxSeconds and kMaxWindowSide in
// options.h, so a changed limit has to be changed here too. main prints the text to stderr after
// an error and to stdout for --help.
const char* kGameUsage =
    "usage: vantorak [options]\n"
    "  --headless          run without a window or sound, with a fixed frame time\n"
    "  --frames N          stop after N frames, 0 to 2147483647 (headless default: 60;\n"
    "                      0 stops before the first frame)\n"
    "  --seconds S         stop after S seconds of frames at the headless frame time\n"
    "                      (1/60 s), a decimal number from 0 to 35791394; not with --frames\n"
    "  --input FILE        play the recorded input FILE (headless; with no --seconds or\n"
    "                      --frames the run lasts as long as the file; after its last\n"
    "                      frame nothing is held)\n"
    "  --record FILE       write the input of live play in the window to FILE\n"
    "  --autoplay          let the built-in player play (headless; not with --input);\n"
    "                      the run ends early, one second after the level ends\n"
    "  --virtual-pad FILE  plug a virtual gamepad into the window and play the pad lines\n"
    "                      of the input file FILE on it (padaxis, pad, joystick buttons)\n"
    "  --report FILE       write a JSON report of the run to FILE when it ends;\n"
    "                      - writes it to standard output instead of the summary\n"
    "  --audio-out FILE    mix everything the run plays into FILE, a 16-bit stereo WAV\n"
    "                      file at 48 kHz (headless)\n"
    "  --data-dir DIR      keep the save file, settings backup and logs in DIR\n"
    "  --seed N            seed the random generator, 0 to 18446744073709551615\n"
    "                      (default: the clock)\n"
    "  --scene NAME        start in the scene NAME instead of the splash screen\n"
    "  --game-mode MODE    play under the rules of MODE: ARCADE, ARCADE_LEVELS (default)\n"
    "                      or CAMPAIGN\n"
    "  --windowed | --fullscreen\n"
    "  --width W --height H  window size in pixels, 1 to 16384 each (default: 1280 x 720)\n"
    "  --screenshot FILE   write the last frame to FILE (PNG), with --frames\n"
    "  --version           print the version\n"
    "  --help              print this text\n";

namespace {

// Reads a whole decimal number in [lo, hi]. Anything else, including a value
// that would only fit after a cut, is refused with a message naming the
// option and what was given, so a typo never turns into a different run.
template <class T>
bool wholeNumber(const std::string& option, const std::string& text, T lo, T hi, T* out, std::string* error) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    // An unsigned parse stops at the sign, yet "-1" is a number out of range, not junk.
    bool negative = !text.empty() && text[0] == '-';
    // The value is parsed in a wide type and compared there before the cast to T: 4294967296 given
    // for an int is seen whole and refused, not cut to 0.
    long long wide = 0;
    unsigned long long uwide = 0;
    std::from_chars_result r{};
    if constexpr (std::numeric_limits<T>::is_signed) r = std::from_chars(begin, end, wide);
    else r = std::from_chars(negative ? begin + 1 : begin, end, uwide);
    std::string range = std::to_string(lo) + " to " + std::to_string(hi);
    // A number too big even for the wide type still counts as digits, because from_chars reads to
    // the end of them and reports the overflow in ec. So thirty nines are "out of range", while
    // 12x stops at the x and, like an empty text or a lone minus, is "not a whole number".
    bool digits = !text.empty() && r.ptr == end && r.ec != std::errc::invalid_argument;
    if (!digits) {
        *error = option + ": \"" + text + "\" is not a whole number (" + range + ")";
        return false;
    }
    bool inRange = r.ec == std::errc();
    // The unsigned parse skipped the minus, so the sign has to be tested apart from the value: -5
    // left 5 in uwide and is refused, while -0 is accepted as 0.
    if constexpr (std::numeric_limits<T>::is_signed) inRange = inRange && wide >= lo && wide <= hi;
    else inRange = inRange && !(negative && uwide != 0) && uwide >= lo && uwide <= hi;
    if (!inRange) {
        *error = option + ": \"" + text + "\" is out of range (" + range + ")";
        return false;
    }
    if constexpr (std::numeric_limits<T>::is_signed) *out = static_cast<T>(wide);
    else *out = static_cast<T>(uwide);
    return true;
}

// Reads a plain decimal number in [0, hi]: digits with at most one point
// between or after them. No sign, exponent, spaces, "inf" or "nan": what
// the usage shows is what is taken.
bool decimalNumber(const std::string& option, const std::string& text, double hi, double* out, std::string* error) {
    std::string range = "0 to " + std::to_string(static_cast<long long>(hi));
    size_t digits = 0, points = 0, others = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9') ++digits;
        else if (c == '.') ++points;
        else ++others;
    }
    double v = 0.0;
    // 5, 5. and 0.5 pass; .5, 1.2.3, -1 and 1e3 do not. The digit count is tested first, so
    // front() is not reached with an empty text.
    bool ok = digits > 0 && points <= 1 && others == 0 && text.front() != '.';
    if (ok) {
        auto r = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed);
        ok = r.ptr == text.data() + text.size() && (r.ec == std::errc() || r.ec == std::errc::result_out_of_range);
        // from_chars leaves v alone when the result does not fit a double. A number of 400 digits
        // would then pass as 0, so v is put just above hi and the range test below refuses it.
        if (r.ec == std::errc::result_out_of_range) v = hi + 1.0;
    }
    if (!ok) {
        *error = option + ": \"" + text + "\" is not a decimal number (" + range + ")";
        return false;
    }
    if (!(v <= hi)) {
        *error = option + ": \"" + text + "\" is out of range (" + range + ")";
        return false;
    }
    *out = v;
    return true;
}

}  // namespace

// Written as "not greater", the tests also send NaN to 0 frames, along with zero and negative
// times.
int framesForSeconds(double seconds, double frameSeconds) {
    if (!(seconds > 0.0) || !(frameSeconds > 0.0)) return 0;
    // The slack keeps 20 s at 1/60 s from rounding up to 1201 frames.
    double frames = std::ceil(seconds / frameSeconds - 1e-9);
    // The limit is compared as a double because casting a double too big for int is undefined. The
    // largest --seconds, 35791394 at 1/60 s, makes 2147483640 frames and still fits.
    return frames >= static_cast<double>(kMaxFrames) ? kMaxFrames : static_cast<int>(frames);
}

// A repeated option takes its last value, and --windowed and --fullscreen overwrite each other the
// same way. --help and --version only set a flag, so a bad option after them still fails the
// parse.
std::optional<GameOptions> parseGameOptions(const std::vector<std::string>& args, std::string* error) {
    GameOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves i past it, so the loop does not read it as an option.
        // The value is taken as it stands even with a leading dash, which lets "--report -" work
        // and gives "--seed -1" a range message. The reference a still names the option after i
        // has moved.
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                *error = a + " needs " + what;
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--version") o.version = true;
        else if (a == "--headless") o.headless = true;
        else if (a == "--autoplay") o.autoplay = true;
        else if (a == "--windowed") o.fullscreen = false;
        else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--frames" || a == "--seed" || a == "--width" || a == "--height") {
            const std::string* v = value("a number");
            if (!v) return std::nullopt;
            if (a == "--frames") {
                int n = 0;
                if (!wholeNumber(a, *v, 0, kMaxFrames, &n, error)) return std::nullopt;
                // frames is optional so that a given 0 stays apart from no --frames at all, for
                // which main picks its own default.
                o.frames = n;
            } else if (a == "--seed") {
                uint64_t n = 0;
                // Both bounds are uint64_t because T is deduced from them and from n together; a
                // plain 0 would not compile.
                if (!wholeNumber(a, *v, uint64_t{0}, std::numeric_limits<uint64_t>::max(), &n, error))
                    return std::nullopt;
                o.seed = n;
            } else {
                int n = 0;
                // The range starts at 1, so "--width 0" is refused with "(1 to 16384)".
                if (!wholeNumber(a, *v, 1, kMaxWindowSide, &n, error)) return std::nullopt;
                (a == "--width" ? o.width : o.height) = n;
            }
        } else if (a == "--seconds") {
            const std::string* v = value("a number");
            if (!v) return std::nullopt;
            double s = 0.0;
            if (!decimalNumber(a, *v, kMaxSeconds, &s, error)) return std::nullopt;
            o.seconds = s;
        } else if (a == "--game-mode") {
            const std::string* v = value("a game mode");
            if (!v) return std::nullopt;
            bool known = false;
            // The match is exact, so "arcade" in small letters is refused.
            for (const char* name : kGameModeNames) known = known || *v == name;
            if (!known) {
                *error = "--game-mode: \"" + *v + "\" is not a game mode (ARCADE, ARCADE_LEVELS or CAMPAIGN)";
                return std::nullopt;
            }
            // The name is kept as text and main turns it into the mode with one branch for each
            // name. A name added to kGameModeNames needs a branch there and a place in the message
            // above.
            o.gameMode = *v;
        } else if (a == "--data-dir" || a == "--scene" || a == "--screenshot" || a == "--input" || a == "--record" ||
                   a == "--report" || a == "--virtual-pad" || a == "--audio-out") {
            const std::string* v = value(a == "--data-dir" ? "a folder" : a == "--scene" ? "a scene name" : "a file");
            if (!v) return std::nullopt;
            // main reads an empty string in these fields as "option not given", so an empty name,
            // say from an unset shell variable, would drop the option without a word.
            bool isFile =
                a == "--input" || a == "--record" || a == "--report" || a == "--virtual-pad" || a == "--audio-out";
            if (isFile && v->empty()) {
                *error = a + " needs a file, not an empty name";
                return std::nullopt;
            }
            // screenshot is the fallback at the end of the chain: an option added to the condition
            // above without its own arm here would overwrite the screenshot path.
            std::string& field = a == "--data-dir" ? o.dataDir
                                 : a == "--scene"  ? o.scene
                                 : a == "--input"  ? o.input
                                 : a == "--record" ? o.record
                                 : a == "--report" ? o.report
                                 : a == "--virtual-pad" ? o.virtualPad
                                 : a == "--audio-out" ? o.audioOut
                                                   : o.screenshot;
            field = *v;
        } else {
            *error = "unknown option: " + a;
            return std::nullopt;
        }
    }
    // Tested after the loop so that the order of the two does not matter. It asks whether each was
    // given, not its value, so "--frames 0" conflicts as well.
    if (o.frames && o.seconds) {
        *error = "--frames and --seconds both say when to stop: give one of them";
        return std::nullopt;
    }
    return o;
}
