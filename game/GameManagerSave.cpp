// Loading and saving the player record, and recovering from a save file that
// cannot be read or is missing. While the game runs it holds the data
// folder's lock; a second copy of the game on the same folder plays without
// saving.
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "game/PlayerDataSerializer.h"
#include "online/DBHandler.h"
#include "platform/calendar.h"
#include "platform/durable_file.h"
#include "platform/folder_lock.h"
#include "platform/log.h"

namespace fs = std::filesystem;

namespace {

vk::FileOps& fileOps() { return GameManager::saveFileOps ? *GameManager::saveFileOps : vk::systemFileOps(); }

std::shared_ptr<PlayerData> readRecord(const fs::path& path, std::string* error) {
    auto bytes = vk::readWholeFile(path, error);
    if (!bytes) return nullptr;
    try {
        return save::deserialize(*bytes);
    } catch (const std::exception& e) {
        *error = e.what();
        return nullptr;
    }
}

vk::FolderLock& dataFolderLock() {
    static vk::FolderLock lock;  // under the record lock
    return lock;
}

bool writeRecord(const fs::path& path, const PlayerData& data, bool keepBackup) {
    static std::vector<uint8_t> buffer;  // under the record lock
    buffer.clear();
    try {
        save::serialize(data, buffer, save::assemblyName());
    } catch (const std::exception& e) {
        vk::log::error("ERROR: SAVE FAILED: {}: the record cannot be written: {}", path.string(), e.what());
        return false;
    }
    // What our reader refuses must never replace a file it can read: parse
    // the bytes once before they go to the disk.
    try {
        save::deserialize(buffer);
    } catch (const std::exception& e) {
        vk::log::error("ERROR: SAVE FAILED: {}: the new record would not load ({}); the old file is kept",
                       path.string(), e.what());
        return false;
    }
    vk::DurableWriteOptions options;
    if (keepBackup) options.backup = GameManager::backupLocation();
    vk::WriteResult r = vk::writeFileDurably(path, buffer, options, fileOps());
    if (!r) vk::log::error("ERROR: SAVE FAILED: {}: {}", path.string(), r.error);
    return r.ok;
}

std::shared_ptr<PlayerData> newRecord() {
    auto data = std::make_shared<PlayerData>();
    GameManager::playerData = data;
    data->areasUnlocked = 1;
    data->lastAreaPlayed = 1;
    data->unlockedVehicles = {1};
    GameManager::addUpgradesObject(1);
    data->adCount = 0;
    data->adDay = -1;
    data->numAwardsALL = data->numAwardsMONTH = data->numAwardsWEEK = data->numAwardsDAY = 0;
    data->startDay = vk::calendar::dayOfYear();
    data->awards = {0, 0, 0, 0};
    data->awardDate = vk::calendar::dayOfYear();
    data->firstPowerUsed = false;
    data->VERSION = GameManager::VERSION;
    data->profileData = ProfileData{};
    data->characterUpgrades_RIFLE = CharacterUpgrades{};
    data->characterUpgrades_SNIPER = CharacterUpgrades{};
    data->characterUpgrades_TANK = CharacterUpgrades{};
    data->characterItems = CharacterItems{};
    data->profileData.reset();
    data->settingsData.reset();
    data->TutorialsData.reset();
    data->arcadeData.reset();
    GameManager::resetDailyBest();
    GameManager::resetAwardDate();
    return data;
}

std::string timestamp() {
    std::time_t t = vk::calendar::now();
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Moves an unreadable file out of the way under a name that nothing
// overwrites. Returns false when it could not be moved.
bool keepAside(const fs::path& file, fs::path* aside) {
    fs::path candidate = file;
    candidate += ".unreadable-" + timestamp();
    for (int i = 1; fs::exists(candidate); ++i) {
        candidate = file;
        candidate += ".unreadable-" + timestamp() + "-" + std::to_string(i);
    }
    std::error_code ec;
    fs::rename(file, candidate, ec);
    if (ec) return false;
    *aside = candidate;
    return true;
}

// Saving is off for the rest of the run: the reason goes to the log and to
// stderr (where the player sees it even without a log), the notice to the hub.
void stopSaving(const std::string& reason, const std::string& notice) {
    GameManager::saveBlocked = true;
    GameManager::saveOffReason = reason;
    GameManager::recoveryNotice = notice + " Your progress will not be saved this time.";
    vk::log::error("ERROR: SAVING IS OFF: {}", reason);
    std::fprintf(stderr, "vantorak: %s; your progress will not be saved this time\n", reason.c_str());
}

enum class FileKind { Missing, Regular, Other };

// What the path names, following links; a link that leads nowhere is missing.
FileKind kindOf(const fs::path& path, std::string* error) {
    std::error_code ec;
    fs::file_status st = fs::status(path, ec);
    if (st.type() == fs::file_type::not_found) return FileKind::Missing;
    if (ec) {
        *error = ec.message();
        return FileKind::Other;
    }
    switch (st.type()) {
        case fs::file_type::regular: return FileKind::Regular;
        case fs::file_type::fifo: *error = "it is a FIFO"; break;
        case fs::file_type::directory: *error = "it is a folder"; break;
        case fs::file_type::block:
        case fs::file_type::character: *error = "it is a device"; break;
        case fs::file_type::socket: *error = "it is a socket"; break;
        default: *error = "it is of an unknown kind"; break;
    }
    return FileKind::Other;
}

// Removes the temporary files of saves that a kill interrupted: only names
// that writeFileDurably makes for `name` in `dir`, only regular files, and
// only while this copy of the game holds the data folder.
void removeLeftovers(const fs::path& dir, const std::string& name) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir.empty() ? fs::path(".") : dir, ec)) {
        if (!vk::isTemporaryNameOf(entry.path().filename().string(), name)) continue;
        std::error_code typeError;
        if (!entry.is_regular_file(typeError) || entry.is_symlink(typeError)) continue;
        std::error_code removeError;
        if (fs::remove(entry.path(), removeError))
            vk::log::info("removed {}, left by an interrupted save", entry.path().string());
    }
}

