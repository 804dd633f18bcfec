// The level controller's pick-ups: items dropped by broken obstacles and
// killed characters, loose coins, the crates the player calls in, the
// barrels and mines an arcade restart puts back, and the secrets of campaign
// levels.
#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "audio/AudioManager.h"
#include "combat/Coin.h"
#include "combat/Item.h"
#include "combat/Mine.h"
#include "combat/ObstacleHitbox.h"
#include "game/GAMERULES.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "level/GameArea.h"
#include "level/ItemSpawner.h"
#include "level/LevelManager.h"
#include "planets/AlignWithSurface.h"
#include "platform/core/gameobject.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/random.h"
#include "ui/UI_game.h"

namespace {

constexpr const char* kItemPrefab = "prefabs/Items/Item";
constexpr const char* kCoinPrefab = "prefabs/Items/Coin";
constexpr const char* kCratePrefab = "prefabs/Items/Crate";
constexpr const char* kBarrelPrefab = "prefabs/Hazards/Barrel";
constexpr const char* kMinePrefab = "prefabs/Hazards/Mine";
// The layer of the vision view, where items go while vision lasts.
constexpr int kVisionLayer = 13;
// Coins of one drop stand in rings this far apart, eight to a ring.
constexpr float kCoinRingStep = 0.35f;
constexpr float kSecretsNoticeSeconds = 2.5f;
constexpr float kCratesNoticeSeconds = 3.0f;

vk::Transform* holder(const vk::Ref<GameArea>& area, vk::Ref<vk::Transform> GameArea::*which) {
    GameArea* a = area.get();
    return a ? (a->*which).get() : nullptr;
}

vk::Transform* gameAreaTransform(const vk::Ref<GameArea>& area) {
    GameArea* a = area.get();
    return a ? &a->transform() : nullptr;
}

// A random direction; a draw at the very centre of the sphere has none, so
// it falls back to a point on its surface.
vk::Vec3 randomDirection() {
    vk::Vec3 p = vk::Random::insideUnitSphere();
    float len = glm::length(p);
    return len > 1e-6f ? p / len : vk::Random::onUnitSphere();
}

// Turning comes after aligning and goes about the object's own up axis, so it changes which way
// the object faces but not how it stands on the ground. An object without AlignWithSurface is only
// turned.
void standOnPlanet(vk::GameObject& obj, bool turnRandomly) {
    if (AlignWithSurface* align = obj.getComponent<AlignWithSurface>()) {
        align->setup();
        align->init();
    }
    if (turnRandomly) {
        vk::Transform& t = obj.transform();
        t.rotate(vk::math::kUp, static_cast<float>(vk::Random::range(0, 360)), vk::Space::Self);
    }
}

bool weaponHasModel(PlayerCharacter::HumanWeapons w) {
    return w != PlayerCharacter::HumanWeapons::NO_WEAPON && w != PlayerCharacter::HumanWeapons::MELEE_1;
}

}  // namespace

// Gives a coin's value and scaling for a tier. Tier 1 and any number without a case of its own
// fall to the default, value 1 at scale 1, so an unexpected number still yields a plain coin.
CoinTier coinTier(int tier) {
    switch (tier) {
        case 4: return {10, 5.0f};
        case 3: return {4, 3.0f};
        case 2: return {2, 2.0f};
        default: return {1, 1.0f};
    }
}

// The nearest and farthest distance for placing a crate, handed on to getSpawnPoint. Tank play
// gets a wider band, 2.7 to 8, against 1.5 to 6 for the other types.
CrateDistances crateDistances(LevelManager::ArcadeTypes arcadeType) {
    if (arcadeType == LevelManager::ArcadeTypes::TANK) return {2.7f, 8.0f};
    return {1.5f, 6.0f};
}

