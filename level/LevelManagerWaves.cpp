// Arcade waves on the controller's side: announcing a wave, building each
// unit the wave manager hands over, counting the kills, the cool-down between
// waves and the end of a campaign wave level after its last wave.
#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "characters/PlayerCharacter.h"
#include "combat/Vehicle.h"
#include "combat/Weapon.h"
#include "game/GAMERULES.h"
#include "game/GameManager.h"
#include "game/LEVELS.h"
#include "game/LevelData.h"
#include "level/ArcadeVariables.h"
#include "level/CrateSpawningArea.h"
#include "level/GameArea.h"
#include "level/LevelManager.h"
#include "level/SpawnPoint.h"
#include "level/WaveCollection.h"
#include "level/WaveEnemies.h"
#include "level/WaveEnemy.h"
#include "level/WaveManager.h"
#include "planets/GravityObject.h"
#include "platform/core/gameobject.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics.h"
#include "ui/DifficultyPanel.h"
#include "ui/UI_game.h"

// Starts the next wave: clears the kill count, has the wave manager move on, then announces the
// wave. updateWaveCD() calls it when a cool-down runs out.
void LevelManager::initNextWave() {
    // A used crate area is offered again with each wave, except the one the
    // player is filling right now.
    if (GameArea* area = gameArea.get())
        for (CrateSpawningArea* c : area->gameObject().getComponentsInChildren<CrateSpawningArea>(true))
            if (!c->playerEntered) c->enableProgress();

    currentWaveKills = 0.0f;
    WaveManager* waves = waveManager.get();
    // The manager has to go first, since the banner below takes the title from its currentWave.
    if (waves) waves->initNextWave();

    if (::UI_game* hud = UI_game.get()) {
        const WaveEnemies* wave = waves ? waves->currentWave.get() : nullptr;
        if (isArcade)
            hud->showFeedback("WAVE " + std::to_string(currentWaveNumber) + ": " + (wave ? wave->getTitle() : ""), 3.0f);
        else
            hud->showFeedback("WAVE: " + std::to_string(currentWaveNumber) + "/" +
                                  std::to_string(waves ? waves->waves.size() : 0),
                              3.0f);
    }
    wavesReachedInRun = std::max(wavesReachedInRun, currentWaveNumber);
    // The banner and wavesReachedInRun use the number from before this step, so while a wave runs
    // currentWaveNumber already names the next one: during wave 3 it holds 4.
    currentWaveNumber += 1;
    updateWave();

    if (isArcade && arcadeType == ArcadeTypes::SNIPER) {
        // Sniper arcade restarts its alarm timer with each wave; incrementWaveKills() drops the
        // pending flag when a cool-down starts.
        alarmTimerPending = true;
        alarmTimer = 0.0f;
    }
}

// Shows progress as kills over spawnTarget, so 3 kills of 12 give 0.25. The early return also
// keeps a target of zero out of the division.
void LevelManager::updateWave() {
    const WaveManager* waves = waveManager.get();
    if (!waves || waves->spawnTarget <= 0) return;
    if (::UI_game* hud = UI_game.get())
        if (DifficultyPanel* panel = hud->difficultyPanel.get())
            panel->updateProgress(currentWaveKills / static_cast<float>(waves->spawnTarget));
}

// Counts one kill and ends the wave when the count reaches spawnTarget. The two flags let a wave
// end only once: with a target of 12, the 12th kill starts the cool-down and a 13th does not
// restart its timer. spawnWaveEnemy() also calls this for a unit it could not build.
void LevelManager::incrementWaveKills() {
    currentWaveKills += 1.0f;
    const WaveManager* waves = waveManager.get();
    // Kills after the last wave of a wave level (or during a cool-down) only count.
    if (waves && !isWaveCD && !waveLevelEnded && currentWaveKills >= static_cast<float>(waves->spawnTarget)) {
        // A wave level is over once waveCounter has reached the size of the wave list. Arcade
        // never ends here and goes on to a cool-down instead.
        if (!isArcade && waves->waveCounter == static_cast<int32_t>(waves->waves.size())) {
            waveLevelEnded = true;
            if (::UI_game* hud = UI_game.get()) hud->showEndButton();
        } else {
            waveTimerCD = 0.0f;
            isWaveCD = true;
            alarmTimerPending = false;
        }
    }
    updateWave();
}

