// Enemy spawning: where a new enemy may stand (a free point on the spawn
// planet, away from the player), the enemies of timed-spawn play with their
// tiers, and the difficulty step that shortens the spawn interval.
#include <array>
#include <cmath>
#include <span>
#include <string>

#include <glm/geometric.hpp>

#include "audio/AudioManager.h"
#include "characters/PlayerCharacter.h"
#include "combat/HumanProperties.h"
#include "combat/Weapon.h"
#include "game/GAMERULES.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "level/ArcadeVariables.h"
#include "level/CollisionRules.h"
#include "level/GameArea.h"
#include "level/LevelManager.h"
#include "level/SpawnPoint.h"
#include "planets/GravityObject.h"
#include "planets/Magnet.h"
#include "platform/core/gameobject.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics.h"
#include "platform/random.h"
#include "platform/render/light.h"
#include "ui/DifficultyPanel.h"
#include "ui/UI_game.h"
#include "visuals/ExplosionLight.h"

namespace {

using HW = PlayerCharacter::HumanWeapons;
using Skin = HumanProperties::HumanSkins;

constexpr int kVisionLayer = vk::layers::kVision;

// Before the arcade has started a draw may not reach the rarer tiers.
int tierCapped(std::span<const int> thresholds, bool started, int cap) {
    // Tiers count from 1, so two thresholds give tiers 1 to 3. With a cap of 2, a draw of 3 before
    // the start becomes 2.
    const int tier = GAMERULES::getTierNumber(thresholds);
    return started ? tier : std::min(tier, cap);
}

// What one timed spawn is: everything the tables choose before the object is made.
struct TimedSpawn {
    // The first five fields are filled by position in chooseVehicle, as in {true, 5, 4.0f, 15.0f,
    // 1.0f}: vehicle, number, hitpoints, reward, speed. Moving one of them would swap values
    // without a compile error.
    bool vehicle = false;
    int vehicleNumber = 1;
    float hitpoints = 1.0f;
    float reward = 1.0f;  // the factor c of the score
    // Also the speed of soldiers in tank play, whose branch sets none.
    float speed = 0.65f;
    Skin skin = Skin::BOMB_BLACK;
    HW weapon = HW::MELEE_1;
    bool armor = false;
    const char* message = nullptr;
    bool alert = false;
    bool sniperSpotted = false;
};

// The brace assignments replace the whole struct and so reset message and alert; both must be set
// after them.
void chooseVehicle(LevelManager::ArcadeTypes type, bool started, float playerSpeed, TimedSpawn& s) {
    using A = LevelManager::ArcadeTypes;
    s.vehicle = true;
    if (type == A::TANK) {
        static constexpr std::array<int, 3> kTiers{500, 1500, 4000};
        // The cap of 1 leaves just the two smallest vehicles until the arcade has started.
        switch (tierCapped(kTiers, started, 1)) {
            case 4: s = {true, 5, 4.0f, 15.0f, 1.0f}; s.message = "SUPER TANK DETECTED!"; s.alert = true; break;
            case 3: s = {true, 4, 4.0f, 10.0f, 0.85f}; s.message = "BIG TANK DETECTED!"; break;
            case 2: s = {true, 3, 3.0f, 7.0f, 0.85f}; break;
            default:
                // The smallest tier is split about evenly between two models; the second has more
                // hitpoints and a higher reward.
                if (vk::Random::range(0, 1000) < 500)
                    s = {true, 1, 2.0f, 3.0f, 1.0f};
                else
                    s = {true, 2, 3.0f, 4.5f, 1.0f};
                break;
        }
    } else if (type == A::RIFLE) {
        // Speed follows the player's, so these vehicles stay faster however quick the player has
        // become: a player at 1.0 meets them at 1.3, before the auto-aim reduction in spawnEnemy.
        if (vk::Random::range(0, 1000) < 333)
            s = {true, 2, 1.5f, 15.0f, playerSpeed + 0.3f};
        else
            s = {true, 1, 1.0f, 10.0f, playerSpeed + 0.3f};
        s.message = "VEHICLE DETECTED!";
        s.alert = true;
    } else {
        s = {true, 1, 1.0f, 1.0f, 0.65f};
    }
}

// Changes single fields and leaves the rest at the defaults of TimedSpawn, so it expects a fresh
// one.
void chooseSoldier(LevelManager::ArcadeTypes type, bool started, float playerSpeed, TimedSpawn& s) {
    using A = LevelManager::ArcadeTypes;
    s.vehicle = false;
    if (type == A::TANK) {
        static constexpr std::array<int, 2> kTiers{1000, 3250};
        // The cap of 2 keeps the RPG soldier out until the arcade has started.
        switch (tierCapped(kTiers, started, 2)) {
            case 3: s.skin = HumanProperties::getSpecialSkin(); s.weapon = HW::RPG; s.reward = 4.0f; break;
            case 2: s.skin = HumanProperties::getSoldierSkin(); s.weapon = HW::ASSAULT_RIFLE; s.reward = 2.0f; break;
            default: s.skin = HumanProperties::getSoldierSkin(); s.weapon = HW::PISTOL; s.reward = 1.0f; break;
        }
    } else if (type == A::RIFLE) {
        static constexpr std::array<int, 2> kKinds{150, 3000};
        static constexpr std::array<int, 2> kWeapons{1500, 4200};
        s.speed = playerSpeed + 0.05f;
        // Kind and weapon are two separate draws, and v adds up what both are worth.
        const int kind = tierCapped(kKinds, started, 2);
        float v = 1.0f;
        if (kind == 3) {
            s.skin = HumanProperties::getCommandoSkin();
            s.hitpoints = 5.0f;
            v = 5.0f;
            // A commando chasing a player of speed 1.0 runs at 1.05 times 1.175, about 1.23.
            s.speed *= 1.175f;
            s.message = "COMMANDO DETECTED!";
            s.alert = true;
        } else if (kind == 2) {
            s.skin = HumanProperties::getGasSkin();
            s.hitpoints = 2.0f;
            v = 1.5f;
        } else {
            s.skin = HumanProperties::getSoldierSkin();
        }
        const int w = tierCapped(kWeapons, started, 2);
        // The second kind fights hand to hand whatever weapon was drawn, and so gains nothing for
        // the weapon.
        if (kind == 2 || w == 1) {
            s.weapon = HW::MELEE_1;
        } else if (w == 3) {
            s.weapon = HW::ASSAULT_RIFLE;
            v += 2.0f;
            // The assault rifle comes with the special skin, but a commando keeps his own so that
            // he can be told apart.
            if (kind != 3) s.skin = HumanProperties::getSpecialSkin();
        } else {
            s.weapon = HW::PISTOL;
            v += 1.0f;
        }
        if (vk::Random::range(0, 6) == 0) {
            s.armor = true;
            v += 1.0f;
        }
        // A commando with assault rifle and armour is worth 5 + 2 + 1 = 8, a plain soldier with a
        // pistol 1 + 1 = 2.
        s.reward = v;
    } else if (type == A::SNIPER) {
        static constexpr std::array<int, 2> kTiers{600, 5100};
        s.speed = playerSpeed + 0.05f;
        float v = 1.0f;
        switch (tierCapped(kTiers, started, 2)) {
            case 3:
                s.skin = HumanProperties::getSpecialSkin();
                s.weapon = HW::SNIPER;
                v = 5.0f;
                s.message = "SNIPER DETECTED!";
                s.alert = true;
                // Makes spawnEnemy mark the sniper tutorial as completed, once the enemy really
                // exists.
                s.sniperSpotted = true;
                break;
            case 2:
                s.skin = HumanProperties::getGasSkin();
                s.weapon = HW::MELEE_1;
                // Without a gun he has to reach the player, and gets 1.05 times 1.4 = 1.47 against
                // a player of speed 1.0.
                s.speed *= 1.4f;
                break;
            default: s.skin = HumanProperties::getSoldierSkin(); s.weapon = HW::ASSAULT_RIFLE; break;
        }
        // Armour doubles the reward here where rifle play adds 1, so an armoured sniper is worth
        // 10 instead of 5.
        if (vk::Random::range(0, 4) == 0) {
            s.armor = true;
            v *= 2.0f;
        }
        s.reward = v;
    }
}

}  // namespace