void LevelManager::spawnItem(ItemEnums::ItemType itemType, PlayerCharacter::HumanWeapons weaponType,
                             ItemEnums::ArcadePowerType powerType, const vk::Vec3& position, bool isSecret) {
    using T = ItemEnums::ItemType;
    // NONE leaves before the secret count at the end, while the other types reach it, even a
    // weapon with no model or an item whose prefab could not be made. A secret counts by being
    // found, not by what drops.
    if (itemType == T::NONE) return;
    if (itemType == T::COIN) {
        const WaveManager* waves = waveManager.get();
        // The number of coins follows the wave difficulty: 0, a negative value or no wave manager
        // gives one coin, while difficulty 3 runs a from 0 to 3 and drops four.
        const int32_t d = waves ? std::max(0, waves->difficulty) : 0;
        if (d == 0) {
            spawnCoin(position, true);
        } else {
            for (int32_t a = 0; a <= d; ++a) {
                // Coin 0 gets ring 0 and lies on the spot itself. Coins 1 to 8 round up to 1 and
                // land 0.35 away, coins 9 to 16 round up to 2 and land 0.7 away, each in a random
                // direction.
                const float ring = std::ceil(static_cast<float>(a) / 8.0f) * kCoinRingStep;
                spawnCoin(position + randomDirection() * ring, true);
            }
        }
    } else if (itemType == T::WEAPON && !weaponHasModel(weaponType)) {
        // A knife or an empty hand has no pick-up model; nothing to drop.
        vk::log::debug("LevelManager: no item for weapon {}", enumName(weaponType));
    } else if (vk::GameObject* obj = vk::Resources::instantiate(kItemPrefab).get()) {
        Item* item = obj->getComponent<Item>();
        if (item) {
            item->itemType = itemType;
            item->humanWeaponType = weaponType;
            item->powerType = powerType;
            item->setup();
        }
        obj->transform().setParent(holder(gameArea, &GameArea::itemObjects));
        obj->transform().setPosition(position);
        // An item dropped while vision lasts was not there when the view changed, so it has to be
        // put on the vision layer by itself.
        if (visionActive && item) item->initGraphicsLayer(kVisionLayer, true);
        standOnPlanet(*obj, false);
    }

    if (!isArcadeRules() && isSecret) {
        numSecretsFound += 1;
        if (::UI_game* hud = UI_game.get())
            hud->showFeedback("Secrets: " + std::to_string(numSecretsFound) + "/" + std::to_string(numSecrets),
                              kSecretsNoticeSeconds);
    }
}

void LevelManager::spawnCoin(const vk::Vec3& pt, bool instant) {
    vk::GameObject* obj = vk::Resources::instantiate(kCoinPrefab).get();
    if (!obj) return;
    obj->transform().setParent(gameAreaTransform(gameArea));
    obj->transform().setPosition(pt);
    const CoinTier tier = coinTier(GAMERULES::getTierNumber(kCoinTierChances));
    if (Coin* coin = obj->getComponent<Coin>()) coin->init(tier.value, tier.scaling, instant);
}

void LevelManager::spawnCrates(int32_t numCrates) {
    using T = ItemEnums::ItemType;
    // Each crate's point joins the list before the next crate is placed, so getSpawnPoint is told
    // which spots are taken. A draw of no power makes a coin crate rather than an empty one.
    std::vector<vk::Vec3> positions;
    const CrateDistances range = crateDistances(arcadeType);
    for (int32_t i = 0; i < numCrates; ++i) {
        const ItemEnums::ArcadePowerType power = GAMERULES::getRandomPower(arcadeType);
        const T kind = power == ItemEnums::ArcadePowerType::NONE ? T::COIN : T::ARCADE_POWER;
        positions.push_back(spawnCrate(positions, kind, power, range.minDist, range.maxDist));
    }
}

vk::Vec3 LevelManager::spawnCrate(const std::vector<vk::Vec3>& positions, ItemEnums::ItemType itemType,
                                  ItemEnums::ArcadePowerType powerType, float minDist, float maxDist) {
    const vk::Vec3 p = getSpawnPoint(minDist, maxDist, &positions, false, 1.0f);
    vk::GameObject* obj =
        vk::Resources::instantiate(kCratePrefab, p, vk::math::kIdentity, holder(gameArea, &GameArea::levelObjects))
            .get();
    // The point is returned even when the crate could not be made, so the caller's list still gets
    // one entry for each crate asked for.
    if (!obj) return p;
    if (itemType != ItemEnums::ItemType::NONE) {
        // The drop goes on the crate's own object, where its hitbox looks.
        ObstacleHitbox* own = obj->getComponent<ObstacleHitbox>();
        vk::GameObject& on = own ? own->gameObject() : *obj;
        ItemSpawner* spawner = on.addComponent<ItemSpawner>();
        spawner->itemType = itemType;
        spawner->powerType = powerType;
        spawner->setup();
    }
    // Setup runs only now, with the spawner already attached, so the hitbox can find its drop. The
    // crate is then stood on the ground and destroyed within the same call.
    ObstacleHitbox* hitbox = obj->getComponent<ObstacleHitbox>();
    if (hitbox) hitbox->setup();
    standOnPlanet(*obj, true);
    showEffectExplosion(ExplosionEffect::ExplosionTypes::BOX, p, true, 1.0f, false);
    if (hitbox) hitbox->destroyObstacle(false);
    return p;
}

