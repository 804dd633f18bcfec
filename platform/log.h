// The game's one logger. Lines go to the log file in the data folder (with a
// few rotated old logs), to stderr when asked, and to any sinks a test adds.
// Registered secrets (the leaderboard pass key) are blanked out of every line
// before it reaches any sink, so a careless message cannot leak one.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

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

// Blanks every later occurrence of `secret` in log lines. Empty secrets are ignored.
void addSecret(std::string secret);

using Sink = std::function<void(Level, std::string_view line)>;
int addSink(Sink sink);
void removeSink(int id);

void write(Level level, std::string_view message);

template <class... A> void debug(fmt::format_string<A...> f, A&&... a) { write(Level::Debug, fmt::format(f, std::forward<A>(a)...)); }
template <class... A> void info(fmt::format_string<A...> f, A&&... a) { write(Level::Info, fmt::format(f, std::forward<A>(a)...)); }
template <class... A> void warn(fmt::format_string<A...> f, A&&... a) { write(Level::Warn, fmt::format(f, std::forward<A>(a)...)); }
template <class... A> void error(fmt::format_string<A...> f, A&&... a) { write(Level::Error, fmt::format(f, std::forward<A>(a)...)); }

}  // namespace vk::log