void afterLoad() {
    auto& data = *GameManager::playerData;
    if (data.startDay != vk::calendar::dayOfYear()) {
        data.notificationShowed = true;
        GameManager::Save();
    }
    if (data.VERSION == 0) GameManager::isAutoAim = false;
}

}  // namespace

std::recursive_mutex& GameManager::recordLock() {
    static std::recursive_mutex m;
    return m;
}

std::string GameManager::backupLocation() { return fileLocation + ".bak"; }

void GameManager::releaseDataFolder() {
    std::lock_guard lock(recordLock());
    dataFolderLock().release();
}

void GameManager::Save() {
    std::lock_guard lock(recordLock());
    std::error_code ec;
    if (!fs::exists(fileLocation, ec)) {
        vk::log::error("ERROR: SAVE FILE NOT FOUND:{}", fileLocation);
        return;
    }
    if (saveBlocked) {
        vk::log::error("ERROR: SAVE SKIPPED: {}: {}", saveOffReason, fileLocation);
        return;
    }
    if (!playerData) return;
    writeRecord(fileLocation, *playerData, true);
}

namespace {

// Play goes on without saving: from the save file when it loads, else from
// its backup, else from a new record that stays in memory.
void loadWithoutSaving() {
    std::string error;
    auto data = readRecord(GameManager::fileLocation, &error);
    if (!data) data = readRecord(GameManager::backupLocation(), &error);
    if (!data) {
        newRecord();
        return;
    }
    GameManager::playerData = data;
    afterLoad();
}

// Neither file loads: an unreadable backup is kept under a new name before a
// new record is started, since the first save of that record would replace
// it. False when it is there and could not be moved.
bool keepBackupAside(const std::string& readError) {
    const fs::path backup = GameManager::backupLocation();
    std::string kindError;
    if (kindOf(backup, &kindError) != FileKind::Regular) return true;
    fs::path aside;
    if (!keepAside(backup, &aside)) {
        vk::log::error("ERROR: BACKUP UNREADABLE ({}) and could not be moved aside: {}", readError, backup.string());
        return false;
    }
    vk::log::error("ERROR: BACKUP UNREADABLE ({}): kept as {}", readError, aside.string());
    return true;
}

// The save file is missing: a kill while it was being restored, a restore
// that failed on a full disk, or a new player. A readable backup is the
// record to go on with and becomes the save file again, so that no save of
// a new record ever replaces it. Returns false for a new player.
bool restoreMissingFile() {
    const fs::path backup = GameManager::backupLocation();
    std::string error;
    std::string kindError;
    FileKind kind = kindOf(backup, &kindError);
    if (kind == FileKind::Missing) return false;
    if (auto data = readRecord(backup, &error)) {
        vk::log::error("ERROR: SAVE FILE MISSING: {}; restored from the backup {}", GameManager::fileLocation,
                       backup.string());
        GameManager::playerData = data;
        if (!writeRecord(GameManager::fileLocation, *data, false)) {
            stopSaving("the save file " + GameManager::fileLocation + " was missing and the backup could not be written back",
                       "Your save file was missing; the previous save was restored but could not be written.");
        } else {
            GameManager::recoveryNotice = "Your save file was missing. The previous save was restored.";
        }
        afterLoad();
        return true;
    }
    if (kind == FileKind::Other) {
        // Never replaced by a save either: a new record goes on beside it.
        vk::log::error("ERROR: SAVE FILE MISSING: {}; the backup {} is not a regular file and was left as it is",
                       GameManager::fileLocation, backup.string());
        return false;
    }
    vk::log::error("ERROR: SAVE FILE MISSING: {}; the backup is unreadable too", GameManager::fileLocation);
    if (keepBackupAside(error)) {
        GameManager::recoveryNotice =
            "Your save file was missing and its backup could not be read. The backup was kept aside and a new record was started.";
        return false;
    }
    stopSaving("the backup " + backup.string() + " cannot be read and could not be kept aside",
               "Your save file was missing and its backup could not be read; it was left untouched.");
    newRecord();
    return true;
}

}  // namespace

