// A grenade from the throw to the blast: activation, the fuse and settling
// clocks, the blast itself and the clean-up that takes it out of the level's
// lists.
#include "combat/Grenade.h"

#include <algorithm>
#include <vector>

#include "audio/GrenadeAudioSources.h"
#include "characters/CharacterBody.h"
#include "characters/PlayerCharacter.h"
#include "combat/CharacterHitbox.h"
#include "combat/GrenadeHitbox.h"
#include "combat/GrenadeRing.h"
#include "combat/HazardObject.h"
#include "combat/Mine.h"
#include "combat/ObstacleHitbox.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "level/LevelManager.h"
#include "planets/AlignWithSurface.h"
#include "planets/GravityObject.h"
#include "platform/audio/audio_source.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/random.h"

namespace {

// Under arcade rules grenades settle and go off sooner: play is faster there.
constexpr float kArcadeFreezeTarget = 0.9f;
constexpr float kArcadeFuse = 1.5f;
// Enemies keep this many blast sizes away from a live grenade.
constexpr float kHazardReach = 2.1f;
constexpr float kBlastReach = 1.7f;
// Delayed hits travel outward at this many seconds per unit.
constexpr float kDelayPerUnit = 0.05f;
constexpr float kDestroyDelay = 3.0f;
// Alert radius of a player's grenade: wider for the big ones.
constexpr float kAlertRadius = 4.0f;
constexpr float kAlertRadiusBig = 6.0f;

void randomPitch(vk::AudioSource* s) {
    if (s) s->pitch = vk::Random::range(0.9f, 1.1f);
}

}  // namespace

vk::Vec3 Grenade::position() const {
    if (vk::Transform* t = physicsTransform.get()) return t->position();
    return transform().position();
}

void Grenade::activate() {
    manager = LevelManager::instance ? LevelManager::instance.get()
                                     : gameObject().scene().findObjectOfType<LevelManager>();
    LevelManager* level = manager.get();
    if (level) {
        if (vk::GameObject* holder = audioSources.get()) level->setupAudioSources(*holder);
        if (level->isArcadeRules()) {
            freezeTimerTarget = kArcadeFreezeTarget;
            timerDuration = kArcadeFuse;
        }
    }

    if (GrenadeRing* ring = grenadeRing.get()) ring->show(false);
    if (vk::GameObject* holder = audioSources.get()) {
        holder->transform().setPosition(position());
        grenadeAudioSources = holder->getComponent<GrenadeAudioSources>();
    }
    if (GrenadeAudioSources* sounds = grenadeAudioSources.get()) {
        randomPitch(sounds->explodeSound.get());
        randomPitch(sounds->throwSound.get());
        if (vk::AudioSource* s = sounds->throwSound.get(); s && !GameManager::soundMuted()) s->play();
    }

    hazardObject = std::make_shared<HazardObject>();
    hazardObject->isActive = true;
    hazardObject->objectTransform = physicsTransform.get() ? physicsTransform : vk::Ref<vk::Transform>(transform());
    hazardObject->distanceEffect = effectRadius * kHazardReach;

    isActive = true;
    timerActive = true;
    timer = 0.0f;
    if (level && grenadeCollider) level->extraColliders.push_back(grenadeCollider);
    freezePending = true;
    freezeTimer = 0.0f;
}

void Grenade::update() {
    if (!isActive) return;
    float dt = vk::Time::deltaTime();
    if (timerActive) {
        timer += dt;
        if (timer >= timerDuration) {
            timerActive = false;
            explode();
            return;
        }
    }
    if (freezePending) {
        freezeTimer += dt;
        if (freezeTimer >= freezeTimerTarget) {
            freezePending = false;
            settle();
        }
    }
}

void Grenade::settle() {
    if (vk::Rigidbody* body = rb.get()) {
        body->setAngularVelocity(vk::Vec3(0.0f));
        body->setConstraints(vk::RigidbodyConstraints::FreezeRotation);
    }
    isFrozen = true;
    frozenPosition = position();
    if (LevelManager* level = manager.get()) level->addEnemyHazard(hazardObject);

    GrenadeRing* ring = grenadeRing.get();
    if (!ring) return;
    ring->transform().setPosition(frozenPosition);
    if (AlignWithSurface* align = grenadeRingAlign.get()) align->setup();
    ring->setup();
    ring->show(true);
}

