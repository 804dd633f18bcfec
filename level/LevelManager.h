// The per-scene level controller. It sets a level up (finds the planets,
// obstacles, items, spawn points and the player, builds the player's
// character, warms up effects and templates behind a loading screen), runs it
// (timers for spawning, waves, alarms, the level clock and the end test),
// keeps the counters that other objects report to, answers the collision and
// line-of-sight questions, changes scenes on the player's request and ends
// the level. Almost every in-level object reaches it through `instance` or a
// scene search.
//
// A level runs under arcade rules when isArcade is set or levelType is WAVES
// (isArcadeRules), under campaign rules otherwise.
//
// The class is split by topic over several source files (see
// docs/GAME_STRUCTURE.md); the operations below are grouped the same way.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "characters/PlayerCharacter.h"
#include "characters/PlayerStats.h"
#include "combat/ItemEnums.h"
#include "game/ProgressEventArgs.h"
#include "level/WaveManager.h"
#include "online/ScoresData.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/physics/physic_material.h"
#include "ui/LoadingScreen.h"
#include "visuals/ExplosionEffect.h"
#include "visuals/ExplosionLight.h"

namespace vk {
class Camera;
class Collider;
class GameObject;
class Rigidbody;
class Transform;
}  // namespace vk

class AlarmTrigger;
class ArcadeVariables;
class AstarSystem;
class ColorSettings;
class GameArea;
class GravityObject;
class Helicopter;
class HighscoresScreen;
class Magnet;
class MaterialSettings;
class ObstacleHitbox;
class Player;
class SpawnPoint;
class TrailSystem;
class UI_game;
class WaveEnemy;
struct CharacterUpgrades;
struct HazardObject;

class LevelManager : public vk::Component {
public:
    enum class LevelTypes { ESCAPE = 0, WAVES = 1, ENEMIES = 2, TIME = 3, STEALTH = 4 };
    enum class MainObjectiveTypes { HOSTAGES = 0, TARGETS = 1, BOSS = 2 };
    enum class ArcadeTypes { TANK = 0, SNIPER = 1, RIFLE = 2 };
    enum class GameTypes { ARCADE = 0, CAMPAIGN = 1 };
    enum class ControlSetups { AIM = 0, TURN = 1 };
    enum class CameraType { DEFAULT = 0, LOOK = 1 };
    enum class CameraZoom { DEFAULT = 0, MEDIUM = 1, LARGE = 2, XL = 3 };

    // The single live controller.
    static inline vk::Ref<LevelManager> instance;

    // Scene references and settings (preset in the level scene).
    vk::Ref<vk::GameObject> garbageObjects;  // holder of the warm-up objects
    PlayerStats playerStats;
    vk::Ref<AstarSystem> aiSystem;
    vk::Ref<TrailSystem> trailSystemTanks;
    vk::Ref<TrailSystem> trailSystemVehicles;
    vk::Ref<vk::Camera> camera;
    vk::Ref<vk::GameObject> UI;  // root of the HUD canvas
    vk::Ref<::UI_game> UI_game;
    std::vector<vk::Ref<vk::GameObject>> tutorialHiddenObjects;
    std::vector<vk::Ref<vk::GameObject>> tutorialExtraObjects;
    vk::Ref<vk::Transform> defaultPlanet;
    vk::Ref<ColorSettings> colorSettings;
    vk::Ref<MaterialSettings> materialSettings;
    vk::PhysicMaterial slipperyMaterial;  // put on obstacle colliders
    vk::PhysicMaterial gravityMaterial;   // the normal material of gravity bodies
    CameraType cameraType = CameraType::DEFAULT;
    bool isArcade = false;
    ArcadeTypes arcadeType = ArcadeTypes::TANK;
    std::string levelID;
    float playerStartRotation = 0.0f;  // degrees
    LevelTypes levelType = LevelTypes::ESCAPE;
    ItemEnums::ItemType levelItemStart = ItemEnums::ItemType::NONE;
    PlayerCharacter::CharacterTypes levelCharacterStart = PlayerCharacter::CharacterTypes::HUMAN;
    PlayerCharacter::HumanWeapons levelWeaponStart = PlayerCharacter::HumanWeapons::PISTOL;
    WaveManager::vehicleTypes vehicleType = WaveManager::vehicleTypes::TANK;
    int32_t startAmmo = 0;         // -1 becomes 0 at set-up
    int32_t startAmmoSpecial = 0;  // -1 becomes 0 at set-up
    float timeLimit = 120.0f;
    MainObjectiveTypes mainObjective = MainObjectiveTypes::HOSTAGES;
    ControlSetups controlSetup = ControlSetups::TURN;
    vk::Ref<WaveManager> waveManager;
    int32_t levelVersion = 1;
    GameTypes gameType = GameTypes::CAMPAIGN;
    bool firstStart = true;
    float setupDelayTarget = 0.2f;  // the warm-up time

