/*
 * Brings up the process-wide state, picks the progress and data of the level to be played, and
 * answers small questions about the player record and vehicles. init comes first: it fixes the
 * save path and loads the record that the star count, the upgrade list and the progress lookup
 * dereference without a check. setupLevel then leaves its result in currentLevelProgress and
 * currentLevelData. Functions that add to the record save it at once.
 */
#include "game/GameManager.h"

#include <charconv>
#include <filesystem>

#include "game/GAMERULES.h"
#include "game/LEVELS.h"
#include "game/LevelData.h"
#include "game/PlayerData.h"
#include "platform/core/engine.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/services/analytics.h"

// Runs once; later calls return at the flag, which is set only at the end.
void GameManager::init() {
    if (inited) return;
    isMobile = true;
    targetFrameRate = 60;
    if (vk::Engine* engine = vk::Engine::current()) engine->setTargetFrameRate(targetFrameRate);
    std::filesystem::path dir = vk::paths::dataDir();
    // A folder that cannot be made is reported by Load, which then plays
    // without saving.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // Has to be set before Load runs.
    fileLocation = dir.string() + "/" + std::string(GAMERULES::SAVE_LOCATION);
    Load();
    // Sniper levels start without auto-aim, whatever the flag held until now. The check stands
    // after Load so that it has the last word.
    if (gameMode == GameModes::ARCADE_LEVELS && arcadeLevelMode == ArcadeLevelsMode::SNIPER) isAutoAim = false;
    try {
        vk::analytics().init();
    } catch (const std::exception&) {
        // Analytics is optional: play goes on without it.
    }
    inited = true;
}

namespace {

// The first run of decimal digits in `id` ("R2" -> 2), or -1 when it has none
// or it does not fit an int.
int firstNumber(const std::string& id) {
    // For "R12b3" b is 1 and e is 3, so 12 is read and the later 3 ignored. A run that reaches the
    // end of the id has no closing character, hence the npos case. "R99999999999" is out of range
    // for from_chars and gives -1.
    size_t b = id.find_first_of("0123456789");
    if (b == std::string::npos) return -1;
    size_t e = id.find_first_not_of("0123456789", b);
    if (e == std::string::npos) e = id.size();
    int n = 0;
    auto [p, ec] = std::from_chars(id.data() + b, id.data() + e, n);
    if (ec != std::errc()) return -1;
    return n;
}

}  // namespace

// A catalogued level gets its progress from the player record. Any other id gets a fresh progress
// object that is not added to the record, and stand-alone data whose type follows the game mode:
// WAVES in arcade levels, otherwise ESCAPE.
void GameManager::setupLevel(const std::string& levelID, int /*resultTarget*/) {
    bool known = LEVELS::hasLevel(levelID);
    if (known) {
        currentLevelProgress = LoadLevelProgress(levelID);
        currentLevelData = LEVELS::getLevelData(levelID);
    } else {
        auto progress = std::make_shared<LevelProgress>();
        progress->levelID = levelID;
        currentLevelProgress = progress;
        bool arcadeLevels = gameMode == GameModes::ARCADE_LEVELS;
        currentLevelData = std::make_shared<LevelData>(
            levelID, 999.0f, "", AudioManager::MusicTracks::TRACK1, !arcadeLevels,
            arcadeLevels ? LevelManager::LevelTypes::WAVES : LevelManager::LevelTypes::ESCAPE, -1.0f);
    }
    // -1 means that no next level was given; the number in the id then supplies it, so "R2" leads
    // to 3. Other values stay as they are.
    if (currentLevelData && currentLevelData->nextLevelIndex == -1) {
        // An id without digits has no "next" number; it keeps -1 (the level
        // select screen is the way on) instead of failing the level start.
        int n = firstNumber(levelID);
        if (n >= 0) currentLevelData->nextLevelIndex = n + 1;
        else vk::log::warn("level id {} has no number; no next level index", levelID);
    }
}

// Finds the level's entry or creates it. The list is the record's own, so a new entry is saved
// with it, and the caller shares the returned object with the record instead of getting a copy.
std::shared_ptr<LevelProgress> GameManager::LoadLevelProgress(const std::string& levelID) {
    auto& list = playerData->getLevelsProgress();
    for (const auto& p : list)
        if (p && p->levelID == levelID) return p;
    auto progress = std::make_shared<LevelProgress>();
    progress->levelID = levelID;
    list.push_back(progress);
    Save();
    return progress;
}

// The total is three stars per catalogued level and needs no record. The earned count skips levels
// whose objective is not completed, even if they hold stars: two levels with 3 and 2 stars, the
// second not completed, give 3 of 6.
int GameManager::getNumStars(bool getTotal) {
    const auto& levels = LEVELS::getLevelsData();
    if (getTotal) return static_cast<int>(levels.size()) * 3;
    int stars = 0;
    for (const auto& level : levels) {
        auto progress = playerData->getLevelProgress(level->levelID);
        if (progress && progress->objective_completed) stars += progress->numStars;
    }
    return stars;
}

std::string GameManager::getVehiclePath(WaveManager::vehicleTypes vehicleType) {
    const char* name = "";
    switch (vehicleType) {
        // UNSET shares the jeep's template, so a group without a chosen vehicle still gets a valid
        // name.
        case WaveManager::vehicleTypes::UNSET:
        case WaveManager::vehicleTypes::JEEP: name = "VEHICLE_1"; break;
        case WaveManager::vehicleTypes::APC: name = "VEHICLE_2"; break;
        case WaveManager::vehicleTypes::TANK: name = "VEHICLE_3"; break;
        case WaveManager::vehicleTypes::TANK_LONG: name = "VEHICLE_4"; break;
        case WaveManager::vehicleTypes::TANK_DOUBLE: name = "VEHICLE_5"; break;
    }
    return std::string("prefabs/Characters/Vehicles/") + name;
}

// Appends without searching for an entry with the same characterID; a second call adds a second
// one.
void GameManager::addUpgradesObject(int characterID) {
    VehicleUpgrades upgrades;
    upgrades.characterID = characterID;
    playerData->vehicleUpgrades.push_back(upgrades);
    Save();
}

// Repeats the initial values from the header, so a new static member there needs its line here
// too. Clearing inited lets the next init run in full.
void GameManager::resetForTesting() {
    arcadeLevelMode = ArcadeLevelsMode::RIFLE;
    isAutoAim = false;
    skipTutorial = true;
    VERSION = 0;
    playerData.reset();
    currentLevelProgress.reset();
    currentLevelData.reset();
    areaID = 0;
    levelIndex = 1;
    showLevelMessage = false;
    inited = false;
    customController = false;
    moveCancelAutoAim = false;
    gameMode = GameModes::ARCADE_LEVELS;
    GAME_STATE = GameStates::LEVEL_SELECT;
    arcadeMode = ArcadeModes::WAVES;
    OnUpdateStatus.clear();
    fileLocation.clear();
    isMobile = false;
    awaitingReward = false;
    awardCoins = 0;
    awardPending = false;
    adPending = false;
    recoveryNotice.clear();
    saveBlocked = false;
    saveOffReason.clear();
    releaseDataFolder();
    saveFileOps = nullptr;
    targetFrameRate = -1;
}

bool GameManager::soundMuted() { return playerData && playerData->settingsData.soundMuted; }
