/*
 * Wears obstacles down, breaks them and spreads explosions from one to the next. Damage, a ramming
 * vehicle, another obstacle's trigger and a timer that has run out all end in destroyObstacle,
 * where isDestroyed lets the break happen only once. An explodable obstacle then sweeps its
 * surroundings in explodeAround and gives its neighbours a timer by distance; their own update
 * counts it down, so a chain runs outwards over several frames. setup has to come first, as it
 * fills the manager, the collider and renderer lists and isDestructable.
 */
#include "combat/ObstacleHitbox.h"

#include <algorithm>
#include <vector>

#include <glm/geometric.hpp>

#include "audio/AudioManager.h"
#include "characters/CharacterBody.h"
#include "characters/PlayerCharacter.h"
#include "combat/CharacterHitbox.h"
#include "combat/Grenade.h"
#include "combat/GrenadeHitbox.h"
#include "combat/HumanWeaponHolder.h"
#include "combat/Mine.h"
#include "combat/Vehicle.h"
#include "combat/Weapon.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "level/ItemSpawner.h"
#include "level/LevelManager.h"
#include "planets/AstarSystem.h"
#include "planets/GravityHitbox.h"
#include "planets/GravityObject.h"
#include "platform/audio/audio_source.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics.h"
#include "platform/random.h"
#include "platform/render/renderer.h"
#include "ui/TargetCircle.h"
#include "visuals/ExplosionLight.h"

namespace {

// Hit and break sounds vary a little so that a row of crates does not ring alike.
void playVaried(vk::AudioSource& source) {
    source.pitch = vk::Random::range(0.9f, 1.1f);
    source.play();
}

using character_body::physicsPosition;

}  // namespace

void ObstacleHitbox::setup() {
    LevelManager* m = LevelManager::instance.get();
    if (!m) m = gameObject().scene().findObjectOfType<LevelManager>();
    manager = m;
    // A figure standing in as scenery shows no weapon.
    if (HumanWeaponHolder* holder = getComponentInChildren<HumanWeaponHolder>(true)) holder->hideAll();

    colliders.clear();
    // destroyObstacle refuses anything not destructable, so an obstacle that explodes, or holds an
    // item to spawn, has to be made so here.
    if (isExplodable) isDestructable = true;
    vk::Collider* own = getComponent<vk::Collider>();
    if (own) colliders.emplace_back(own);

    if (ItemSpawner* spawner = getComponent<ItemSpawner>()) {
        itemSpawner = spawner;
        isDestructable = true;
    }

    if (TargetCircle* circle = targetCircle.get()) {
        circle->gameObject().setActive(isMainObjective);
        if (isMainObjective) circle->setupColor(TargetCircle::CircleColors::RED);
    }

    // The search through the children also returns the object's own collider, which is already in
    // the list.
    for (vk::Collider* c : getComponentsInChildren<vk::Collider>(true))
        if (c != own) colliders.emplace_back(c);
    isDestroyed = false;
    if (isBuilding) explosionType = ExplosionEffect::ExplosionTypes::BUILDING;

    if (m) m->setupAudioSources(gameObject());

    if (isMainObjective)
        if (vk::GameObject* alarm = alarmGameObject.get()) alarm->setActive(willTriggerAlarm);

    // Renderers already listed are kept as they are; only an empty list is filled from the
    // children.
    if (renderers.empty())
        for (vk::Renderer* r : getComponentsInChildren<vk::Renderer>(true)) renderers.emplace_back(r);
}

void ObstacleHitbox::damageObstacle(float damage, bool isMelee) {
    // A breaking obstacle may still be hit while its sound plays: it is gone already.
    if (isDestroyed) return;
    if (isMelee && !damagedByMelee) return;
    // The last hit point goes with the break sound alone.
    if (hitpoints != 1.0f && !GameManager::soundMuted())
        if (vk::AudioSource* s = hitSound.get()) playVaried(*s);
    // With 3 hit points and hits of 1, the first two sound the hit and leave 2 and 1; the third
    // starts at exactly 1, skips the hit sound and reaches 0, which breaks the obstacle. One that
    // is not destructable also loses points, but destroyObstacle turns it away.
    hitpoints -= damage;
    if (hitpoints <= 0.0f) destroyObstacle(true);
}