void LevelManager::crateSpawningReady() {
    if (AudioManager* audio = AudioManager::instance.get())
        audio->playSound(AudioManager::SoundFiles::SPAWN_COMPLETED, 1.0f, -1);
    cratesCalled += 1;
    spawnCrates(GAMERULES::numCratesManualSpawn);
    PlayerData* record = GameManager::playerData.get();
    // The notice is for the first crates a player calls in: the flag is set and saved before it
    // shows, so later calls with the same record skip it. Without a record there is no notice.
    if (record && !record->TutorialsData.spawnTutorialCompleted) {
        record->TutorialsData.spawnTutorialCompleted = true;
        GameManager::Save();
        if (::UI_game* hud = UI_game.get())
            hud->showFeedback(std::to_string(GAMERULES::numCratesManualSpawn) + " items spawned",
                              kCratesNoticeSeconds);
    }
}

// Notes where barrels and mines stand, by position alone, because spawnHazards destroys the
// objects themselves. It must run before the first spawnHazards, which would otherwise remove the
// hazards and have no places to put them back.
void LevelManager::setupHazardSpawns() {
    vk::Scene& scene = gameObject().scene();
    barrelSpawns.clear();
    mineSpawns.clear();
    for (ObstacleHitbox* h : scene.findObjectsOfType<ObstacleHitbox>(true))
        if (h->isExplodable) barrelSpawns.push_back(h->transform().position());
    for (Mine* m : scene.findObjectsOfType<Mine>(true)) mineSpawns.push_back(m->transform().position());
}

// Hazards still standing go first, so that a restart does not put a second barrel on top of an
// unused one. Obstacles that are not explodable stay. The position lists are only read, so the
// restart can be repeated.
void LevelManager::spawnHazards() {
    vk::Scene& scene = gameObject().scene();
    for (ObstacleHitbox* h : scene.findObjectsOfType<ObstacleHitbox>(true))
        if (h->isExplodable) vk::destroy(h->gameObject());
    for (Mine* m : scene.findObjectsOfType<Mine>(true)) vk::destroy(m->gameObject());
    for (const vk::Vec3& pt : barrelSpawns) spawnBarrel(pt);
    for (const vk::Vec3& pt : mineSpawns) spawnMine(pt);
}

void LevelManager::spawnBarrel(const vk::Vec3& pt) {
    vk::GameObject* obj =
        vk::Resources::instantiate(kBarrelPrefab, pt, vk::math::kIdentity, holder(gameArea, &GameArea::levelObjects))
            .get();
    if (!obj) return;
    // Treated like the barrels the level found at set-up: an obstacle to
    // bodies, slippery to slide along.
    for (vk::Collider* c : obj->getComponentsInChildren<vk::Collider>()) {
        if (c->isTrigger()) continue;
        c->setMaterial(slipperyMaterial);
        obstacleColliders.emplace_back(c);
    }
    if (ObstacleHitbox* hitbox = obj->getComponent<ObstacleHitbox>()) hitbox->setup();
    standOnPlanet(*obj, true);
}

void LevelManager::spawnMine(const vk::Vec3& pt) {
    vk::GameObject* obj =
        vk::Resources::instantiate(kMinePrefab, pt, vk::math::kIdentity, holder(gameArea, &GameArea::levelObjects))
            .get();
    if (obj) standOnPlanet(*obj, false);
}

// Counts the item spawners under the area as the level's secrets, leaving out those on characters,
// whose drops are not secrets. With five spawners, one on a character and one for a coin collected
// earlier, the count starts at 1 of 4.
void LevelManager::setupSecrets() {
    GameArea* area = gameArea.get();
    numSecretsFound = 0;
    numSecrets = 0;
    if (!area) return;
    const LevelProgress* progress = GameManager::currentLevelProgress.get();
    for (ItemSpawner* s : area->gameObject().getComponentsInChildren<ItemSpawner>(true)) {
        if (s->getComponent<PlayerCharacter>()) continue;
        numSecrets += 1;
        const bool collected = s->itemType == ItemEnums::ItemType::COIN && progress &&
                               std::find(progress->coinsCollected.begin(), progress->coinsCollected.end(),
                                         s->itemID) != progress->coinsCollected.end();
        if (collected) {
            numSecretsFound += 1;
            // Only the spawner component is destroyed, so its object stays in the level but no
            // longer yields the coin.
            vk::destroy(*s);
        }
    }
}