    // Run-time references.
    vk::Ref<GameArea> gameArea;
    vk::Ref<vk::GameObject> player;  // the scene object named "Player"
    vk::Ref<Player> playerClass;
    vk::Ref<PlayerCharacter> playerCharacterClass;
    vk::Ref<vk::Rigidbody> rbPlayer;
    vk::Ref<vk::Transform> cameraTransform;
    vk::Ref<LoadingScreen> loadingScreen;
    vk::Ref<HighscoresScreen> highscoresScreen;
    vk::Ref<Helicopter> rescueHelicopter;
    vk::Ref<PlayerCharacter> startVehicle;
    vk::Ref<PlayerCharacter> detectedVehicle;
    vk::Ref<PlayerCharacter> enteredVehicle;
    std::vector<vk::Ref<PlayerCharacter>> characters;
    std::vector<vk::Ref<Magnet>> magnetsOnLevel;  // entry 0 is the spawn planet
    float defaultPlanetRadius = 0.0f;
    std::vector<vk::Ref<GravityObject>> gravityColliders;  // the player's body first
    std::vector<vk::Ref<vk::Collider>> obstacleColliders;
    std::vector<vk::Ref<vk::Collider>> extraColliders;
    std::vector<std::shared_ptr<HazardObject>> enemyHazards;
    std::vector<vk::Vec3> barrelSpawns;
    std::vector<vk::Vec3> mineSpawns;
    std::vector<vk::Ref<SpawnPoint>> arcadeSpawnPoints;
    vk::Ref<vk::GameObject> loadedWaveCollection;
    ScoresData scoresData;

    // Flags, counters and timers.
    bool isGameOver = false;
    bool isPaused = false;
    bool isTutorial = false;
    bool isTutorialAnimating = false;
    bool firstSetup = true;
    bool gameOverDelay = false;
    float gameOverDelayTimer = 0.0f;
    vk::Vec3 startPos{0.0f};
    vk::Vec3 startPosCamera{0.0f};
    vk::Vec3 startPosGame{0.0f};
    vk::Vec3 defaultCameraPosition{0.0f};
    CameraZoom cameraZoom = CameraZoom::DEFAULT;
    bool gameStarted = false;
    bool levelStarted = false;
    bool arcadeGameStarted = false;
    bool waveLevelEnded = false;
    bool initDelayPending = true;
    float initDelayTimer = 0.0f;
    bool arcadeCheckPending = true;
    PlayerCharacter::HumanWeapons equippedWeapon = PlayerCharacter::HumanWeapons::NO_WEAPON;
    bool isVehicleInRange = false;
    bool playerInVehicle = false;
    bool vehicleEnterCD = false;
    float vehicleTimer = 0.0f;
    bool visionActive = false;
    float timePassed = 0.0f;
    float record = 0.0f;  // best time of this campaign level, -1 when none
    float score = 0.0f;
    float scoreMultiplier = 0.0f;
    float scoreMultiplierBonus = 0.0f;
    int32_t dodgeCombo = 0;
    int32_t nukeCombo = 0;
    float numEnemies = 0.0f;
    float numEnemiesKilled = 0.0f;
    int32_t numSecrets = 0;
    int32_t numSecretsFound = 0;
    float mainObjectiveTarget = 0.0f;
    float numMainObjectiveCompleted = 0.0f;
    int32_t numEnemiesSpawned = 0;
    int32_t spawnPointCounter = 0;
    int32_t currentDifficultySpawn = 0;
    float spawnDifficultyTimer = 0.0f;
    float spawnDifficultyTimerTarget = 0.0f;
    float spawnTimer = 0.0f;
    float spawnTimerTarget = 0.0f;
    int32_t currentWaveNumber = 1;
    float currentWaveKills = 0.0f;
    float waveTimerCD = 0.0f;
    bool isWaveCD = false;
    float alarmTimer = 0.0f;
    bool alarmTimerPending = false;
    vk::Vec3 lastCameraVelocity{0.0f};
    float lowestTopScore = 0.0f;
    bool createLinesPending = false;
    // Crate call-ins of this level, for the run report.
    int32_t cratesCalled = 0;

