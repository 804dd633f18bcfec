#include "options.h"

#include <charconv>

const char* kGameUsage =
    "usage: vantorak [options]\n"
    "  --headless          run without a window or sound, with a fixed frame time\n"
    "  --frames N          stop after N frames (headless default: 60)\n"
    "  --data-dir DIR      keep the save file, settings backup and logs in DIR\n"
    "  --seed N            seed the random generator (default: the clock)\n"
    "  --scene NAME        start in the scene NAME instead of the splash screen\n"
    "  --windowed | --fullscreen\n"
    "  --width W --height H\n"
    "  --screenshot FILE   write the last frame to FILE (PNG), with --frames\n"
    "  --version           print the version\n"
    "  --help              print this text\n";

namespace {

template <class T>
bool number(const std::string& s, T* out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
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
            bool ok = false;
            if (a == "--frames") {
                long n = 0;
                ok = number(*v, &n) && n >= 0;
                o.frames = n;
            } else if (a == "--seed") {
                uint64_t n = 0;
                ok = number(*v, &n);
                o.seed = n;
            } else {
                int n = 0;
                ok = number(*v, &n) && n > 0 && n <= 16384;
                (a == "--width" ? o.width : o.height) = n;
            }
            if (!ok) {
                *error = a + ": not a valid number: " + *v;
                return std::nullopt;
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