// The vision layer while vision runs, and below the high setting a weapon
// marked for it keeps its light but not the light's shadows: each spawned
// enemy's gun flash would otherwise cost a shadow map.
void LevelManager::prepareSpawnedEnemy(PlayerCharacter& pc) {
    if (visionActive) pc.initGraphicsLayer(kVisionLayer, true);
    const PlayerData* data = GameManager::playerData.get();
    // Without a player record the setting counts as below high, and the shadows are switched off.
    if (data && data->qualitySettings == GameManager::QualitySettings::HIGH) return;
    Weapon* w = pc.weapon.get();
    if (!w || !w->highQualityLight) return;
    for (const vk::Ref<ExplosionLight>& l : w->weaponLights)
        if (ExplosionLight* el = l.get())
            if (vk::Light* light = el->lightComponent.get()) light->shadows = vk::LightShadows::None;
}

void LevelManager::updateTimedSpawns() {
    const float dt = vk::Time::deltaTime();
    spawnDifficultyTimer += dt;
    // Comes before the spawn timer is advanced, because the step sets both timers to zero and a
    // new interval: the progress shown below then starts from empty, and no enemy falls due by the
    // old interval.
    if (spawnDifficultyTimer >= spawnDifficultyTimerTarget) nextSpawnDifficulty();
    // The test for a positive target guards the division below.
    if (::UI_game* hud = UI_game.get())
        if (DifficultyPanel* panel = hud->difficultyPanel.get(); panel && spawnDifficultyTimerTarget > 0.0f)
            panel->updateProgress(spawnDifficultyTimer / spawnDifficultyTimerTarget);
    spawnTimer += dt;
    if (spawnTimer >= spawnTimerTarget) {
        // Goes to zero and not down by the target, so a long frame makes one enemy and the surplus
        // is lost: at 2.3 of 2.0 seconds, the 0.3 is dropped.
        spawnTimer = 0.0f;
        spawnEnemy(nullptr);
    }
}