    // Kept in the record; no behaviour hangs on them (enemyDodgedRight only
    // alternates the side enemies step aside to).
    bool isInverted = false;
    vk::Ref<vk::GameObject> playerObject;
    bool ignoreFirstGrenade = false;
    float pausedSpeed = 0.0f;
    std::vector<vk::Ref<GravityObject>> gravityObjectsOnLevel;
    float targetResult = 0.0f;
    vk::Vec3 cameraPosition{0.0f};
    bool startDelayed = false;
    bool enemyDodgedRight = false;
    bool firstCameraAnimation = false;
    bool startDelay = false;
    float delayTimer = 0.0f;

    // The two status listeners registered at set-up (0: none); removed when
    // the controller goes, and never registered twice.
    StatusUpdateHandler::Token adStatusListener = 0;
    StatusUpdateHandler::Token dbStatusListener = 0;
    // The run report's level and player parts (headless runs, bots, tests);
    // 0: not registered.
    int levelReportSource = 0;
    int playerReportSource = 0;
    // Enemies killed since the program started, under any rules: the run
    // report's count (levels come and go within one run).
    static inline int32_t enemiesKilledInRun = 0;
    // The highest wave number that started since the program started.
    static inline int32_t wavesReachedInRun = 0;
    void registerReportSources();
    void removeReportSources();

    // Engine hooks: creation, the frame loop, the focus change.
    void awake() override;
    void update() override;
    void lateUpdate() override;
    void fixedUpdate() override;
    void onDestroy() override;
    void onApplicationFocus(bool hasFocus) override;

    // Set-up (run at creation and again by the arcade restart).
    bool isArcadeRules() const;
    void showLoading(LoadingScreen::LoadingTypes type, bool muteSound, bool increaseHint);
    void hideLoading();
    void setup();
    void init(bool firstInit);
    void initLevel();
    void initDelayed();
    void setCamera();
    void setupPlayerCharacter(bool delay);
    void setEnemyIgnorePlayer(bool val);
    bool isEnemyFollowingPlayer() const;
    CharacterUpgrades& getCharacterUpgrades() const;
    void addEnemyHazard(const std::shared_ptr<HazardObject>& h);
    void removeEnemyHazard(const std::shared_ptr<HazardObject>& h);
    void delayStart();
    void startLevel();
    void AdStatusUpdated(const void* sender, const ProgressEventArgs& e);

    // Level loop, end and restart.
    void startGame();
    void checkLevelStart();
    void startArcade();
    // The level's track: by arcade type in arcade levels, the level's own
    // otherwise. Set-up plays it unless the level is a tutorial; a tutorial
    // level that the first move turns into a run in place plays it then.
    void playLevelMusic();
    void gameOver(bool isMenu, bool levelFinished);
    void stopLevel();
    void removeBullets();
    void finishLevel();
    void levelEndPressed();
    void retry();
    void resetArcade();
    void nextLevel();
    void showLevelSelect();
    void showMenu();
    void exit();
    void exitTapped();
    void LevelSelectManager();
    void showCharacters();
    void showProfile();
    void endTutorial();
    void pauseGame(bool state);
    void pauseMovement(bool state);
    // The scene changes of the buttons: tap, loading screen, load.
    void changeScene(const std::string& scene, bool increaseHint);

