/*
 * Feeds the enemies of one wave at a time from a wave table into the level. A setup method picks
 * the controller and the table, initNextWave then selects and scales a wave, and update runs the
 * clock that calls spawnNextEnemy until spawnCounter reaches spawnTarget. A setup must come before
 * initNextWave, because an empty table leaves the manager inactive.
 */
#include "level/WaveManager.h"

#include "level/LevelManager.h"
#include "level/WaveCollection.h"
#include "level/WaveEnemies.h"
#include "level/WaveEnemy.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/log.h"

namespace {

// Prefers the registered instance and searches the scene only when there is none. The result can
// still be null, so the methods here check it before use.
vk::Ref<LevelManager> findController(vk::Component& self) {
    if (LevelManager::instance.get()) return LevelManager::instance;
    return vk::Ref<LevelManager>(self.gameObject().scene().findObjectOfType<LevelManager>());
}

}  // namespace

void WaveManager::setup() {
    manager = findController(*this);
    LevelManager* m = manager.get();
    WaveCollection* table = nullptr;
    if (m) {
        switch (m->arcadeType) {
            case LevelManager::ArcadeTypes::RIFLE: table = arcadeRifleWaves.get(); break;
            case LevelManager::ArcadeTypes::SNIPER: table = arcadeSniperWaves.get(); break;
            case LevelManager::ArcadeTypes::TANK: table = arcadeTankWaves.get(); break;
        }
    }
    // With no controller or no table for the type, waves keeps what it held before.
    if (table) waves = table->waves;
    waveCounter = 0;
}

void WaveManager::setupLevel(WaveCollection& collection) {
    manager = findController(*this);
    waves = collection.waves;
    waveCounter = 0;
}

void WaveManager::initNextWave() {
    LevelManager* m = manager.get();
    if (waves.empty()) {
        // Nothing to feed: the wave stays empty and the level waits.
        vk::log::error("WaveManager: no wave table for this level");
        currentWave = {};
        spawnTarget = spawnCounter = 0;
        isActive = false;
        return;
    }
    // waveCounter is the index of the next wave to start. With three waves, the fourth call finds
    // 3, wraps to 0 and raises difficulty by one.
    if (waveCounter >= static_cast<int32_t>(waves.size())) {
        waveCounter = 0;
        difficulty += 1;
    }
    spawnCounter = 0;
    currentWave = waves[static_cast<size_t>(waveCounter)];
    WaveEnemies* wave = currentWave.get();
    if (wave) wave->init(difficulty, m ? m->arcadeType : LevelManager::ArcadeTypes::RIFLE);
    if (m) m->spawnPointCounter = 0;
    // Read after init, since scaling for the pass can change the group sizes. A null wave gives 0,
    // so the next running update ends it.
    spawnTarget = wave ? wave->getQuantity() : 0;
    // A zero target makes the first unpaused update spawn at once.
    spawnTimer = spawnTimerTarget = 0.0f;
    isActive = true;
    waveCounter += 1;
}

void WaveManager::update() {
    LevelManager* m = manager.get();
    if (!isActive || !m || !m->gameStarted) return;
    // Checked before the pause, so a fully fed wave is closed even while paused. Inactive means
    // that everything was fed, not that the enemies are gone.
    if (spawnCounter >= spawnTarget) {
        isActive = false;
        return;
    }
    if (m->isPaused) return;
    spawnTimer += vk::Time::deltaTime();
    if (spawnTimer >= spawnTimerTarget) spawnNextEnemy();
}

void WaveManager::spawnNextEnemy() {
    LevelManager* m = manager.get();
    WaveEnemies* wave = currentWave.get();
    if (!m || !wave) return;
    const int32_t batch = wave->numUnitsPerSpawn;
    // The second condition cuts the last batch short: a target of 7 in batches of 3 spawns 3, 3
    // and 1.
    for (int32_t i = 0; i < batch && spawnCounter < spawnTarget; ++i) {
        // Counted before the null check, so a missing enemy uses up its place and the wave can
        // still end.
        spawnCounter += 1;
        WaveEnemy* e = wave->getEnemy();
        spawnTimer = 0.0f;
        if (!e) continue;
        // The wait grows with the batch: a spawnRate of 0.5 and a batch of 3 give 1.5 seconds. The
        // last enemy obtained in the batch decides it.
        spawnTimerTarget = e->spawnRate * static_cast<float>(batch);
        m->spawnWaveEnemy(*e, wave->newEnemyType, nullptr);
    }
}
