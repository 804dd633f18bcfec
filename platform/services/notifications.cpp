/*
 * Keeps the list of scheduled reminders in memory and mirrors it to a versioned JSON file. The
 * constructor loads through reload(), and each schedule() or cancelAll() changes the list first
 * and then rewrites the whole file with save(). notifications() hands out the current service and
 * rebuilds its own one when the data folder changes. Nothing here displays a reminder.
 */
#include "platform/services/notifications.h"

#include <cstdint>
#include <span>

#include <nlohmann/json.hpp>

#include "platform/durable_file.h"
#include "platform/log.h"
#include "platform/paths.h"

namespace vk {

namespace {

// Written by save() and compared for equality in parse(), so raising it makes files with the old
// number unreadable unless parse() learns them.
constexpr int kVersion = 1;
// A few reminders take a few hundred bytes; anything near this is not ours.
constexpr size_t kMaxFileBytes = 1u << 20;

std::unique_ptr<NotificationsService>& current() {
    static std::unique_ptr<NotificationsService> s;
    return s;
}
// True while the current service is the desktop one this file made, which
// follows the data folder when a run (or a test) moves it.
bool& madeHere() {
    static bool b = false;
    return b;
}

// The list in `j`, or the reason it is none.
bool parse(const nlohmann::json& j, std::vector<ScheduledNotification>& out, std::string& why) {
    if (!j.is_object() || !j.contains("version") || !j["version"].is_number_integer()) {
        why = "not a notifications file (no version)";
        return false;
    }
    if (j["version"].get<int64_t>() != kVersion) {
        why = "version " + j["version"].dump() + " is not one this game reads";
        return false;
    }
    if (!j.contains("scheduled") || !j["scheduled"].is_array()) {
        why = "no list of scheduled reminders";
        return false;
    }
    // Types are checked before each get, which would throw on a mismatch. One bad entry rejects
    // the whole list, and out may then hold the entries before it, so callers pass a scratch
    // vector.
    for (const auto& n : j["scheduled"]) {
        if (!n.is_object() || !n.contains("title") || !n["title"].is_string() || !n.contains("text") ||
            !n["text"].is_string() || !n.contains("due") || !n["due"].is_number_integer()) {
            why = "a reminder without a title, text and whole-second due time: " + n.dump();
            return false;
        }
        out.push_back({n["title"].get<std::string>(), n["text"].get<std::string>(),
                       static_cast<std::time_t>(n["due"].get<int64_t>())});
    }
    return true;
}

}  // namespace

FileNotifications::FileNotifications(std::filesystem::path file) : file_(std::move(file)) { reload(); }

// The list is emptied first, so every failure leaves no reminders rather than stale ones. A
// missing file counts as success.
bool FileNotifications::reload() {
    list_.clear();
    // No file yet: nothing was ever scheduled, or it was all cancelled.
    std::error_code ec;
    // symlink_status does not follow links, so a link whose target is gone still counts as present
    // and goes on to the read instead of passing for an empty list.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file_, ec))) return true;
    std::string why;
    std::optional<std::vector<uint8_t>> bytes = readWholeFile(file_, &why, kMaxFileBytes);
    if (!bytes) {
        log::error("notifications: cannot read {}: {}; no reminder is pending", file_.string(), why);
        return false;
    }
    // The last argument turns exceptions off; bad input yields a discarded value, which is tested
    // before parse() sees it.
    nlohmann::json j = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    std::vector<ScheduledNotification> read;
    if (j.is_discarded()) why = "not JSON";
    if (j.is_discarded() || !parse(j, read, why)) {
        log::error("notifications: {} is unusable ({}); no reminder is pending, and the next one scheduled "
                   "replaces the file",
                   file_.string(), why);
        return false;
    }
    // Taken over only when the whole file was valid.
    list_ = std::move(read);
    return true;
}

// False means only that the file was not written: the reminder stays in list_ and goes out with
// the next successful save.
bool FileNotifications::schedule(const std::string& title, const std::string& text, std::time_t due) {
    list_.push_back({title, text, due});
    return save();
}

// Writes a file with an empty list instead of deleting it.
bool FileNotifications::cancelAll() {
    list_.clear();
    return save();
}

bool FileNotifications::save() {
    nlohmann::json list = nlohmann::json::array();
    for (const ScheduledNotification& n : list_)
        list.push_back(nlohmann::json{{"title", n.title}, {"text", n.text}, {"due", static_cast<int64_t>(n.due)}});
    // Replacement characters instead of an exception: a title is never worth a crash.
    const std::string text =
        nlohmann::json{{"version", kVersion}, {"scheduled", std::move(list)}}.dump(
            2, ' ', false, nlohmann::json::error_handler_t::replace) +
        "\n";
    std::error_code ec;
    // A bare file name has no parent to create. The error code keeps this from throwing, and the
    // write below decides the result.
    if (!file_.parent_path().empty()) std::filesystem::create_directories(file_.parent_path(), ec);
    WriteResult w = writeFileDurably(file_, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    if (!w) {
        log::error("notifications: cannot write {}: {}; the reminders are kept for this run only", file_.string(),
                   w.error);
        return false;
    }
    return true;
}

// Keeps everything in memory and always succeeds. The counters go on rising across cancelAll(), so
// a test can tell a cancelled list from one never filled.
bool RecordingNotifications::schedule(const std::string& title, const std::string& text, std::time_t due) {
    ++scheduleCalls;
    list.push_back({title, text, due});
    return true;
}

bool RecordingNotifications::cancelAll() {
    ++cancelCalls;
    list.clear();
    return true;
}

NotificationsService& notifications() {
    const std::filesystem::path file = paths::dataDir() / "notifications.json";
    // The cast is valid only while madeHere() is true, so that test must come first. A changed
    // path replaces the service, so do not keep the returned reference across a move of the data
    // folder.
    if (!current() || (madeHere() && static_cast<FileNotifications&>(*current()).file() != file)) {
        current() = std::make_unique<FileNotifications>(file);
        madeHere() = true;
    }
    return *current();
}

void setNotifications(std::unique_ptr<NotificationsService> service) {
    current() = std::move(service);
    // Stops notifications() from casting or replacing a service it did not make. After a null, the
    // next call builds the desktop one again and sets the flag back.
    madeHere() = false;
}

}  // namespace vk