void GameManager::Load() {
    std::lock_guard lock(recordLock());
    saveBlocked = false;
    saveOffReason.clear();
    const fs::path file = fileLocation;
    const fs::path dir = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    switch (dataFolderLock().acquire(dir, fileOps())) {
        case vk::FolderLock::State::Busy:
            stopSaving("another copy of the game is using the data folder " + dir.string(),
                       "Another copy of the game is using this data folder (" + dir.string() + ").");
            loadWithoutSaving();
            return;
        case vk::FolderLock::State::Unusable:
            stopSaving("the data folder " + dir.string() + " cannot be used: " + dataFolderLock().error(),
                       "The data folder " + dir.string() + " cannot be used (" + dataFolderLock().error() + ").");
            loadWithoutSaving();
            return;
        case vk::FolderLock::State::Held:
        case vk::FolderLock::State::Free: break;
    }
    removeLeftovers(file.parent_path(), file.filename().string());
    removeLeftovers(file.parent_path(), fs::path(backupLocation()).filename().string());
    // A save file that is a link is written beside the file it points to.
    if (auto target = vk::followLinks(file, nullptr); target && *target != file && !target->filename().empty())
        removeLeftovers(target->parent_path().empty() ? fs::path(".") : target->parent_path(), target->filename().string());

    std::string kindError;
    switch (kindOf(file, &kindError)) {
        case FileKind::Other:
            // A FIFO, a device, a folder: never read from it (a FIFO would
            // wait for a writer) and never replace it.
            stopSaving("the save file " + fileLocation + " is not a regular file (" + kindError + ")",
                       "Your save file " + fileLocation + " is not a regular file; it was left as it is.");
            loadWithoutSaving();
            return;
        case FileKind::Missing:
            if (restoreMissingFile()) return;
            break;
        case FileKind::Regular: {
            std::string error;
            if (auto data = readRecord(fileLocation, &error)) {
                playerData = data;
                afterLoad();
                return;
            }
            // The file is there but is not a record we can read. Never replace the
            // only copy of it: keep it under a new name and carry on from the
            // backup, or from a new record when the backup is unreadable too.
            fs::path aside;
            std::string backupError;
            auto backup = readRecord(backupLocation(), &backupError);
            if (!keepAside(fileLocation, &aside)) {
                vk::log::error("ERROR: SAVE FILE UNREADABLE ({}) and could not be moved aside: {}; saving is off for this run",
                               error, fileLocation);
                stopSaving("the unreadable save file could not be moved aside",
                           "Your saved progress could not be read and was left untouched.");
                playerData = backup ? backup : newRecord();
                return;
            }
            vk::log::error("ERROR: SAVE FILE UNREADABLE ({}): kept as {}; starting from {}", error, aside.string(),
                           backup ? "the backup" : "a new record");
            if (!backup && !keepBackupAside(backupError)) {
                stopSaving("the backup " + backupLocation() + " cannot be read and could not be kept aside",
                           "Your saved progress could not be read. It was kept aside; the backup could not be read either and was left untouched.");
                newRecord();
                return;
            }
            recoveryNotice = backup ? "Your saved progress could not be read. It was kept aside and the previous save was restored."
                                    : "Your saved progress could not be read. It was kept aside and a new record was started.";
            if (backup) {
                playerData = backup;
                writeRecord(fileLocation, *playerData, false);
                afterLoad();
                return;
            }
            break;
        }
    }
    auto data = newRecord();
    writeRecord(fileLocation, *data, false);
    DBHandler::updatePlayer();
}
