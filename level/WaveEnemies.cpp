/*
 * Prepares a wave for play and hands out its units. init() passes the difficulty to the groups,
 * turns marker IDs into spawn points and zeroes the counters. getEnemy() then moves those counters
 * on with each call, and getSpawnPoint() reads the point they have reached.
 */
#include "level/WaveEnemies.h"

#include "level/SpawnPoint.h"
#include "level/WaveEnemy.h"
#include "platform/core/scene.h"

void WaveEnemies::init(int32_t difficulty, LevelManager::ArcadeTypes arcadeType) {
    if (!manager.get()) manager = LevelManager::instance.get() ? LevelManager::instance
                                                               : vk::Ref<LevelManager>(gameObject().scene().findObjectOfType<LevelManager>());
    newEnemyType = true;
    for (const vk::Ref<WaveEnemy>& g : enemyCollection) {
        WaveEnemy* e = g.get();
        if (!e) continue;
        e->isBoss = isBoss;
        e->init(difficulty, arcadeType);
    }

    spawnPoints.clear();
    LevelManager* m = manager.get();
    if (m) {
        // Points keep the order of spawnPointIDs. The first marker with a given ID wins, and an ID
        // without a marker is skipped.
        for (int32_t id : spawnPointIDs) {
            for (const vk::Ref<SpawnPoint>& sp : m->arcadeSpawnPoints) {
                if (sp.get() && sp->ID == id) {
                    spawnPoints.push_back(sp);
                    break;
                }
            }
        }
    }

    numUnitsPerSpawn = 1;
    if (distributeSpawns) {
        // With fewer than two points of its own the wave counts the level's markers instead: one
        // point in a level of four markers gives 4 units per spawn.
        size_t n = spawnPoints.size() >= 2 ? spawnPoints.size() : (m ? m->arcadeSpawnPoints.size() : 0);
        // A level with no markers still spawns, one unit at a time.
        numUnitsPerSpawn = n > 0 ? static_cast<int32_t>(n) : 1;
    }
    enemyCounter = quantityCounter = spawnPointCounter = divideSpawnsCounter = 0;
}

WaveEnemy* WaveEnemies::getEnemy() {
    if (enemyCollection.empty()) return nullptr;
    // Groups of no units are passed over, and the last group serves whatever
    // is asked beyond the wave's count rather than running off the end.
    while (enemyCounter + 1 < static_cast<int32_t>(enemyCollection.size())) {
        WaveEnemy* g = enemyCollection[static_cast<size_t>(enemyCounter)].get();
        if (g && quantityCounter < g->quantity) break;
        enemyCounter += 1;
        quantityCounter = 0;
        // Cleared so that the next group works out its own share per point.
        divideSpawnsCounterTarget = 0;
    }
    WaveEnemy* e = enemyCollection[static_cast<size_t>(enemyCounter)].get();
    currentWaveEnemy = e;
    newEnemyType = quantityCounter == 0;
    quantityCounter += 1;

    const int32_t points = static_cast<int32_t>(spawnPoints.size());
    if (points >= 2) {
        if (divideSpawns) {
            // For 6 units on 3 points the share is 2. The step happens before the caller can read
            // the point, so from a fresh start the units get points 0, 1, 1, 2, 2, 0. A group
            // smaller than the number of points has a share of 0 and steps with each unit.
            if (divideSpawnsCounterTarget == 0 && e) divideSpawnsCounterTarget = e->quantity / points;
            divideSpawnsCounter += 1;
            if (divideSpawnsCounter >= divideSpawnsCounterTarget) {
                spawnPointCounter += 1;
                divideSpawnsCounter = 0;
            }
        } else {
            spawnPointCounter += 1;
        }
        if (spawnPointCounter >= points) spawnPointCounter = 0;
    }
    return e;
}

SpawnPoint* WaveEnemies::getSpawnPoint() const {
    if (spawnPointCounter < 0 || spawnPointCounter >= static_cast<int32_t>(spawnPoints.size())) return nullptr;
    return spawnPoints[static_cast<size_t>(spawnPointCounter)].get();
}

int32_t WaveEnemies::getQuantity() const {
    int32_t n = 0;
    for (const vk::Ref<WaveEnemy>& g : enemyCollection)
        if (const WaveEnemy* e = g.get()) n += e->quantity;
    return n;
}

std::string WaveEnemies::getTitle() const {
    if (isBoss) return "Boss battle!";
    const int32_t n = getQuantity();
    // Three units titled "Tanks" read "Tanks (3)", a single one just "Tanks".
    return n > 1 ? title + " (" + std::to_string(n) + ")" : title;
}