void Grenade::explode() {
    if (hasExploded) return;
    hasExploded = true;
    isActive = false;
    timerActive = false;
    freezePending = false;
    const vk::Vec3 at = position();

    if (GrenadeRing* ring = grenadeRing.get()) ring->show(false);
    if (vk::GameObject* holder = audioSources.get()) holder->transform().setPosition(at);
    if (vk::Collider* c = grenadeCollider.get()) c->setEnabled(false);
    if (vk::GameObject* model = graphicsObject.get()) model->setActive(false);

    LevelManager* level = manager.get();
    if (level) level->showEffectExplosion(explosionType, at, true, 1.0f, false);
    if (GrenadeAudioSources* sounds = grenadeAudioSources.get())
        if (vk::AudioSource* s = sounds->explodeSound.get(); s && !GameManager::soundMuted()) s->play();

    // A tutorial's scripted blast is for show only.
    if (!level || !level->isTutorialAnimating) blast(at);

    gameObject().scene().destroy(gameObject(), kDestroyDelay);
    if (level && thrownByPlayer && alertEnemies)
        level->alertNearbyEnemies(at, effectRadius > 1.0f ? kAlertRadiusBig : kAlertRadius, false, false, true, true);

    if (level) level->showEffectLight(ExplosionLight::LightTypes::LARGE, at, true);
    dispose();
}

// Everything the blast reaches, each once: a character with two hitbox
// colliders in reach would otherwise take the first delayed hit at once when
// the second one is scheduled.
void Grenade::blast(const vk::Vec3& at) {
    LevelManager* level = manager.get();
    std::vector<PlayerCharacter*> characters;
    std::vector<ObstacleHitbox*> obstacles;
    std::vector<vk::Ref<Grenade>> grenades;

    for (vk::Collider* c : vk::Physics::overlapSphere(at, effectRadius * kBlastReach)) {
        vk::GameObject& obj = c->gameObject();
        if (auto* hitbox = obj.getComponent<CharacterHitbox>()) {
            PlayerCharacter* character = hitbox->playerCharacter.get();
            if (!character || std::find(characters.begin(), characters.end(), character) != characters.end())
                continue;
            characters.push_back(character);
            vk::Vec3 target = character_body::physicsPosition(*character);
            if (level && level->obstacleBetweenPoints(target, at, 0.01f, false, true, false, nullptr, false)) continue;
            character->damagePlayerDelayed(glm::distance(target, at) * kDelayPerUnit);
        } else if (obj.getComponentInParent<Mine>()) {
            // Grenades never set off mines.
        } else if (auto* obstacle = obj.getComponent<ObstacleHitbox>()) {
            if (std::find(obstacles.begin(), obstacles.end(), obstacle) != obstacles.end()) continue;
            obstacles.push_back(obstacle);
            vk::Vec3 target = obstacle->transform().position();
            if (level && level->obstacleBetweenPoints(target, at, 0.01f, false, true, true, obstacle, false)) continue;
            obstacle->delayedDestroy(glm::distance(target, at) * kDelayPerUnit);
        } else if (auto* other = obj.getComponent<GrenadeHitbox>()) {
            if (Grenade* g = other->grenade.get(); g && g != this) grenades.emplace_back(g);
        }
    }
    // Set off after the sweep: each of them sweeps the world in turn.
    for (const auto& r : grenades)
        if (Grenade* g = r.get()) g->explode();
}

void Grenade::dispose() {
    if (disposed_) return;
    disposed_ = true;
    LevelManager* level = manager.get();
    if (level) {
        auto& list = level->extraColliders;
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const vk::Ref<vk::Collider>& c) { return c == grenadeCollider; }),
                   list.end());
        level->removeEnemyHazard(hazardObject);
    }
    // Enemies that picked it as their hazard see it is over, registered or not.
    if (hazardObject) hazardObject->isActive = false;
    if (auto* obstacle = getComponent<ObstacleHitbox>()) gameObject().scene().destroy(*obstacle);
}

// A grenade removed before its blast (a level restart) leaves nothing behind
// in the level's lists.
void Grenade::onDestroy() {
    if (isActive) dispose();
}
