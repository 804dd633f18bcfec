// The level controller's topics that grow with later work (spawning, waves,
// score, objectives, boarding, effects, results). Each does the least
// that keeps a level running: it says what was asked at debug level and
// changes nothing, except where a flag would otherwise ask again every frame.
#include "audio/AudioManager.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "level/LevelManager.h"
#include "planets/Magnet.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/log.h"

// Enemy spawning and spawn difficulty.
vk::Vec3 LevelManager::spawnEnemy(const std::vector<vk::Vec3>* /*invalidPoints*/) {
    vk::log::debug("LevelManager: spawnEnemy");
    return vk::Vec3(0.0f);
}
void LevelManager::spawnNextEnemy() { spawnTimer = 0.0f; }
void LevelManager::spawnArcadeUnits() { vk::log::debug("LevelManager: spawnArcadeUnits"); }
void LevelManager::nextSpawnDifficulty() { vk::log::debug("LevelManager: nextSpawnDifficulty"); }
void LevelManager::updateSpawnDifficulty() {
    spawnTimer = 0.0f;
    spawnDifficultyTimer = 0.0f;
}
vk::Vec3 LevelManager::getSpawnPoint(float /*minDist*/, float /*maxDist*/, const std::vector<vk::Vec3>* /*invalid*/,
                                     bool /*ignoreObstacles*/, float /*scaling*/) {
    return vk::Vec3(0.0f);
}
SpawnPoint* LevelManager::getSpawnPoint(int32_t /*id*/) const { return nullptr; }
bool LevelManager::detectSpawnCollisions(const vk::Vec3& /*pt*/, bool /*ignoreObstacles*/, float /*scaling*/) {
    return false;
}
vk::Vec3 LevelManager::getRandomPlanetSpawn(Magnet& planet) { return planet.transform().position(); }
float LevelManager::getArcadeLevelRatio() const { return 0.0f; }
void LevelManager::updateTimedSpawns() {}

// Arcade waves.
void LevelManager::initNextWave() { vk::log::debug("LevelManager: initNextWave {}", currentWaveNumber); }
void LevelManager::updateWave() {}
void LevelManager::incrementWaveKills() { currentWaveKills += 1.0f; }
vk::Vec3 LevelManager::spawnWaveEnemy(WaveEnemy& /*waveEnemy*/, bool /*firstWaveSpawn*/,
                                      const std::vector<vk::Vec3>* /*invalidPoints*/) {
    return vk::Vec3(0.0f);
}
void LevelManager::updateWaveCD() { isWaveCD = false; }
void LevelManager::loadWaveCollection() { vk::log::debug("LevelManager: loadWaveCollection"); }

// Score, combos and multipliers.
void LevelManager::increaseScore(PlayerCharacter& /*enemy*/, float /*bulletLifeTime*/, int32_t /*sniperCombo*/) {}
void LevelManager::increaseScoreMultiplier(float /*value*/) {}
void LevelManager::setScoreMultiplierBonus(float /*value*/) {}
void LevelManager::increaseNukeMultiplier() {}
void LevelManager::increaseDodgeMultiplier(bool /*increase*/) {}
void LevelManager::spawnScoreRewardBox(const vk::Vec3& /*pt*/, float /*score*/, float /*multiplier*/) {}
void LevelManager::incrementEnemyKills() { numEnemiesKilled += 1.0f; }

// Objectives, alarms and stealth.
void LevelManager::increaseMainObjective() { numMainObjectiveCompleted += 1.0f; }
void LevelManager::mainObjectiveComplete() {}

// Vehicle boarding.
void LevelManager::vehicleInRange(PlayerCharacter& vehicle) {
    detectedVehicle = vehicle;
    isVehicleInRange = true;
}
void LevelManager::vehicleOutOfRange() {
    detectedVehicle = {};
    isVehicleInRange = false;
}
void LevelManager::playerEnterVehicle(bool /*forced*/) {}
void LevelManager::playerExitVehicle() {}
void LevelManager::startVehicleCD() {
    vehicleEnterCD = true;
    vehicleTimer = 0.0f;
}
void LevelManager::endVehicleCD() {
    vehicleEnterCD = false;
    vehicleTimer = 0.0f;
}

// Level effects and feedback.
void LevelManager::showEffectExplosion(ExplosionEffect::ExplosionTypes /*type*/, const vk::Vec3& /*position*/,
                                       bool /*adjustPosition*/, float /*scaling*/, bool /*playSound*/) {}
void LevelManager::showEffectLight(ExplosionLight::LightTypes /*type*/, const vk::Vec3& /*position*/,
                                   bool /*adjustPosition*/) {}
void LevelManager::showEffectBlood(const vk::Vec3& /*position*/, int /*explosionType*/, float /*scalingModifier*/) {}
void LevelManager::showEffectCoin(const vk::Vec3& /*position*/) {}
void LevelManager::showEffectCooldown(const vk::Vec3& /*position*/) {}
void LevelManager::showEffectHeal(const vk::Vec3& /*position*/) {}
void LevelManager::showEffectBonus(const vk::Vec3& /*position*/) {}
void LevelManager::speedUpEffect(vk::GameObject& /*obj*/, float /*speed*/) {}
void LevelManager::vibrate(int /*duration*/, int /*hapticType*/) {}
void LevelManager::vibrateOnHit(int /*duration*/) {}
void LevelManager::updateQualitySettings() {}
void LevelManager::setupAudioSources(vk::GameObject& /*obj*/) {}
void LevelManager::muteAllSound() {
    for (vk::AudioSource* s : gameObject().scene().findObjectsOfType<vk::AudioSource>()) s->stop();
}
void LevelManager::activateVision() { visionActive = true; }
void LevelManager::deactivateVision() { visionActive = false; }

// Level end, results and score submission.
void LevelManager::recordResult(bool /*levelFinished*/) {
    // The arcade best goes into the record; it reaches the file with the next save.
    if (!isArcade || !GameManager::playerData) return;
    ArcadeData& a = GameManager::playerData->arcadeData;
    float* best = arcadeType == ArcadeTypes::TANK    ? &a.highscoreTank
                  : arcadeType == ArcadeTypes::RIFLE ? &a.highscoreRifle
                                                     : &a.highscoreSniper;
    if (score > *best) *best = score;
}
void LevelManager::showHighscores() { vk::log::debug("LevelManager: showHighscores"); }
void LevelManager::loadTopScores() {}
void LevelManager::showAwards(int numCoins) {
    vk::log::debug("LevelManager: award of {} coins", numCoins);
    GameManager::endPendingAward();
}
void LevelManager::DBStatusUpdated(const void* /*sender*/, const ProgressEventArgs& e) {
    vk::log::debug("LevelManager: leaderboard status {}", e.Status);
}