void ObstacleHitbox::destroyObstacle(bool showExplosion) {
    if (isDestroyed || !isDestructable) return;
    destroyPending = false;
    if (vk::GameObject* text = extraText.get()) text->setActive(false);
    // Set before the blast below, so a neighbour's explosion or a late hit cannot break this
    // obstacle a second time.
    isDestroyed = true;

    for (const vk::Ref<vk::Renderer>& r : renderers)
        if (vk::Renderer* renderer = r.get()) renderer->setEnabled(false);
    for (const vk::Ref<vk::Collider>& c : colliders)
        if (vk::Collider* collider = c.get()) collider->setEnabled(false);
    if (vk::Collider* own = getComponent<vk::Collider>()) own->setEnabled(false);

    LevelManager* m = manager.get();
    if (m)
        if (AstarSystem* nav = m->aiSystem.get()) nav->refreshNodes(0.1f);

    const vk::Vec3 centre = transform().position();
    vk::Transform* point = explosionPoint.get();
    const vk::Vec3 effectAt = point ? point->position() : centre;

    // Big blasts draw enemies within a fixed reach. A main objective is left out, as it alerts
    // them below, by its own alarmRadius and only if it raises an alarm.
    if (m && !isMainObjective &&
        (explosionType == ExplosionEffect::ExplosionTypes::BIG || explosionType == ExplosionEffect::ExplosionTypes::HUGE))
        m->alertNearbyEnemies(centre, 2.5f, false, false, true, true);

    if (m && isMainObjective) {
        m->increaseMainObjective();
        if (willTriggerAlarm) {
            m->alertNearbyEnemies(centre, alarmRadius, true, true, false, true);
            if (AudioManager* audio = AudioManager::instance.get())
                audio->playSound(AudioManager::SoundFiles::ALARM, 1.0f, -1);
        }
    }

    if (isExplodable) {
        if (m) m->showEffectLight(ExplosionLight::LightTypes::LARGE, centre, true);
        explodeAround(centre);
    }

    if (m)
        if (ItemSpawner* spawner = itemSpawner.get())
            m->spawnItem(spawner->itemType, spawner->itemWeaponType, spawner->powerType, effectAt, true);

    vk::AudioSource* breakSound = destroySound.get();
    if (showExplosion && m)
        m->showEffectExplosion(explosionType, effectAt, true, transform().localScale().x, breakSound == nullptr);

    // With no sound to wait for, the object can go at once. Otherwise it stays 0.3 s, unseen and
    // with its colliders off, so that the break sound is heard.
    if (GameManager::soundMuted() || !breakSound) {
        vk::destroy(gameObject());
    } else {
        playVaried(*breakSound);
        vk::destroy(gameObject(), 0.3f);
    }
}