    // Enemy spawning and spawn difficulty. A null invalidPoints means none.
    vk::Vec3 spawnEnemy(const std::vector<vk::Vec3>* invalidPoints);
    void spawnNextEnemy();
    void spawnArcadeUnits();
    void nextSpawnDifficulty();
    void updateSpawnDifficulty();
    vk::Vec3 getSpawnPoint(float minDist, float maxDist, const std::vector<vk::Vec3>* invalidPoints,
                           bool ignoreObstacles, float scaling);
    SpawnPoint* getSpawnPoint(int32_t id) const;
    bool detectSpawnCollisions(const vk::Vec3& pt, bool ignoreObstacles, float scaling);
    vk::Vec3 getRandomPlanetSpawn(Magnet& planet);
    float getArcadeLevelRatio() const;
    // The timed-spawn frame step: the spawn timer and the difficulty clock.
    void updateTimedSpawns();
    // What every spawned enemy gets last: the vision layer, light shadows by quality.
    void prepareSpawnedEnemy(PlayerCharacter& pc);

    // Arcade waves.
    void initNextWave();
    void updateWave();
    void incrementWaveKills();
    vk::Vec3 spawnWaveEnemy(WaveEnemy& waveEnemy, bool firstWaveSpawn, const std::vector<vk::Vec3>* invalidPoints);
    // The cool-down between waves, a frame step.
    void updateWaveCD();
    // A campaign wave level's wave table, loaded at its start.
    void loadWaveCollection();

    // Score, combos and multipliers.
    void increaseScore(PlayerCharacter& enemy, float bulletLifeTime, int32_t sniperCombo);
    void increaseScoreMultiplier(float value);
    void setScoreMultiplierBonus(float value);
    void increaseNukeMultiplier();
    void increaseDodgeMultiplier(bool increase);
    void spawnScoreRewardBox(const vk::Vec3& pt, float score, float multiplier);
    void incrementEnemyKills();
    // The combo factor of one kill in the current arcade mode (1 for a
    // custom score).
    float comboFactor(const ArcadeVariables& reward, float bulletLifeTime, int32_t sniperCombo) const;

    // Items, crates, coins and hazards.
    void spawnItem(ItemEnums::ItemType itemType, PlayerCharacter::HumanWeapons weaponType,
                   ItemEnums::ArcadePowerType powerType, const vk::Vec3& position, bool isSecret);
    void spawnCoin(const vk::Vec3& pt, bool instant);
    void spawnCrates(int32_t numCrates);
    // One crate near the player, at least a unit from the crates of the same
    // call-in (`positions`); it breaks at once and drops its item. Returns
    // where it stood.
    vk::Vec3 spawnCrate(const std::vector<vk::Vec3>& positions, ItemEnums::ItemType itemType,
                        ItemEnums::ArcadePowerType powerType, float minDist, float maxDist);
    void crateSpawningReady();
    // Campaign levels and tutorials count their secret item spawners at
    // level initialisation; coins found in an earlier run count as found.
    void setupSecrets();
    void setupHazardSpawns();
    void spawnHazards();
    void spawnBarrel(const vk::Vec3& pt);
    void spawnMine(const vk::Vec3& pt);

    // Objectives, alarms and stealth.
    // Campaign levels and tutorials decide their main objective and its goal
    // at level initialisation.
    void setupMainObjective();
    void increaseMainObjective();
    void mainObjectiveComplete();
    void triggerAlarm(AlarmTrigger& t);
    void alertNearbyEnemies(const vk::Vec3& origin, float radius, bool ignoreObstacles, bool ignoreAll,
                            bool playAlertSound, bool checkForTargets);
    void alertEnemies();
    // The sniper alarm countdown, a frame step.
    void updateSniperAlarm();