// Restarting the timer gives the player a full interval before the next timed enemy.
void LevelManager::spawnNextEnemy() {
    spawnTimer = 0.0f;
    spawnEnemy(nullptr);
}

void LevelManager::spawnArcadeUnits() {
    std::vector<vk::Vec3> taken;
    // Each point is added after its spawn, so every enemy keeps clear of those before it. A spawn
    // that made no character returns its point too, and that place then stays empty.
    for (int i = 0; i < 15; ++i) taken.push_back(spawnEnemy(&taken));
}

void LevelManager::nextSpawnDifficulty() {
    // Raised first, since the message and updateSpawnDifficulty both read the new level.
    currentDifficultySpawn += 1;
    if (::UI_game* hud = UI_game.get()) hud->showFeedback("LEVEL: " + std::to_string(currentDifficultySpawn), 1.5f);
    spawnCrates(GAMERULES::numCratesLevelSpawn);
    updateSpawnDifficulty();
}

// Can also be called on its own to apply the current level, as it does not change the number. The
// length of the difficulty step itself is not set here.
void LevelManager::updateSpawnDifficulty() {
    spawnTimer = 0.0f;
    spawnDifficultyTimer = 0.0f;
    spawnTimerTarget = GAMERULES::getSpawnTimer(currentDifficultySpawn, arcadeType);
    if (::UI_game* hud = UI_game.get())
        if (DifficultyPanel* panel = hud->difficultyPanel.get()) panel->init(currentDifficultySpawn);
}