void ObstacleHitbox::explodeAround(const vk::Vec3& centre) {
    const float radius =
        explosionType == ExplosionEffect::ExplosionTypes::HUGE ? kBlastRadiusHuge : kBlastRadius;
    LevelManager* m = manager.get();
    std::vector<vk::Ref<Grenade>> grenades;
    for (vk::Collider* c : vk::Physics::overlapSphere(centre, radius)) {
        vk::GameObject& obj = c->gameObject();
        // A grenade's collider carries its hitbox; the grenade itself sits
        // on the collider's parent when the hitbox was never pointed at it.
        if (GrenadeHitbox* gh = obj.getComponent<GrenadeHitbox>()) {
            Grenade* g = gh->grenade.get();
            if (!g) g = obj.getComponentInParent<Grenade>();
            // A grenade with several colliders turns up more than once but is listed only once.
            if (g && !g->hasExploded &&
                std::none_of(grenades.begin(), grenades.end(), [g](const auto& r) { return r.get() == g; }))
                grenades.emplace_back(g);
            continue;
        }
        if (CharacterHitbox* hb = obj.getComponent<CharacterHitbox>()) {
            PlayerCharacter* pc = hb->playerCharacter.get();
            if (!pc) continue;
            const vk::Vec3 at = physicsPosition(*pc);
            // This obstacle never shelters anyone from its own blast, also
            // while its colliders are still on their way out of the world.
            if (m && m->obstacleBetweenPoints(at, centre, 0.2f, false, true, false, this, false)) continue;
            // The argument grows with distance: 0.1 for a character 2 units from the centre.
            pc->damagePlayerDelayed(glm::distance(at, centre) * 0.05f);
            continue;
        }
        // Tested before the obstacle case because a mine can carry an ObstacleHitbox too; this way
        // it goes off as a mine instead of just breaking.
        if (Mine* mine = obj.getComponentInParent<Mine>()) {
            mine->explodeMine();
            continue;
        }
        ObstacleHitbox* other = obj.getComponent<ObstacleHitbox>();
        // A neighbour 3 units away breaks after 0.6 s, so nearer obstacles go before farther ones.
        if (other && other != this && !other->destroyPending)
            other->delayedDestroy(glm::distance(other->transform().position(), centre) * 0.2f);
    }
    // Set off once the sweep is done: each blast sweeps the world in turn.
    for (const auto& r : grenades)
        if (Grenade* g = r.get()) g->explode();
}

void ObstacleHitbox::delayedDestroy(float time) {
    // The first request wins: a later blast, even a nearer one, does not shorten a running timer.
    // A time of 0 breaks the obstacle in its next update.
    if (destroyPending || isDestroyed) return;
    destroyPending = true;
    destroyTimer = 0.0f;
    destroyTimerTarget = time;
}

void ObstacleHitbox::beginAutoAimCD() {
    autoAimTargetCD = true;
    autoAimCDtimer = 0.0f;
}

void ObstacleHitbox::update() {
    const float dt = vk::Time::deltaTime();
    if (autoAimTargetCD) {
        autoAimCDtimer += dt;
        if (autoAimCDtimer > kAutoAimPause) autoAimTargetCD = false;
    }
    if (destroyPending) {
        destroyTimer += dt;
        if (destroyTimer >= destroyTimerTarget) {
            // Cleared before the call, so a request that destroyObstacle refuses is dropped and
            // not repeated on every frame.
            destroyPending = false;
            destroyObstacle(true);
        }
    }
}

// Only the player's own vehicle breaks an obstacle by driving into it, and only one that can run
// over humans. It breaks outright, whatever hit points are left.
void ObstacleHitbox::onCollisionEnter(const vk::Collision& collision) {
    if (isMainObjective || isExplodable || !collision.collider) return;
    GravityHitbox* gh = collision.collider->gameObject().getComponent<GravityHitbox>();
    GravityObject* body = gh ? gh->gravityObject.get() : nullptr;
    PlayerCharacter* driver = body ? body->playerCharacter.get() : nullptr;
    if (!driver || !driver->isPlayer || driver->characterType != PlayerCharacter::CharacterTypes::VEHICLE) return;
    Vehicle* v = driver->vehicle.get();
    if (v && v->canRunOverHumans) destroyObstacle(true);
}

void ObstacleHitbox::onTriggerEnter(vk::Collider& other) {
    ObstacleHitbox* hit = other.gameObject().getComponent<ObstacleHitbox>();
    if (!hit) hit = other.gameObject().getComponentInChildren<ObstacleHitbox>();
    // This obstacle breaks the one it touches, not itself. Unlike ramming by a vehicle, this also
    // sets off explodable obstacles; main objectives are spared in both cases.
    if (hit && hit != this && hit->isDestructable && !hit->isMainObjective) hit->destroyObstacle(true);
}
