// The game's one logger. Lines go to the log file in the data folder (with a
// few rotated old logs), to stderr when asked, and to any sinks a test adds.
// Registered secrets (the leaderboard pass key) are blanked out of every line
// before it reaches any sink, so a careless message cannot leak one.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/core.h>

namespace vk::log {

enum class Level { Debug, Info, Warn, Error };

struct Options {
    std::filesystem::path directory;  // empty: no log file
    bool toStderr = false;
    Level minimum = Level::Info;
    int keepOldFiles = 3;
};

void init(const Options& options);
void shutdown();

// Blanks `secret` in every later log line, and its percent-encoded form as a
// form body carries it. Empty secrets are ignored. See SecretScrubber for where.
void addSecret(std::string secret);

// The blanking rules on their own. A secret of kAnywhereLength characters or
// more is blanked wherever it appears. A shorter one is blanked only where it
// stands as a whole value: after "=" or ":" (spaces allowed between), quoted
// or not, and followed by the closing quote, a separator or the line's end
// (key=VALUE, a=b&key=VALUE&c=d, "key":"VALUE", key: VALUE). Blanking every
// "e" of a one-letter key would leave the log unreadable, and a short key
// inside a longer word is not the key.
class SecretScrubber {
public:
    static constexpr size_t kAnywhereLength = 8;

    void add(const std::string& secret);
    bool empty() const { return forms_.empty(); }
    std::string scrub(std::string_view line) const;

private:
    struct Form {
        std::string text;
        bool anywhere;
    };
    std::vector<Form> forms_;
};

using Sink = std::function<void(Level, std::string_view line)>;
int addSink(Sink sink);
void removeSink(int id);

void write(Level level, std::string_view message);

template <class... A> void debug(fmt::format_string<A...> f, A&&... a) { write(Level::Debug, fmt::format(f, std::forward<A>(a)...)); }
template <class... A> void info(fmt::format_string<A...> f, A&&... a) { write(Level::Info, fmt::format(f, std::forward<A>(a)...)); }
template <class... A> void warn(fmt::format_string<A...> f, A&&... a) { write(Level::Warn, fmt::format(f, std::forward<A>(a)...)); }
template <class... A> void error(fmt::format_string<A...> f, A&&... a) { write(Level::Error, fmt::format(f, std::forward<A>(a)...)); }

}  // namespace vk::log