// Adds one frame's time on each call, so it has to run once per frame while isWaveCD is set.
void LevelManager::updateWaveCD() {
    waveTimerCD += vk::Time::deltaTime();
    const float target = isArcade ? GAMERULES::waveCDtarget : GAMERULES::waveLevelCDtarget;
    // Rounding up shows the seconds still to go: with a target of 5 and 1.2 elapsed, the remaining
    // 3.8 reads as 4.
    if (::UI_game* hud = UI_game.get())
        hud->showFeedback("Next wave: " + std::to_string(static_cast<int>(std::ceil(target - waveTimerCD))), 2.5f);
    if (waveTimerCD >= target) {
        // The flag drops before the new wave starts, because incrementWaveKills() ends no wave
        // while it is set.
        isWaveCD = false;
        initNextWave();
    }
}

// Swaps the loaded wave table for the current level's and hands it to the wave manager. The old
// table goes first, so missing level data leaves none loaded. Either failure is logged and skips
// setupLevel().
void LevelManager::loadWaveCollection() {
    if (vk::GameObject* old = loadedWaveCollection.get()) vk::destroy(*old);
    loadedWaveCollection = {};
    if (!waveManager.get()) waveManager = gameObject().scene().findObjectOfType<WaveManager>();
    if (!waveManager.get()) {
        // A wave level built without one still plays its waves.
        vk::GameObject& holder = gameObject().scene().createObject("WaveManager", &transform());
        waveManager = holder.addComponent<WaveManager>();
    }
    const LevelData* data = GameManager::currentLevelData.get();
    if (!data) {
        vk::log::error("LevelManager: no level data, so no wave table to load");
        return;
    }
    const std::string path = LEVELS::getWaveCollectionPath(*data);
    // The instance hangs under the controller, and its root object is what loadedWaveCollection
    // keeps, so the next load can destroy the whole of it.
    loadedWaveCollection = vk::Resources::instantiate(path, vk::Vec3(0.0f), vk::math::kIdentity, &transform());
    vk::GameObject* table = loadedWaveCollection.get();
    WaveCollection* collection = table ? table->getComponentInChildren<WaveCollection>(true) : nullptr;
    if (!collection) {
        vk::log::error("LevelManager: no wave table at {}", path);
        return;
    }
    waveManager->setupLevel(*collection);
}