vk::Vec3 LevelManager::spawnEnemy(const std::vector<vk::Vec3>* invalidPoints) {
    // While the arcade runs, enemies appear at least 7.5 units from the player; before that, 4.0
    // is enough. The -1 means no upper limit.
    const vk::Vec3 p = getSpawnPoint(arcadeGameStarted ? 7.5f : 4.0f, -1.0f, invalidPoints, false, 1.0f);
    PlayerCharacter* player = playerCharacterClass.get();
    const float playerSpeed = player ? player->movementSpeed : 1.0f;

    using A = ArcadeTypes;
    // Chances in a thousand: 30 percent in tank play, 4 percent in rifle play, none in sniper
    // play.
    const int vehicleChance = arcadeType == A::TANK ? 300 : arcadeType == A::RIFLE ? 40 : 0;
    bool vehicle = vk::Random::range(0, 1000) < vehicleChance;
    if (arcadeType == A::RIFLE && !arcadeGameStarted) vehicle = false;

    TimedSpawn s;
    if (vehicle)
        chooseVehicle(arcadeType, arcadeGameStarted, playerSpeed, s);
    else
        chooseSoldier(arcadeType, arcadeGameStarted, playerSpeed, s);

    GameArea* area = gameArea.get();
    // Without a game area the parent is null and the enemy is made outside the enemies' holder.
    vk::Transform* holder = area ? area->enemyObjects.get() : nullptr;
    const std::string path = s.vehicle ? "prefabs/Characters/Vehicles/VEHICLE_" + std::to_string(s.vehicleNumber)
                                       : std::string("prefabs/Characters/Humans/HUMAN");
    vk::Ref<vk::GameObject> made = vk::Resources::instantiate(path, p, vk::math::kIdentity, holder);
    vk::GameObject* go = made.get();
    PlayerCharacter* pc = go ? go->getComponentInChildren<PlayerCharacter>(true) : nullptr;
    if (!pc) {
        // The vehicles are still models without a character: nothing to hunt with.
        vk::log::debug("LevelManager: {} makes no character yet, no enemy spawned", path);
        if (go) vk::destroy(*go);
        return p;
    }
    // The choices are written before setup and init run below, so both can already find them.
    if (!s.vehicle) {
        pc->enemySkin = s.skin;
        pc->humanWeapon = s.weapon;
        pc->hasArmor = s.armor;
    }
    pc->isPlayer = false;
    pc->hitpointsMax = s.hitpoints;
    // Auto-aim slows every timed enemy to 85 percent: a speed of 1.05 becomes 0.8925.
    pc->movementSpeed = s.speed * (GameManager::isAutoAim ? 0.85f : 1.0f);
    if (GravityObject* body = pc->gravityObject.get()) body->setup();
    pc->init();
    pc->followPlayer(false, true, false);

    auto* vars = pc->gameObject().addComponent<ArcadeVariables>();
    // A factor of 2 gives 100 points times the mode's ratio, before the multipliers that
    // increaseScore applies at the kill.
    vars->scoreReward = getArcadeLevelRatio() * 50.0f * s.reward;
    // increaseScore finds the reward through this reference; without it the kill would be worth
    // nothing.
    pc->arcadeVariables = vars;

    prepareSpawnedEnemy(*pc);

    if (s.sniperSpotted && GameManager::playerData) {
        GameManager::playerData->TutorialsData.sniperTutorial2Completed = true;
        GameManager::Save();
    }
    if (s.message)
        if (::UI_game* hud = UI_game.get()) hud->showFeedback(s.message, 1.0f);
    if (s.alert)
        if (AudioManager* audio = AudioManager::instance.get()) audio->playSound(AudioManager::SoundFiles::ALERT, 1.0f, 0);
    // Reached after a character was made, so failed attempts do not count as spawned.
    numEnemiesSpawned += 1;
    return p;
}

