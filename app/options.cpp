#include "options.h"

#include <charconv>
#include <limits>

const char* kGameUsage =
    "usage: vantorak [options]\n"
    "  --headless          run without a window or sound, with a fixed frame time\n"
    "  --frames N          stop after N frames, 0 to 2147483647 (headless default: 60;\n"
    "                      0 stops before the first frame)\n"
    "  --data-dir DIR      keep the save file, settings backup and logs in DIR\n"
    "  --seed N            seed the random generator, 0 to 18446744073709551615\n"
    "                      (default: the clock)\n"
    "  --scene NAME        start in the scene NAME instead of the splash screen\n"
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
    long long wide = 0;
    unsigned long long uwide = 0;
    std::from_chars_result r{};
    if constexpr (std::numeric_limits<T>::is_signed) r = std::from_chars(begin, end, wide);
    else r = std::from_chars(negative ? begin + 1 : begin, end, uwide);
    std::string range = std::to_string(lo) + " to " + std::to_string(hi);
    bool digits = !text.empty() && r.ptr == end && r.ec != std::errc::invalid_argument;
    if (!digits) {
        *error = option + ": \"" + text + "\" is not a whole number (" + range + ")";
        return false;
    }
    bool inRange = r.ec == std::errc();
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

}  // namespace

std::optional<GameOptions> parseGameOptions(const std::vector<std::string>& args, std::string* error) {
    GameOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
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
        else if (a == "--windowed") o.fullscreen = false;
        else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--frames" || a == "--seed" || a == "--width" || a == "--height") {
            const std::string* v = value("a number");
            if (!v) return std::nullopt;
            if (a == "--frames") {
                int n = 0;
                if (!wholeNumber(a, *v, 0, kMaxFrames, &n, error)) return std::nullopt;
                o.frames = n;
            } else if (a == "--seed") {
                uint64_t n = 0;
                if (!wholeNumber(a, *v, uint64_t{0}, std::numeric_limits<uint64_t>::max(), &n, error))
                    return std::nullopt;
                o.seed = n;
            } else {
                int n = 0;
                if (!wholeNumber(a, *v, 1, kMaxWindowSide, &n, error)) return std::nullopt;
                (a == "--width" ? o.width : o.height) = n;
            }
        } else if (a == "--data-dir" || a == "--scene" || a == "--screenshot") {
            const std::string* v = value(a == "--data-dir" ? "a folder" : a == "--scene" ? "a scene name" : "a file");
            if (!v) return std::nullopt;
            (a == "--data-dir" ? o.dataDir : a == "--scene" ? o.scene : o.screenshot) = *v;
        } else {
            *error = "unknown option: " + a;
            return std::nullopt;
        }
    }
    return o;
}
