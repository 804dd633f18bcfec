#include "platform/log.h"

#include <map>
#include <mutex>
#include <vector>

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace vk::log {
namespace {

struct State {
    std::mutex mutex;
    std::shared_ptr<spdlog::logger> logger;
    std::vector<std::string> secrets;
    std::map<int, Sink> sinks;
    int nextSink = 1;
    Level minimum = Level::Info;
};

State& state() {
    static State s;
    return s;
}

spdlog::level::level_enum toSpd(Level l) {
    switch (l) {
        case Level::Debug: return spdlog::level::debug;
        case Level::Info: return spdlog::level::info;
        case Level::Warn: return spdlog::level::warn;
        case Level::Error: return spdlog::level::err;
    }
    return spdlog::level::info;
}

std::string scrub(std::string_view message, const std::vector<std::string>& secrets) {
    std::string out(message);
    for (const auto& s : secrets) {
        for (size_t pos = out.find(s); pos != std::string::npos; pos = out.find(s, pos + 3)) {
            out.replace(pos, s.size(), "***");
        }
    }
    return out;
}

// Keeps `keep` old logs: vantorak.log -> vantorak.1.log -> ... -> vantorak.N.log.
void rotate(const std::filesystem::path& dir, int keep) {
    std::error_code ec;
    auto name = [&](int i) { return dir / (i == 0 ? std::string("vantorak.log") : fmt::format("vantorak.{}.log", i)); };
    std::filesystem::remove(name(keep), ec);
    for (int i = keep - 1; i >= 0; --i) {
        if (std::filesystem::exists(name(i), ec)) std::filesystem::rename(name(i), name(i + 1), ec);
    }
}

}  // namespace

void init(const Options& options) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    std::vector<spdlog::sink_ptr> sinks;
    if (!options.directory.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options.directory, ec);
        rotate(options.directory, options.keepOldFiles);
        try {
            sinks.push_back(std::make_shared<spdlog::sinks::basic_file_sink_mt>((options.directory / "vantorak.log").string(), true));
        } catch (const spdlog::spdlog_ex&) {
            // No log file is no reason to stop the game; stderr still works.
        }
    }
    if (options.toStderr) sinks.push_back(std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    s.logger = std::make_shared<spdlog::logger>("vantorak", sinks.begin(), sinks.end());
    s.logger->set_pattern("%Y-%m-%d %H:%M:%S.%e %^%l%$ %v");
    s.logger->set_level(toSpd(options.minimum));
    s.logger->flush_on(spdlog::level::info);
    s.minimum = options.minimum;
}

void shutdown() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (s.logger) s.logger->flush();
    s.logger.reset();
}

void addSecret(std::string secret) {
    if (secret.empty()) return;
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.secrets.push_back(std::move(secret));
}

int addSink(Sink sink) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    int id = s.nextSink++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void removeSink(int id) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(id);
}

void write(Level level, std::string_view message) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    std::string line = s.secrets.empty() ? std::string(message) : scrub(message, s.secrets);
    for (auto& [id, sink] : s.sinks) sink(level, line);
    if (s.logger && level >= s.minimum) s.logger->log(toSpd(level), "{}", line);
}

}  // namespace vk::log
