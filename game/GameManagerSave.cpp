// Loading and saving the player record, and recovering from a save file that
// cannot be read.
#include <ctime>
#include <filesystem>
#include <system_error>

#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "game/PlayerDataSerializer.h"
#include "online/DBHandler.h"
#include "platform/calendar.h"
#include "platform/durable_file.h"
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

bool writeRecord(const fs::path& path, const PlayerData& data, bool keepBackup) {
    static std::vector<uint8_t> buffer;  // under the record lock
    buffer.clear();
    save::serialize(data, buffer, save::assemblyName());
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

// Moves an unreadable save file out of the way under a name that nothing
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

void GameManager::Save() {
    std::lock_guard lock(recordLock());
    std::error_code ec;
    if (!fs::exists(fileLocation, ec)) {
        vk::log::error("ERROR: SAVE FILE NOT FOUND:{}", fileLocation);
        return;
    }
    if (saveBlocked) {
        vk::log::error("ERROR: SAVE SKIPPED: the unreadable save file could not be moved aside: {}", fileLocation);
        return;
    }
    if (!playerData) return;
    writeRecord(fileLocation, *playerData, true);
}

void GameManager::Load() {
    std::lock_guard lock(recordLock());
    std::error_code ec;
    saveBlocked = false;
    if (fs::exists(fileLocation, ec)) {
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
            saveBlocked = true;
            playerData = backup ? backup : newRecord();
            recoveryNotice = "Your saved progress could not be read and was left untouched; nothing will be saved this time.";
            return;
        }
        vk::log::error("ERROR: SAVE FILE UNREADABLE ({}): kept as {}; starting from {}", error, aside.string(),
                       backup ? "the backup" : "a new record");
        recoveryNotice = backup ? "Your saved progress could not be read. It was kept aside and the previous save was restored."
                                : "Your saved progress could not be read. It was kept aside and a new record was started.";
        if (backup) {
            playerData = backup;
            writeRecord(fileLocation, *playerData, false);
            afterLoad();
            return;
        }
    }
    auto data = newRecord();
    writeRecord(fileLocation, *data, false);
    DBHandler::updatePlayer();
}
