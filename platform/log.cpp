/*
 * Scrubs each message and hands it first to the added sinks, then to an spdlog logger for file and
 * stderr. One State behind one mutex holds the logger, secrets and sinks, so lines from several
 * threads come out one at a time. init builds the logger and shutdown drops it; before and after
 * that, write still serves the sinks. A secret must be added before a line that holds it is
 * written.
 */
#include "platform/log.h"

#include <cctype>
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
    SecretScrubber secrets;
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

// Keeps `keep` old logs: vantorak.log -> vantorak.1.log -> ... -> vantorak.N.log.
void rotate(const std::filesystem::path& dir, int keep) {
    std::error_code ec;
    auto name = [&](int i) { return dir / (i == 0 ? std::string("vantorak.log") : fmt::format("vantorak.{}.log", i)); };
    // Goes from the oldest down so that each new name is already free. With keep = 3, .3 is
    // removed, then .2 becomes .3, .1 becomes .2 and the plain log becomes .1. With keep = 0 the
    // plain log itself is removed and nothing is renamed.
    std::filesystem::remove(name(keep), ec);
    for (int i = keep - 1; i >= 0; --i) {
        if (std::filesystem::exists(name(i), ec)) std::filesystem::rename(name(i), name(i + 1), ec);
    }
}

// The key as curl percent-encodes it in a form body: all but letters, digits and -._~.
std::string percentEncoded(std::string_view text) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' ||
                     c == '.' || c == '_' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High half first: a slash, 0x2F, gives 2 and F, so %2F. c is unsigned because a
            // negative char would index before the table.
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

bool endsValue(char c) {
    return std::isspace(static_cast<unsigned char>(c)) || c == '&' || c == ',' || c == ';' || c == '}' || c == ']' ||
           c == ')' || c == '#' || c == '"' || c == '\'';
}

// Whether line[pos, pos + size) is a whole value: "=" or ":" before it (then
// spaces, then maybe a quote), and after it that quote or a separator or the end.
bool standsAsValue(std::string_view line, size_t pos, size_t size) {
    // Walks backwards from the value. In key: "ab" the match starts at 6, the quote is at 5, the
    // space at 4 and the colon at 3; the same quote at 8 then ends it.
    size_t before = pos;
    char quote = 0;
    if (before > 0 && (line[before - 1] == '"' || line[before - 1] == '\'')) quote = line[--before];
    while (before > 0 && (line[before - 1] == ' ' || line[before - 1] == '\t')) --before;
    if (before == 0 || (line[before - 1] != '=' && line[before - 1] != ':')) return false;
    size_t end = pos + size;
    if (quote) return end < line.size() && line[end] == quote;
    return end == line.size() || endsValue(line[end]);
}

}  // namespace

void SecretScrubber::add(const std::string& secret) {
    if (secret.empty()) return;
    // Decided by the plain secret's length for both forms: four slashes encode to twelve
    // characters yet still count as short.
    bool anywhere = secret.size() >= kAnywhereLength;
    forms_.push_back({secret, anywhere});
    std::string encoded = percentEncoded(secret);
    if (encoded != secret) forms_.push_back({std::move(encoded), anywhere});
}

std::string SecretScrubber::scrub(std::string_view line) const {
    static constexpr std::string_view kMask = "***";
    std::string out(line);
    for (const Form& f : forms_) {
        for (size_t pos = out.find(f.text); pos != std::string::npos;) {
            if (f.anywhere || standsAsValue(out, pos, f.text.size())) {
                out.replace(pos, f.text.size(), kMask);
                // Resumes behind the mask, so a secret made of asterisks cannot match its own mask
                // for ever.
                pos = out.find(f.text, pos + kMask.size());
            } else {
                pos = out.find(f.text, pos + 1);
            }
        }
    }
    return out;
}

void init(const Options& options) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    std::vector<spdlog::sink_ptr> sinks;
    if (!options.directory.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options.directory, ec);
        rotate(options.directory, options.keepOldFiles);
        try {
            // true empties the file on opening, so rotate has to run before this to keep the last
            // run's log.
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
    s.secrets.add(secret);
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
    std::string line = s.secrets.empty() ? std::string(message) : s.secrets.scrub(message);
    // Sinks get every level; the minimum applies to the logger alone. They run with the mutex
    // held, so a sink must not call back into this log: one thread cannot lock a std::mutex twice.
    for (auto& [id, sink] : s.sinks) sink(level, line);
    // The line goes in as an argument, not as the format, so braces in a message are printed as
    // they are.
    if (s.logger && level >= s.minimum) s.logger->log(toSpd(level), "{}", line);
}

}  // namespace vk::log
