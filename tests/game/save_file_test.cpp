/*
 * Drives GameManager's loading and saving against real files in the fixture's temporary folder and
 * checks what is left on disk. In most tests Load() first creates or reads the record, the test
 * changes GameManager::playerData and calls Save(), and loadFrom() then reads the file back on its
 * own, so memory and disk are compared separately. That order matters: Save() without an existing
 * file writes nothing. The failure tests put a FaultyFileOps behind GameManager::saveFileOps or
 * overwrite the save file with junk, then look at the old bytes, the backup, the log and the names
 * left in the folder.
 */
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <string>

#include "game/PlayerDataSerializer.h"
#include "game_fixture.h"
#include "platform/durable_file.h"
#include "platform/guid.h"

namespace fs = std::filesystem;
using testing_support::LogCapture;
using testing_support::readFile;

namespace {

// Reads the file without going through GameManager, so a check on the result says what is on disk
// and not what is in memory. The pointer handed to deserialize() points into `bytes`, which
// therefore has to live until the call returns.
std::shared_ptr<PlayerData> loadFrom(const fs::path& p) {
    std::string bytes = readFile(p);
    return save::deserialize({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
}

// Truncates first, so short junk written over a long record leaves no tail of that record. The
// stream is closed when it goes out of scope, so the bytes are in the file before the caller goes
// on.
void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Matches ".tmp-" anywhere in the name, so temporary files made for the backup are found as well
// as those made for the save file.
std::vector<std::string> leftovers(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::string n = e.path().filename().string();
        if (n.find(".tmp-") != std::string::npos) names.push_back(n);
    }
    return names;
}

}  // namespace

using SaveFileTest = GameFixture;

TEST_F(SaveFileTest, FirstStartCreatesANewPlayersRecord) {
    // Has to exist before Load(), because the message checked at the end is logged while Load()
    // runs.
    LogCapture log;
    GameManager::Load();
    ASSERT_TRUE(fs::exists(savePath()));
    auto rec = loadFrom(savePath());
    EXPECT_EQ(rec->unlockedVehicles, std::vector<int32_t>{1});
    ASSERT_EQ(rec->vehicleUpgrades.size(), 1u);
    EXPECT_EQ(rec->vehicleUpgrades[0].characterID, 1);
    EXPECT_EQ(rec->profileData.numCoins, 3);
    EXPECT_TRUE(rec->profileData.publicResults);
    EXPECT_EQ(rec->profileData.playerCharacterID, 1);
    const std::string& name = rec->profileData.playerName;
    // With position 0 rfind can match only at the start, so this is a prefix test. It is an ASSERT
    // because the substr(7) below relies on the seven characters of "Player_" being there:
    // "Player_42" gives "42".
    ASSERT_EQ(name.rfind("Player_", 0), 0u) << name;
    int number = std::stoi(name.substr(7));
    EXPECT_GE(number, 1);
    EXPECT_LE(number, 999);
    EXPECT_TRUE(vk::isGuidText(rec->profileData.playerGUID));
    EXPECT_TRUE(rec->settingsData.showNotifications);
    EXPECT_TRUE(rec->settingsData.vibrate);
    EXPECT_FALSE(rec->settingsData.musicMuted);
    EXPECT_FALSE(rec->TutorialsData.basicTutorialCompleted);
    EXPECT_FALSE(rec->TutorialsData.freezeTutorialCompleted);
    // A day number within the year, not a date. The four day fields below start at this number,
    // while adDay starts at -1, which no day has.
    int today = vk::calendar::dayOfYear();
    EXPECT_EQ(rec->startDay, today);
    EXPECT_EQ(rec->awardDate, today);
    EXPECT_EQ(rec->dailyAwardDate, today);
    EXPECT_EQ(rec->dailyBestResetDay, today);
    EXPECT_EQ(rec->adDay, -1);
    EXPECT_EQ(rec->awards, (std::vector<int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(rec->areasUnlocked, 1);
    EXPECT_EQ(rec->lastAreaPlayed, 1);
    EXPECT_EQ(rec->arcadeData.highscoreRifle, 0.0f);
    EXPECT_EQ(rec->arcadeData.dailyBestRifle, -1.0f);
    EXPECT_EQ(rec->qualitySettings, GameManager::QualitySettings::UNSET);
    EXPECT_FALSE(rec->notificationShowed);
    // The saves asked for while the record was being built find no file yet.
    EXPECT_TRUE(log.contains("ERROR: SAVE FILE NOT FOUND:"));
}

TEST_F(SaveFileTest, SaveWithoutAFileLogsAndWritesNothing) {
    // The record is set by hand instead of through Load(), so no save file has been created when
    // Save() runs.
    GameManager::playerData = std::make_shared<PlayerData>();
    LogCapture log;
    GameManager::Save();
    EXPECT_FALSE(fs::exists(savePath()));
    EXPECT_TRUE(log.contains("ERROR: SAVE FILE NOT FOUND:" + savePath().string()));
}

// Guards against a tail of the longer record staying behind the shorter one. The thirty levels
// "X0" to "X29" make the file grow; once they are cleared, the saved file has to be smaller than
// `longSize` and hold no levels.
TEST_F(SaveFileTest, ShorterRecordAfterLongerOneStillLoads) {
    GameManager::Load();
    for (int i = 0; i < 30; ++i) GameManager::LoadLevelProgress("X" + std::to_string(i));
    auto longSize = fs::file_size(savePath());
    GameManager::playerData->levels_RIFLE.clear();
    GameManager::Save();
    EXPECT_LT(fs::file_size(savePath()), longSize);
    EXPECT_TRUE(loadFrom(savePath())->levels_RIFLE.empty());
}

TEST_F(SaveFileTest, StartingOnAnotherDayMarksTheNotificationOnce) {
    GameManager::Load();
    // Drops the record in memory, so the second Load() has to take its start day from the file.
    GameManager::playerData.reset();
    GameManager::Load();
    EXPECT_FALSE(GameManager::playerData->notificationShowed) << "same day";

    // 11 March 2026 is day 70 of the year, one past the 10 March on which the record was made.
    setToday(2026, 3, 11);
    GameManager::Load();
    EXPECT_TRUE(GameManager::playerData->notificationShowed);
    EXPECT_TRUE(loadFrom(savePath())->notificationShowed) << "saved";
}

// Days are compared by their number in the year, without the year. 10 March is day 69 in both 2026
// and 2027, as neither is a leap year, so a start exactly one year later looks like the same day.
TEST_F(SaveFileTest, SameDayOfYearInALaterYearCountsAsToday) {
    GameManager::Load();
    setToday(2027, 3, 10);
    GameManager::Load();
    EXPECT_FALSE(GameManager::playerData->notificationShowed);
}

// Each save moves the file's last content to the backup. Load() leaves 3 coins in the file, the
// first save makes that 10 with 3 in the backup, and the second makes it 20 with 10 in the backup.
TEST_F(SaveFileTest, SaveKeepsThePreviousGoodFileAsBackup) {
    GameManager::Load();
    GameManager::playerData->profileData.numCoins = 10;
    GameManager::Save();
    GameManager::playerData->profileData.numCoins = 20;
    GameManager::Save();
    EXPECT_EQ(loadFrom(savePath())->profileData.numCoins, 20);
    EXPECT_EQ(loadFrom(GameManager::backupLocation())->profileData.numCoins, 10);
}

namespace {

// One value for each step of a save that can fail: writing the bytes, syncing, closing, and
// renaming over the save file.
enum class Fault { ShortWrite, FullDisk, FailedSync, FailedClose, FailedRename };

// Makes one kind of system call fail the way a sick disk does.
class FaultyFileOps : public vk::FileOps {
public:
    // `target` matters only for FailedRename: renames to other paths still go through, so the
    // failure hits the save file itself and not the backup.
    FaultyFileOps(Fault f, std::string target) : fault_(f), target_(std::move(target)) {}
    // ShortWrite lets the first call store half the bytes and return that count, then fails the
    // rest. Of 200 bytes, 100 are written and the next call gets ENOSPC, so a writer that takes a
    // short count for success would leave half a record.
    ssize_t write(int fd, const void* data, size_t size) override {
        if (fault_ == Fault::FullDisk) return fail(ENOSPC);
        if (fault_ == Fault::ShortWrite) {
            if (wrote_) return fail(ENOSPC);
            wrote_ = true;
            return vk::FileOps::write(fd, data, size / 2);
        }
        return vk::FileOps::write(fd, data, size);
    }
    int fsync(int fd) override { return fault_ == Fault::FailedSync ? fail(EIO) : vk::FileOps::fsync(fd); }
    int close(int fd) override {
        // The descriptor is really closed before the error is reported, so the simulated failure
        // leaks none.
        int rc = vk::FileOps::close(fd);
        return fault_ == Fault::FailedClose ? fail(EIO) : rc;
    }
    int rename(const char* from, const char* to) override {
        // `target_` is a std::string, so this compares the text of the paths and not two pointers.
        if (fault_ == Fault::FailedRename && target_ == to) return fail(EACCES);
        return vk::FileOps::rename(from, to);
    }

private:
    static int fail(int e) {
        errno = e;
        return -1;
    }
    Fault fault_;
    std::string target_;
    bool wrote_ = false;
};

}  // namespace

TEST_F(SaveFileTest, AFailedSaveLeavesTheOldRecordLoadable) {
    struct Case {
        const char* name;
        Fault fault;
    } cases[] = {
        {"short write", Fault::ShortWrite}, {"full disk", Fault::FullDisk}, {"failed sync", Fault::FailedSync},
        {"failed close", Fault::FailedClose}, {"failed rename", Fault::FailedRename},
    };
    GameManager::Load();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Back to the real file operations, so the 42-coin record below is saved properly. The
        // previous round's `ops` no longer exists here, so the pointer must not be used again.
        GameManager::saveFileOps = nullptr;
        GameManager::playerData->profileData.numCoins = 42;
        GameManager::Save();
        // Taken after the good save. Comparing whole files later shows even a change that would
        // still load with 42 coins.
        std::string before = readFile(savePath());

        FaultyFileOps ops(c.fault, savePath().string());
        GameManager::saveFileOps = &ops;
        GameManager::playerData->profileData.numCoins = 99;
        LogCapture log;
        GameManager::Save();

        EXPECT_EQ(readFile(savePath()), before);
        EXPECT_EQ(loadFrom(savePath())->profileData.numCoins, 42);
        EXPECT_TRUE(log.contains("ERROR: SAVE FAILED")) << "the failure is reported";
        EXPECT_TRUE(leftovers(dir.path()).empty()) << "no temporary file is left behind";
    }
}

TEST_F(SaveFileTest, UnreadableFileIsKeptAsideAndTheBackupRestored) {
    GameManager::Load();
    GameManager::playerData->profileData.numCoins = 17;
    GameManager::Save();  // backup now holds 3 coins, the file 17
    GameManager::playerData->profileData.numCoins = 18;
    GameManager::Save();  // backup 17, file 18
    writeBytes(savePath(), "this is not a save file");

    LogCapture log;
    // Memory still holds 18 coins. With the record dropped, the 17 expected below can come only
    // from the backup.
    GameManager::playerData.reset();
    GameManager::Load();
    EXPECT_EQ(GameManager::playerData->profileData.numCoins, 17);
    EXPECT_EQ(loadFrom(savePath())->profileData.numCoins, 17) << "the restored record is the save file again";
    EXPECT_FALSE(GameManager::recoveryNotice.empty());

    int asideCount = 0;
    for (const auto& e : fs::directory_iterator(dir.path())) {
        if (e.path().filename().string().find(".unreadable-") == std::string::npos) continue;
        ++asideCount;
        EXPECT_EQ(readFile(e.path()), "this is not a save file") << "the unreadable bytes are kept untouched";
    }
    EXPECT_EQ(asideCount, 1);
    int errorLines = 0;
    for (const auto& l : log.lines()) errorLines += l.find("UNREADABLE") != std::string::npos;
    EXPECT_EQ(errorLines, 1) << "one clear line";
}

TEST_F(SaveFileTest, UnreadableFileWithoutBackupStartsANewRecord) {
    // `bytes` is a std::string with its own length because the header case starts with a zero
    // byte; built from a plain literal it would end there and repeat the empty case.
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty file", ""},
        {"text", "hello"},
        {"truncated header", std::string("\x00\x01\x00\x00\x00", 5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous round left, both its backup, which would be restored here, and
        // its set-aside file, which would make the count below 2.
        for (const auto& e : fs::directory_iterator(dir.path())) fs::remove(e.path());
        writeBytes(savePath(), c.bytes);
        GameManager::playerData.reset();
        GameManager::Load();
        ASSERT_TRUE(GameManager::playerData);
        EXPECT_EQ(GameManager::playerData->profileData.numCoins, 3);
        // A new record has 3 coins whichever one it is, so the GUID is compared to show that the
        // file holds this very record.
        EXPECT_EQ(loadFrom(savePath())->profileData.playerGUID, GameManager::playerData->profileData.playerGUID);
        int aside = 0;
        for (const auto& e : fs::directory_iterator(dir.path()))
            aside += e.path().filename().string().find(".unreadable-") != std::string::npos;
        EXPECT_EQ(aside, 1);
    }
}

TEST_F(SaveFileTest, FileOfAnotherClassIsUnreadable) {
    // A valid stream whose root is not a PlayerData record.
    GameManager::Load();
    std::string good = readFile(savePath());
    std::string other = good;
    size_t at = other.find("PlayerData");
    ASSERT_NE(at, std::string::npos);
    // Ten characters replace ten, so nothing after the name moves and only the first occurrence of
    // the class name is wrong.
    other.replace(at, 10, "PlayerDatX");
    writeBytes(savePath(), other);
    // Without a backup, Load() has to fall back to a new record. The good record also held 3
    // coins, so it is the notice below that shows the file was refused.
    fs::remove(GameManager::backupLocation());
    GameManager::playerData.reset();
    GameManager::Load();
    EXPECT_EQ(GameManager::playerData->profileData.numCoins, 3);
    EXPECT_FALSE(GameManager::recoveryNotice.empty());
}
