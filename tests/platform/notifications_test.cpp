/*
 * Checks that scheduled reminders survive in a JSON file and that file trouble is logged instead
 * of stopping the game. Most tests build a FileNotifications on a path in a temporary folder,
 * change it, then build another on the same path, so that what the second reports must have come
 * from disk. The last test goes through the process-wide notifications() accessor, which depends
 * on two globals: the data folder override and the installed service. It has to set both at the
 * start and put both back at the end.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/paths.h"
#include "platform/services/notifications.h"
#include "support/test_support.h"

using namespace vk;
using testing_support::LogCapture;
using testing_support::readFile;
using testing_support::TempDir;

namespace {

namespace fs = std::filesystem;

// 2026-01-01 20:00 UTC.
constexpr std::time_t kEvening = 1767297600;

// A data folder with the desktop service's file in it.
struct NotificationsFolder {
    TempDir dir;
    // Built from dir, so dir must stay declared above it: members are initialised in declaration
    // order.
    fs::path file = dir.path() / "notifications.json";

    // The parse throws on text that is not JSON, so a malformed file fails the calling test here.
    nlohmann::json onDisk() const { return nlohmann::json::parse(readFile(file)); }
    // The temporary stream closes at the end of the statement, so the contents are on disk before
    // a service opens the file.
    void write(const std::string& text) const { std::ofstream(file, std::ios::binary) << text; }
};

TEST(Notifications, SchedulingWritesTheFileAndAReloadReadsItBack) {
    // The second row is due a day later first and then sooner, so the equality checks show that
    // call order is kept, not due order. The last row's 1 << 40 does not fit in 32 bits and would
    // expose a narrowed time.
    struct Row {
        const char* what;
        std::vector<ScheduledNotification> list;
    } rows[] = {
        {"the daily reminder", {{"Vantorak", "Beat your highscore today?", kEvening}}},
        {"two, in order", {{"Vantorak", "first", kEvening + 86400}, {"Vantorak", "second", kEvening}}},
        {"quotes, lines and accents", {{"\"Vantorak\"", "line one\nline two \u00e9\u00e8 \\", kEvening}}},
        {"the epoch and far ahead", {{"a", "", 0}, {"", "b", std::time_t{1} << 40}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        NotificationsFolder folder;
        {
            // The inner scope destroys this service before the file is inspected and read back.
            FileNotifications service(folder.file);
            EXPECT_TRUE(service.scheduled().empty()) << "no file yet, nothing pending";
            for (const auto& n : r.list) EXPECT_TRUE(service.schedule(n.title, n.text, n.due));
            EXPECT_EQ(service.scheduled(), r.list);
        }
        const nlohmann::json j = folder.onDisk();
        EXPECT_EQ(j["version"], 1);
        // Fatal on a mismatch, because the next lines index element 0.
        ASSERT_EQ(j["scheduled"].size(), r.list.size());
        EXPECT_EQ(j["scheduled"][0]["title"], r.list[0].title);
        EXPECT_EQ(j["scheduled"][0]["due"], static_cast<int64_t>(r.list[0].due));
        FileNotifications later(folder.file);
        EXPECT_EQ(later.scheduled(), r.list) << "a later run reads what this one kept";
    }
}

// Cancelling must leave a readable file with an empty list in it, neither a missing key nor a
// null.
TEST(Notifications, CancelAllEmptiesTheFile) {
    NotificationsFolder folder;
    FileNotifications service(folder.file);
    service.schedule("Vantorak", "Beat your highscore today?", kEvening);
    service.schedule("Vantorak", "again", kEvening + 60);
    EXPECT_TRUE(service.cancelAll());
    EXPECT_TRUE(service.scheduled().empty());
    EXPECT_EQ(folder.onDisk()["scheduled"], nlohmann::json::array());
    EXPECT_TRUE(FileNotifications(folder.file).scheduled().empty());
    // Cancel, then schedule: only the new one is pending, as on a phone.
    service.schedule("Vantorak", "new", kEvening + 120);
    EXPECT_EQ(FileNotifications(folder.file).scheduled(),
              (std::vector<ScheduledNotification>{{"Vantorak", "new", kEvening + 120}}));
}

TEST(Notifications, ABadFileIsALoggedErrorAndTheNextScheduleReplacesIt) {
    // The reason is the fragment the log must contain. The last row is 2u << 20 = 2,097,152 spaces
    // and expects "cannot read", not "not JSON", so it must be refused before parsing.
    struct Row {
        const char* what;
        std::string contents;
        const char* reason;
    } rows[] = {
        {"empty", "", "not JSON"},
        {"not JSON", "{\"version\": 1, \"scheduled\": [", "not JSON"},
        {"a list, not an object", "[]", "no version"},
        {"a newer version", R"({"version": 2, "scheduled": []})", "version 2 is not one this game reads"},
        {"no list", R"({"version": 1})", "no list of scheduled reminders"},
        {"a reminder without a title", R"({"version": 1, "scheduled": [{"text": "t", "due": 5}]})",
         "a reminder without a title"},
        {"a due time in words", R"({"version": 1, "scheduled": [{"title": "a", "text": "t", "due": "soon"}]})",
         "whole-second due time"},
        {"a fractional due time", R"({"version": 1, "scheduled": [{"title": "a", "text": "t", "due": 1.5}]})",
         "whole-second due time"},
        {"too big", std::string(2u << 20, ' '), "cannot read"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        NotificationsFolder folder;
        folder.write(r.contents);
        // Capturing starts before the service exists, so a message logged while it is constructed
        // counts too.
        LogCapture log;
        FileNotifications service(folder.file);
        EXPECT_TRUE(service.scheduled().empty());
        EXPECT_TRUE(log.contains(folder.file.string())) << "the error names the file";
        EXPECT_TRUE(log.contains(r.reason)) << "and says what is wrong";
        // The file is still bad at this point, so reading it again must fail again.
        EXPECT_FALSE(service.reload());
        EXPECT_TRUE(service.schedule("Vantorak", "Beat your highscore today?", kEvening));
        // Exactly one entry: nothing of the bad contents is carried into the replacement.
        EXPECT_EQ(FileNotifications(folder.file).scheduled().size(), 1u);
    }
}

TEST(Notifications, AFileThatCannotBeWrittenIsALoggedErrorAndTheRunGoesOn) {
    TempDir dir;
    std::ofstream(dir.path() / "plain") << "a file where a folder should be";
    fs::create_directories(dir.path() / "folder" / "notifications.json");
    // A plain blocking open of a FIFO waits for the other end, so a service that simply opened
    // this path would hang the test, not fail it.
    mkfifo((dir.path() / "fifo").c_str(), 0600);
    struct Row {
        const char* what;
        fs::path file;
    } rows[] = {
        {"below a plain file", dir.path() / "plain" / "notifications.json"},
        {"a folder in its place", dir.path() / "folder" / "notifications.json"},
        {"a FIFO in its place", dir.path() / "fifo"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        LogCapture log;
        FileNotifications service(r.file);
        EXPECT_FALSE(service.schedule("Vantorak", "Beat your highscore today?", kEvening));
        EXPECT_TRUE(log.contains("notifications: cannot write " + r.file.string()));
        EXPECT_EQ(service.scheduled().size(), 1u) << "kept for this run";
        // The result reports the failed write, yet the list in memory is emptied all the same.
        EXPECT_FALSE(service.cancelAll());
        EXPECT_TRUE(service.scheduled().empty());
    }
    EXPECT_TRUE(fs::is_directory(dir.path() / "folder" / "notifications.json")) << "a folder is never replaced";
    EXPECT_TRUE(fs::is_fifo(dir.path() / "fifo"));
}

TEST(Notifications, TheDefaultServiceKeepsItsFileInTheDataFolder) {
    TempDir data;
    paths::setDataDirOverride(data.path());
    // Drops any service an earlier test installed, so the next notifications() call makes the
    // default one under the override above.
    setNotifications(nullptr);
    EXPECT_TRUE(notifications().schedule("Vantorak", "Beat your highscore today?", kEvening));
    EXPECT_TRUE(fs::is_regular_file(data.path() / "notifications.json"));

    auto recorder = std::make_unique<RecordingNotifications>();
    // Ownership moves into the global below, so this raw pointer is the way to the counters. It
    // must not be used once setNotifications(nullptr) has dropped the double.
    RecordingNotifications* rec = recorder.get();
    setNotifications(std::move(recorder));
    notifications().cancelAll();
    notifications().schedule("Vantorak", "x", kEvening);
    EXPECT_EQ(rec->cancelCalls, 1);
    EXPECT_EQ(rec->scheduleCalls, 1);
    EXPECT_EQ(notifications().scheduled().size(), 1u);
    EXPECT_EQ(FileNotifications(data.path() / "notifications.json").scheduled().size(), 1u)
        << "the double leaves the desktop file alone";

    setNotifications(nullptr);
    EXPECT_EQ(notifications().scheduled().size(), 1u) << "made afresh, it reads the file";

    TempDir other;
    // The service is deliberately not reset here: the default one must notice the new folder by
    // itself.
    paths::setDataDirOverride(other.path());
    EXPECT_TRUE(notifications().scheduled().empty()) << "a moved data folder has its own reminders";
    notifications().schedule("Vantorak", "y", kEvening);
    EXPECT_TRUE(fs::is_regular_file(other.path() / "notifications.json"));
    EXPECT_EQ(FileNotifications(data.path() / "notifications.json").scheduled().size(), 1u)
        << "the first folder's file is left as it was";
    // Both globals are restored, or later tests would use temporary folders that are gone when
    // this one returns.
    setNotifications(nullptr);
    paths::setDataDirOverride({});
}

}  // namespace
