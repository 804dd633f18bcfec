/*
 * Writes progression events as JSON lines and holds the current analytics service. init() has to
 * succeed before progression() records anything. Each event then opens, appends to and closes the
 * file by itself, so no descriptor is held between events.
 */
#include "platform/services/analytics.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/calendar.h"
#include "platform/log.h"
#include "platform/paths.h"

namespace vk {

FileAnalyticsService::FileAnalyticsService(std::filesystem::path file) : file_(std::move(file)) {}

void FileAnalyticsService::init() {
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    if (ec) throw std::runtime_error("analytics folder: " + ec.message());
    ready_ = true;
}

void FileAnalyticsService::progression(Progression status, const std::string& id) {
    // Events before a successful init() are dropped without a log line.
    if (!ready_) return;
    // Indexed by the enum's value, so the order must match Progression: Complete is 1 and gives
    // "complete". A new enumerator needs a name here too.
    static const char* names[] = {"start", "complete", "fail"};
    nlohmann::json j = {{"time", static_cast<long long>(calendar::now())},
                        {"event", "progression"},
                        {"status", names[static_cast<int>(status)]},
                        {"id", id}};
    std::string line = j.dump() + "\n";
    // One append per event: O_APPEND keeps concurrent lines whole, and a lost
    // last line after a crash costs nothing the player owns.
    int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        log::warn("analytics: cannot open {}: {}", file_.string(), std::strerror(errno));
        return;
    }
    // The line and its newline go out in a single write, on which the append guarantee rests.
    ssize_t n = ::write(fd, line.data(), line.size());
    if (n != static_cast<ssize_t>(line.size())) log::warn("analytics: short write to {}", file_.string());
    ::close(fd);
}

namespace {
std::unique_ptr<AnalyticsService>& current() {
    static std::unique_ptr<AnalyticsService> s;
    return s;
}
}  // namespace

AnalyticsService& analytics() {
    // Created on first use, and again after setAnalytics(null). The new service still needs
    // init(), and its path stays as the data folder was at this moment.
    if (!current()) current() = std::make_unique<FileAnalyticsService>(paths::dataDir() / "analytics.jsonl");
    return *current();
}

void setAnalytics(std::unique_ptr<AnalyticsService> service) { current() = std::move(service); }

}  // namespace vk
