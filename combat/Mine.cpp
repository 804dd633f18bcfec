// A mine: armed by a vehicle or a nearby blast, it beeps and explodes.
#include "combat/Mine.h"

#include <algorithm>
#include <vector>

#include "audio/MineAudioSources.h"
#include "characters/CharacterBody.h"
#include "characters/PlayerCharacter.h"
#include "combat/CharacterHitbox.h"
#include "combat/Grenade.h"
#include "combat/GrenadeHitbox.h"
#include "combat/ObstacleHitbox.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "level/LevelManager.h"
#include "planets/AstarSystem.h"
#include "planets/GravityObject.h"
#include "platform/audio/audio_source.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/renderer.h"

namespace {

constexpr float kBeepTime = 0.3f;
constexpr float kBlastReach = 1.75f;
constexpr float kDestroyDelay = 2.0f;

}  // namespace

void Mine::start() { setup(); }

void Mine::setup() {
    resetMine();
    manager = LevelManager::instance ? LevelManager::instance.get()
                                     : gameObject().scene().findObjectOfType<LevelManager>();
    if (LevelManager* level = manager.get()) level->setupAudioSources(gameObject());
}

// Puts the lamp and mesh back to idle and silences the beep. The flags are left alone, so a mine
// that has exploded still refuses triggerMine.
void Mine::resetMine() {
    if (MineAudioSources* sounds = mineAudioSources.get())
        if (vk::AudioSource* beep = sounds->beepSound.get()) beep->stop();
    if (vk::Renderer* lamp = m_MineLight.get(); lamp && m_IdleLightMaterial) lamp->setSharedMaterial(m_IdleLightMaterial);
    if (vk::GameObject* mesh = m_MineMesh.get()) mesh->setActive(true);
}

void Mine::triggerMine() {
    // A mine already beeping keeps its running timer, so a second trigger cannot put off the
    // blast.
    if (m_Triggered || hasExploded) return;
    m_Triggered = true;
    triggerTimer = 0.0f;
    if (vk::Renderer* lamp = m_MineLight.get(); lamp && m_TriggeredLightMaterial)
        lamp->setSharedMaterial(m_TriggeredLightMaterial);
    if (MineAudioSources* sounds = mineAudioSources.get())
        if (vk::AudioSource* beep = sounds->beepSound.get()) beep->play();
}

void Mine::update() {
    if (!m_Triggered) return;
    triggerTimer += vk::Time::deltaTime();
    // At 0.04 s a frame the timer reads 0.28 after seven frames and 0.32 after the eighth, which
    // sets off the blast.
    if (triggerTimer > kBeepTime) {
        m_Triggered = false;
        explodeMine();
    }
}

// Also called directly by a nearby exploding obstacle, in which case the mine need not have beeped
// first. It hides the mine and stops the beep, then sweeps the blast radius, and sets off the
// grenades it found last.
void Mine::explodeMine() {
    if (hasExploded) return;
    // Set before the blast goes out, so a chain of explosions that comes back to this mine ends at
    // the guard above.
    hasExploded = true;
    m_Triggered = false;
    const vk::Vec3 at = transform().position();
    LevelManager* level = manager ? manager.get() : LevelManager::instance.get();

    if (level) level->showEffectExplosion(ExplosionEffect::ExplosionTypes::MEDIUM, at, true, 1.0f, true);
    if (vk::GameObject* mesh = m_MineMesh.get()) mesh->setActive(false);
    MineAudioSources* sounds = mineAudioSources.get();
    if (sounds)
        if (vk::AudioSource* beep = sounds->beepSound.get()) beep->stop();
    if (auto* obstacle = getComponent<ObstacleHitbox>()) gameObject().scene().destroy(*obstacle);
    for (vk::Collider* c : gameObject().getComponents<vk::Collider>()) c->setEnabled(false);
    if (sounds)
        if (vk::AudioSource* boom = sounds->explodeSound.get(); boom && !GameManager::soundMuted()) boom->play();

    std::vector<PlayerCharacter*> characters;
    std::vector<ObstacleHitbox*> obstacles;
    std::vector<vk::Ref<Grenade>> grenades;
    for (vk::Collider* c : vk::Physics::overlapSphere(at, kBlastReach)) {
        vk::GameObject& obj = c->gameObject();
        if (auto* hitbox = obj.getComponent<CharacterHitbox>()) {
            PlayerCharacter* character = hitbox->playerCharacter.get();
            if (!character || std::find(characters.begin(), characters.end(), character) != characters.end())
                continue;
            // Noted before the cover test, so a character with several hitboxes is tested and hurt
            // at most once per blast.
            characters.push_back(character);
            vk::Vec3 target = character_body::physicsPosition(*character);
            // Cover between character and mine stops the damage; with no level there is no test
            // and the damage goes through.
            if (level && level->obstacleBetweenPoints(target, at, 0.2f, false, true, false, nullptr, false)) continue;
            character->damagePlayer(1.0f, false, true, true, -1.0f, false, false, nullptr);
        } else if (auto* other = obj.getComponent<GrenadeHitbox>()) {
            if (Grenade* g = other->grenade.get()) grenades.emplace_back(g);
        } else if (auto* obstacle = obj.getComponent<ObstacleHitbox>()) {
            // The sweep may still turn up the mine's own hitbox, and an obstacle with several
            // colliders can turn up more than once; both are skipped.
            if (obstacle == getComponent<ObstacleHitbox>() ||
                std::find(obstacles.begin(), obstacles.end(), obstacle) != obstacles.end())
                continue;
            obstacles.push_back(obstacle);
            // Destroyed with its explosion shown, without a chain delay.
            obstacle->delayedDestroy(0.0f);
        }
    }
    // Held as references and exploded after the sweep, since one explosion may remove a grenade
    // further down the list.
    for (const auto& r : grenades)
        if (Grenade* g = r.get()) g->explode();

    if (level)
        if (AstarSystem* nav = level->aiSystem.get()) nav->refreshNodes(0.1f);
    // The object, its mesh already hidden, stays for 2 s so that the explosion sound can be heard.
    gameObject().scene().destroy(gameObject(), kDestroyDelay);
    if (level) level->showEffectLight(ExplosionLight::LightTypes::LARGE, at, true);
}