    // Vehicle boarding.
    void vehicleInRange(PlayerCharacter& vehicle);
    void vehicleOutOfRange();
    void playerEnterVehicle(bool forced);
    void playerExitVehicle();
    void startVehicleCD();
    void endVehicleCD();

    // Collision rules and line-of-sight queries.
    void ignoreGravityCollider(GravityObject& body, bool ignoreOthers, bool isDisposed);
    void ignoreCollider(vk::Collider& c);
    void ignorePlayers(bool val, GravityObject& body);
    void ignoreObstacles(bool val, GravityObject& body);
    void ignoreObstacleTriggers(GravityObject& body);
    void setPlayerColliders(PlayerCharacter& a, PlayerCharacter& b, bool val);
    void setObstacleTriggers(bool isTrigger);
    void setEnemyMass(float val, bool reset);
    bool obstacleBetweenPoints(const vk::Vec3& start, const vk::Vec3& target, float radius, bool ignoreObstacles,
                               bool visionCheck, bool ignoreCharacters, ObstacleHitbox* hitBox,
                               bool ignoreDestructables);
    bool gameObjectBetweenPoints(const vk::Vec3& start, const vk::Vec3& target, PlayerCharacter* character);
    std::vector<vk::Ref<vk::Collider>> getObstaclesBetweenPoints(const vk::Vec3& start, const vk::Vec3& target,
                                                                 float radius);
    Magnet* getClosestPlanet(const vk::Vec3& pos) const;
    void alignWithPlanet(vk::GameObject& target);
    void lookAtPlanet(vk::GameObject& target);

    // Level effects and feedback.
    void showEffectExplosion(ExplosionEffect::ExplosionTypes type, const vk::Vec3& position, bool adjustPosition,
                             float scaling, bool playSound);
    void showEffectLight(ExplosionLight::LightTypes type, const vk::Vec3& position, bool adjustPosition);
    void showEffectBlood(const vk::Vec3& position, int explosionType, float scalingModifier);
    void showEffectCoin(const vk::Vec3& position);
    void showEffectCooldown(const vk::Vec3& position);
    void showEffectHeal(const vk::Vec3& position);
    void showEffectBonus(const vk::Vec3& position);
    void speedUpEffect(vk::GameObject& obj, float speed);
    void vibrate(int duration, int hapticType);  // milliseconds; the type is not used
    void vibrateOnHit(int duration);
    void updateQualitySettings();
    void setupAudioSources(vk::GameObject& obj);
    void muteAllSound();
    void activateVision();
    void deactivateVision();

    // Level end, results and score submission.
    void recordResult(bool levelFinished);
    void showHighscores();
    void loadTopScores();
    void showAwards(int numCoins);
    void DBStatusUpdated(const void* sender, const ProgressEventArgs& e);
    // The record's personal best of the arcade type; null for a type that
    // keeps none.
    float* personalBest() const;
    // The result step of gameOver by kind of level. A victory gives the
    // objectives met for the first time (0 finish, 1 and 2 the stars).
    void recordArcadeResult();
    std::vector<int> recordCampaignVictory();
    void recordCampaignDefeat();
};

// A loose coin's worth and size by its tier (1 to 4): most coins are worth 1,
// one in two hundred is worth 10 and drawn five times the size.
struct CoinTier {
    int32_t value;
    float scaling;
};
CoinTier coinTier(int tier);
// The tier thresholds (out of 10000) of a coin's draw.
inline constexpr int kCoinTierChances[] = {50, 500, 2000};
// How near and how far from the player crates land: further in tank play,
// where the vehicle is wider and quicker.
struct CrateDistances {
    float minDist;
    float maxDist;
};
CrateDistances crateDistances(LevelManager::ArcadeTypes arcadeType);

// Enumeration value names as the game writes them in paths and messages.
std::string_view enumName(LevelManager::ArcadeTypes t);
std::string_view enumName(LevelManager::LevelTypes t);