// Draws random points until one passes every test. The parameter scaling is both the free radius
// around the point and the least distance to each of invalidPoints.
vk::Vec3 LevelManager::getSpawnPoint(float minDist, float maxDist, const std::vector<vk::Vec3>* invalidPoints,
                                     bool ignoreObstacles, float scaling) {
    // The first magnet of the level is the planet enemies spawn on.
    Magnet* planet = magnetsOnLevel.empty() ? nullptr : magnetsOnLevel.front().get();
    if (!planet) {
        vk::log::error("ERROR POS SPAWN");
        return vk::Vec3(0.0f);
    }
    const PlayerCharacter* pc = playerCharacterClass.get();
    const GravityObject* body = pc ? pc->gravityObject.get() : nullptr;
    const vk::Transform* ball = body ? body->physicsTransform.get() : nullptr;

    vk::Vec3 p(0.0f);
    // The limit keeps a crowded planet, or a distance that cannot be met, from hanging the game.
    for (int attempt = 0; attempt < 2000; ++attempt) {
        p = getRandomPlanetSpawn(*planet);
        // Every test must pass, so the cheap ones go first: the physics
        // queries only run for a point at the right distance.
        if (ball) {
            // A straight line, not the way along the ground. On a planet of radius 5 the points
            // lie 6 from the centre, so with the player 5.5 from it no point is further than 11.5,
            // and a larger minDist would fail every attempt.
            const float d = glm::distance(p, ball->position());
            if (d < minDist) continue;
            if (maxDist != -1.0f && d > maxDist) continue;
        }
        // A flag is needed because a continue inside the inner loop would move on to the next q
        // and not to a new point.
        bool nearInvalid = false;
        if (invalidPoints)
            for (const vk::Vec3& q : *invalidPoints)
                if (glm::distance(p, q) < scaling) nearInvalid = true;
        if (nearInvalid) continue;
        if (detectSpawnCollisions(p, ignoreObstacles, scaling)) continue;
        return p;
    }
    vk::log::error("ERROR POS SPAWN");
    // The last point drawn, although it failed a test, so the caller still gets a place on the
    // planet.
    return p;
}

// An unknown ID falls back to the first entry, which may itself be dead, so the result can be null
// even when the list is not empty.
SpawnPoint* LevelManager::getSpawnPoint(int32_t id) const {
    for (const vk::Ref<SpawnPoint>& sp : arcadeSpawnPoints)
        if (SpawnPoint* point = sp.get(); point && point->ID == id) return point;
    vk::log::error("ERROR SPAWN PT");
    return arcadeSpawnPoints.empty() ? nullptr : arcadeSpawnPoints.front().get();
}

bool LevelManager::detectSpawnCollisions(const vk::Vec3& pt, bool ignoreObstacles, float scaling) {
    vk::QueryFilter bodies;
    bodies.layerMask = vk::layers::kBodyHitboxesMask;
    // Bodies block a point even when obstacles are ignored.
    if (vk::Physics::checkSphere(pt, scaling, bodies)) return true;
    if (ignoreObstacles) return false;
    vk::QueryFilter obstacles;
    obstacles.layerMask = vk::layers::mask(vk::layers::kObstacles);
    return vk::Physics::checkSphere(pt, scaling, obstacles);
}

vk::Vec3 LevelManager::getRandomPlanetSpawn(Magnet& planet) {
    const vk::Collider* c = planet.gameObject().getComponent<vk::Collider>();
    // The planet's collider may sit on a child object instead of the planet's own.
    if (!c) c = planet.gameObject().getComponentInChildren<vk::Collider>();
    // One unit is added to this below, so enemies start just above the ground: a half height of 5
    // puts them 6 from the centre.
    const float h = c ? collisionRules::halfHeight(*c) : defaultPlanetRadius;
    // Uniform over the sphere; a zero draw from inside the ball cannot happen here.
    return planet.transform().position() + vk::Random::onUnitSphere() * (h + 1.0f);
}

// Scales the reward per mode; a mode without a ratio leaves it unchanged.
float LevelManager::getArcadeLevelRatio() const {
    switch (arcadeType) {
        case ArcadeTypes::TANK: return GAMERULES::tankRatio;
        case ArcadeTypes::SNIPER: return GAMERULES::sniperRatio;
        case ArcadeTypes::RIFLE: return GAMERULES::rifleRatio;
    }
    return 1.0f;
}
