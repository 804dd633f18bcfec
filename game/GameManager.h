// The process-wide game state: the loaded player record, the chosen modes, the
// level being played, start-up, saving and loading, the daily awards and the
// advert hook. Static members only; it lives for the whole run.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "game/ProgressEventArgs.h"
#include "level/WaveManager.h"

struct PlayerData;
struct LevelProgress;
struct LevelData;
namespace vk { class FileOps; }

class GameManager {
public:
    enum class GameStates {
        LEVEL_SELECT = 0, LEVEL = 1, HIGHSCOERS = 2, MENU = 3, PROFILE = 4, MUSIC = 6, UPGRADES = 7,
        SPLASH = 8, CHARACTER_SELECT = 9, ARCADE_TANK = 10, ARCADE_SNIPER = 11, ARCADE_RIFLE = 12,
        ARCADE_SELECT = 13, ARCADE_TUTORIAL = 14
    };
    enum class GameModes { ARCADE = 0, ARCADE_LEVELS = 1, CAMPAIGN = 2 };
    enum class ArcadeModes { SPAWNS = 0, WAVES = 1 };
    enum class ArcadeLevelsMode { ALL = 0, TANK = 1, RIFLE = 2, SNIPER = 3 };
    enum class QualitySettings { UNSET = 0, LOW = 1, MEDIUM = 2, HIGH = 3 };

    // Results an advert service reports.
    enum class AdResult { Failed = 0, Skipped = 1, Finished = 2 };

    static inline ArcadeLevelsMode arcadeLevelMode = ArcadeLevelsMode::RIFLE;
    static inline bool isAutoAim = false;
    static inline bool skipTutorial = true;
    static inline int VERSION = 0;
    static inline std::shared_ptr<PlayerData> playerData;
    static inline std::shared_ptr<LevelProgress> currentLevelProgress;
    static inline std::shared_ptr<LevelData> currentLevelData;
    static inline int areaID = 0;
    static inline int levelIndex = 1;
    static inline bool showLevelMessage = false;
    static inline bool inited = false;
    static inline bool customController = false;
    static inline bool moveCancelAutoAim = false;
    static inline GameModes gameMode = GameModes::ARCADE_LEVELS;
    static inline GameStates GAME_STATE = GameStates::LEVEL_SELECT;
    static inline ArcadeModes arcadeMode = ArcadeModes::WAVES;
    static inline StatusUpdateHandler OnUpdateStatus;
    static inline std::string fileLocation;
    static inline bool isMobile = false;
    static inline bool awaitingReward = false;
    static inline std::atomic<bool> awardPending{false};
    static inline std::atomic<int> awardCoins{0};
    static inline bool adPending = false;
    // The frame rate init asks the engine for; -1 until init runs.
    static inline int targetFrameRate = -1;

    // Guards the saved record while the leaderboard worker changes it and while
    // Save serialises it. Recursive: a locked change may end in Save.
    static std::recursive_mutex& recordLock();

    // Start-up and the save file.
    static void init();
    static void Load();
    static void Save();
    static void SaveCurrentLevel() { Save(); }
    // Where the previous good save file is kept.
    static std::string backupLocation();
    // Set when Load had to recover the record (an unreadable or a missing
    // save file) or cannot save this run (another copy of the game on the
    // folder, a folder that cannot be used, a save file that is not a regular
    // file); the hub tells the player. Empty otherwise.
    static inline std::string recoveryNotice;
    // True while nothing may be written for the rest of the run (the reasons
    // above); saveOffReason says which, for the log.
    static inline bool saveBlocked = false;
    static inline std::string saveOffReason;
    // Lets go of the data folder's lock (a test's new run; the system drops it
    // at exit anyway).
    static void releaseDataFolder();
    // File system calls used by Save and by Load's lock on the data folder
    // (tests inject failures); null: the system's.
    static inline vk::FileOps* saveFileOps = nullptr;

    static bool isArcade() { return true; }
    // The player's setting that silences the game's sounds (false without a record).
    static bool soundMuted();
    static void setupLevel(const std::string& levelID, int resultTarget);
    static std::shared_ptr<LevelProgress> LoadLevelProgress(const std::string& levelID);
    static int getNumStars(bool getTotal);
    static std::string getVehiclePath(WaveManager::vehicleTypes vehicleType);
    static void addUpgradesObject(int characterID);

    // Daily awards and the daily best.
    static int parseAwards(const std::map<std::string, std::string>& resultData);
    static void initPendingAward(int numCoins);
    static void endPendingAward();
    static void resetAwardDate();
    static void resetDailyBest();

    // Adverts.
    static void showAd(bool rewarded);
    static void adEvent(AdResult result);
    static void UpdateStatus(const std::string& status);

    // Forgets all run-time state (tests start each case from the initial values).
    static void resetForTesting();
};
