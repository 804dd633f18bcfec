// Local notifications: reminders the device shows at a given time, even
// after the game has quit. A desktop has no such thing, so the desktop
// service only keeps what is scheduled (title, text, due time) in a small
// file in the data folder, beside the save, and shows nothing; a player or a
// test can read there what the game would have shown. Tests install the
// recording double instead.
//
// The file, notifications.json, is one JSON object:
//   {"version": 1, "scheduled": [{"title": "...", "text": "...", "due": 1767268800}, ...]}
// with `due` in seconds since the epoch. It is rewritten whole on every
// change (a temporary file renamed over it), so a crash leaves the old list
// or the new one, never half of one.
//
// Failures never stop the game: a file that cannot be read or written is one
// logged error naming the file and the reason, and the service goes on with
// the list it holds in memory.
#pragma once

#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vk {

struct ScheduledNotification {
    std::string title;
    std::string text;
    std::time_t due = 0;  // seconds since the epoch

    bool operator==(const ScheduledNotification&) const = default;
};

class NotificationsService {
public:
    virtual ~NotificationsService() = default;
    // Adds a reminder due at `due`; false (logged) when it could not be kept.
    virtual bool schedule(const std::string& title, const std::string& text, std::time_t due) = 0;
    // Drops every pending reminder; false (logged) when that could not be kept.
    virtual bool cancelAll() = 0;
    // What is pending, in the order it was scheduled.
    virtual std::vector<ScheduledNotification> scheduled() const = 0;
};

class FileNotifications final : public NotificationsService {
public:
    // Reads what an earlier run left in `file` (none when it is missing).
    explicit FileNotifications(std::filesystem::path file);

    bool schedule(const std::string& title, const std::string& text, std::time_t due) override;
    bool cancelAll() override;
    std::vector<ScheduledNotification> scheduled() const override { return list_; }
    const std::filesystem::path& file() const { return file_; }
    // Reads the file again, replacing the list held; false (logged) when it
    // is unreadable or not a list of reminders, which leaves the list empty.
    bool reload();

private:
    bool save();

    std::filesystem::path file_;
    std::vector<ScheduledNotification> list_;
};

// The double: keeps the list in memory and counts the calls.
class RecordingNotifications final : public NotificationsService {
public:
    bool schedule(const std::string& title, const std::string& text, std::time_t due) override;
    bool cancelAll() override;
    std::vector<ScheduledNotification> scheduled() const override { return list; }

    std::vector<ScheduledNotification> list;
    int scheduleCalls = 0;
    int cancelCalls = 0;
};

// The current service: the desktop one on notifications.json in the data
// folder, made on first use.
NotificationsService& notifications();
// Replaces the current service (tests install the double); null goes back
// to the desktop one, made afresh on next use.
void setNotifications(std::unique_ptr<NotificationsService> service);

}  // namespace vk