// Builds one unit from its group's settings and returns the chosen position, even when building
// fails. Health, speed and skin are set before init(), scaling and weapon tuning after it. The
// group itself can change, since a skin category rewrites e.humanSkin.
vk::Vec3 LevelManager::spawnWaveEnemy(WaveEnemy& e, bool /*firstWaveSpawn*/,
                                      const std::vector<vk::Vec3>* invalidPoints) {
    const bool isVehicle = e.enemyType == WaveManager::enemyTypes::VEHICLE;
    const float scaling = e.scalingMultiplier;
    WaveManager* waves = waveManager.get();
    WaveEnemies* wave = waves ? waves->currentWave.get() : nullptr;
    PlayerCharacter* player = playerCharacterClass.get();
    GravityObject* playerBody = player ? player->gravityObject.get() : nullptr;
    // The physics body's position is preferred to the transform's. Without a player the origin
    // stands in for both.
    const vk::Vec3 playerPos = playerBody && playerBody->physicsTransform.get()
                                   ? playerBody->physicsTransform->position()
                                   : (player ? player->transform().position() : vk::Vec3(0.0f));

    // 1. Where, and where the new unit looks.
    vk::Vec3 p(0.0f);
    vk::Vec3 aim = playerPos;
    std::vector<PlayerCharacter*> overlapping;
    if (arcadeSpawnPoints.empty()) {
        // Without markers the minimum distance is 10 once the arcade game has started and 6
        // before; tank and sniper modes replace either value.
        float minDist = arcadeGameStarted ? 10.0f : 6.0f;
        if (arcadeType == ArcadeTypes::TANK) minDist = 10.0f;
        if (arcadeType == ArcadeTypes::SNIPER) minDist = 4.25f;
        p = getSpawnPoint(minDist, arcadeGameStarted ? -1.0f : 9.0f, invalidPoints, false, scaling);
    } else {
        SpawnPoint* marker = nullptr;
        const int32_t markers = static_cast<int32_t>(arcadeSpawnPoints.size());
        // The controller's own spawnPointCounter walks the level's markers or the wave's points,
        // wrapping to 0 at the end. It is separate from the WaveEnemies counter of the same name,
        // which getEnemy() advances and the divideSpawns branch relies on.
        if (!wave || wave->spawnPoints.empty()) {
            if (spawnPointCounter >= markers) spawnPointCounter = 0;
            // The counter runs from 0 but this lookup is asked from 1, so with 4 markers it gets 1
            // to 4.
            marker = getSpawnPoint(spawnPointCounter + 1);
        } else if (wave->divideSpawns) {
            marker = wave->getSpawnPoint();
        } else {
            if (spawnPointCounter >= static_cast<int32_t>(wave->spawnPoints.size())) spawnPointCounter = 0;
            marker = wave->spawnPoints[static_cast<size_t>(spawnPointCounter)].get();
        }
        if (marker) {
            p = marker->transform().position();
            if (marker->lookAtPlayer) {
                aim = playerPos;
            } else if (vk::Transform* look = marker->lookTargetPosition.get()) {
                // The aim is a point, like playerPos, not a direction: it lies one unit from p
                // towards the look target.
                aim = p + vk::math::normalizeSafe(look->position() - p);
            } else {
                aim = p + marker->transform().forward();
            }
        }
        // Units spawned on top of each other must be able to part.
        vk::QueryFilter hitboxes;
        hitboxes.layerMask = vk::layers::kBodyHitboxesMask;
        // Gathered before the unit is built, so the list holds characters that were there first.
        // The radius follows scaling: at 2 a human searches 0.8 and a vehicle 2.0.
        for (vk::Collider* c : vk::Physics::overlapSphere(p, (isVehicle ? 1.0f : 0.4f) * scaling, hitboxes))
            if (PlayerCharacter* other = c->getComponentInParent<PlayerCharacter>()) overlapping.push_back(other);
        spawnPointCounter += 1;
    }

    // 2.
    const float s = getArcadeLevelRatio() * 50.0f * e.scoreMultiplier;

    // 3. The unit.
    GameArea* area = gameArea.get();
    vk::Transform* holder = area ? area->enemyObjects.get() : nullptr;
    PlayerCharacter* pc = nullptr;
    float baseSpeed = 0.65f;
    if (isVehicle) {
        pc = Vehicle::makeWaveVehicle(GameManager::getVehiclePath(e.vehicleType), p, holder);
        baseSpeed = e.vehicleType == WaveManager::vehicleTypes::JEEP  ? 1.0f
                    : e.vehicleType == WaveManager::vehicleTypes::APC ? 0.9f
                                                                      : 0.75f;
    } else {
        vk::Ref<vk::GameObject> made =
            vk::Resources::instantiate("prefabs/Characters/Humans/HUMAN", p, vk::math::kIdentity, holder);
        pc = made.get() ? made->getComponentInChildren<PlayerCharacter>(true) : nullptr;
        if (pc) {
            // The skin is drawn again for each unit, so units of one group can differ. UNSET keeps
            // the skin the group already has.
            if (e.humanSkinCategory != HumanProperties::HumanSkinCategories::UNSET)
                e.humanSkin = HumanProperties::getRandomSkin(e.humanSkinCategory);
            pc->enemySkin = e.humanSkin;
            pc->humanWeapon = e.weapon;
            pc->hasArmor = e.hasArmor;
        }
    }
    if (!pc) {
        // Nothing came of the unit; counting it as done keeps the wave from
        // waiting for a kill that can never come.
        vk::log::error("LevelManager: a wave unit could not be built");
        incrementWaveKills();
        return p;
    }

    // 4.
    pc->isPlayer = false;
    pc->hitpointsMax = e.hp;
    // An APC with a speed multiplier of 1.2 moves at 0.9 * 1.2 = 1.08.
    pc->movementSpeed = baseSpeed * e.speedMultiplier;
    if (GravityObject* body = pc->gravityObject.get()) body->setup();
    pc->knockbackMultiplier = e.knockbackMultiplier;
    pc->secondaryAttackType = e.secondaryAttack;
    pc->secondaryAttackEnemyEffect = e.secondaryAttackEffect;
    pc->secondaryAttackEnemyRate = e.secondaryAttackRate;
    pc->materialMilitary = pc->materialVehicle = e.materialColor;
    // Units of a boss wave and enlarged units cannot be run over; a scaling of exactly 1 does not
    // count as enlarged.
    if ((wave && wave->isBoss) || scaling > 1.0f) pc->canBeRunOver = false;
    pc->init();
    pc->setCustomScaling(scaling);
    for (PlayerCharacter* other : overlapping)
        if (other != pc) other->addPlayerToIgnore(*pc);

    // 5. The weapon's tuning. A burst value of -1 leaves the weapon's own bursts.
    if (Weapon* w = pc->weapon.get()) {
        // Range, bullet lifetime and attack rate scale the weapon's own values, while the damage
        // and bullet speed modifiers are overwritten. Range and lifetime share one multiplier, so
        // bullets last longer as the unit sees farther.
        w->weaponVisionRange *= e.attackRangeMultiplier;
        w->bulletLifeTime *= e.attackRangeMultiplier;
        w->weaponAttackRate *= e.attackRateMultiplier;
        w->weaponDamageModifier = e.attackDamageMultiplier;
        if (e.weaponBurstBullets != -1) w->burstBulletTarget = e.weaponBurstBullets;
        if (e.weaponBurstTimer != -1.0f) w->burstTimerTarget = e.weaponBurstTimer;
        w->bulletSpeedMultiplier = e.bulletSpeedMultiplier;
        // BULLET_SMALL in the group means no override, so the weapon keeps whatever bullet type it
        // has.
        if (e.bulletType != PlayerCharacter::BulletTypes::BULLET_SMALL) w->bulletType = e.bulletType;
    }

    // 6. Sniper arcade units hold their place; everyone else hunts at once.
    if (!(isArcade && arcadeType == ArcadeTypes::SNIPER)) {
        pc->setAiRotation(aim);
        pc->followPlayer(false, true, false);
    }

    // 7.
    auto* vars = pc->gameObject().addComponent<ArcadeVariables>();
    // A level ratio of 2 and a score multiplier of 1.5 give 2 * 50 * 1.5 = 150.
    vars->scoreReward = s;
    // In the default rounding mode halves go to the even number: 2.5 coins become 2 and 3.5 become
    // 4.
    vars->coinReward = static_cast<int32_t>(std::nearbyint(e.numCoins));
    vars->enemyDifficulty = e.difficulty;
    pc->arcadeVariables = vars;

    // 8, 9.
    prepareSpawnedEnemy(*pc);
    // Vehicles below scaling 2 get a doubled effect, so 1.5 gives 3.0; from 2 up, and for humans,
    // the effect matches the scaling.
    showEffectExplosion(ExplosionEffect::ExplosionTypes::ENEMY_SPAWN, p, true,
                        isVehicle && scaling < 2.0f ? scaling * 2.0f : scaling, true);
    numEnemiesSpawned += 1;
    return p;
}
