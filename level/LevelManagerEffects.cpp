// The level controller's short-lived effects: explosions by kind, flashes of
// light, blood and the pick-up sparkles. Each is made from its template,
// stood upright on the planet where it happened, and left to destroy itself
// by timer. Effects asked for before the game starts are the warm-up behind
// the loading screen: they play fast and without a flash, so the first real
// explosion does not stall the frame and nobody sees the rehearsal.
#include <array>
#include <cstddef>
#include <string>

#include <glm/geometric.hpp>

#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "level/LevelEffects.h"
#include "level/LevelManager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/gameobject.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/render/light.h"
#include "platform/render/particle_system.h"
#include "visuals/Effect.h"

namespace levelEffects {

namespace {

using ET = ExplosionEffect::ExplosionTypes;

// By ExplosionTypes value. Only the blasts that a soldier would hear from
// round the corner alert the enemies nearby.
constexpr std::array<ExplosionTemplate, 10> kExplosions{{
    {"BuildingExplodeParticles", false, 0.0f},
    {"BoxExplodeParticles", true, 0.0f},
    {"GrenadeExplodeParticles", false, 0.0f},
    {"GrenadeBigExplodeParticles", false, 0.0f},
    {"MediumExplodeParticles", false, 4.0f},
    {"BigExplodeParticles", false, 4.0f},
    {"HugeExplodeParticles", true, 5.75f},
    {"NukeExplodeParticles", false, 0.0f},
    {"FireballExplodeParticles", false, 0.0f},
    {"EnemySpawnParticles", true, 0.0f},
}};

}  // namespace

const ExplosionTemplate& explosionTemplate(ExplosionEffect::ExplosionTypes type) {
    auto i = static_cast<std::size_t>(type);
    // A value from outside the enumeration (a scene typo) shows the plainest blast.
    if (i >= kExplosions.size()) i = static_cast<std::size_t>(ET::MEDIUM);
    return kExplosions[i];
}

std::string explosionPath(ExplosionEffect::ExplosionTypes type) {
    return std::string(kFolder) + std::string(explosionTemplate(type).name);
}

std::string lightPath(ExplosionLight::LightTypes type) {
    return std::string(kFolder) + (type == ExplosionLight::LightTypes::LARGE ? "ExplosionLight" : "WeaponLight");
}

std::string bloodPath(int explosionType) { return std::string(kFolder) + "BloodExplosion" + std::to_string(explosionType); }

}  // namespace levelEffects

namespace {

using namespace levelEffects;

// Where the object's up points when the requested position gives no line
// from the planet's centre (the warm-up asks for the world origin, which
// may be the centre itself).
vk::Vec3 liftDirection(const vk::Vec3& requested, const vk::Transform* planet, const vk::Transform& object) {
    vk::Vec3 d = planet ? requested - planet->position() : vk::Vec3(0.0f);
    if (glm::length(d) > 1e-6f) return glm::normalize(d);
    return vk::math::normalizeSafe(object.up());
}

}  // namespace

void LevelManager::showEffectExplosion(ExplosionEffect::ExplosionTypes type, const vk::Vec3& position,
                                       bool adjustPosition, float scaling, bool playSound) {
    const ExplosionTemplate& t = explosionTemplate(type);
    if (t.alertRadius > 0.0f) alertNearbyEnemies(position, t.alertRadius, false, false, true, true);

    vk::GameObject* obj = vk::Resources::instantiate(explosionPath(type), position, vk::math::kIdentity).get();
    if (!obj) return;
    vk::Transform& tr = obj->transform();
    if (t.scaled) tr.setLocalScale(tr.localScale() * scaling);
    lookAtPlanet(*obj);
    alignWithPlanet(*obj);
    if (adjustPosition) tr.setPosition(tr.position() + liftDirection(position, defaultPlanet.get(), tr) * (kLift * scaling));

    if (Effect* effect = obj->getComponent<Effect>()) {
        obj->setActive(true);
        if (!gameStarted) {
            effect->showLight = false;
            if (vk::Light* l = obj->getComponentInChildren<vk::Light>(true)) l->setEnabled(false);
        }
        effect->PlayEffects();
    }
    if (vk::AudioSource* sound = obj->getComponent<vk::AudioSource>(); sound && playSound && !GameManager::soundMuted())
        sound->play();

    vk::destroy(*obj, kExplosionSeconds);
    if (!gameStarted) speedUpEffect(*obj, type == ExplosionEffect::ExplosionTypes::NUKE ? kNukeWarmUpSpeed : kExplosionWarmUpSpeed);
}

void LevelManager::showEffectLight(ExplosionLight::LightTypes type, const vk::Vec3& position, bool adjustPosition) {
    vk::GameObject* obj = vk::Resources::instantiate(lightPath(type), position, vk::math::kIdentity).get();
    if (!obj) return;
    vk::Transform& tr = obj->transform();
    alignWithPlanet(*obj);
    if (adjustPosition) tr.setPosition(tr.position() + liftDirection(position, defaultPlanet.get(), tr) * kLift);
    const PlayerData* data = GameManager::playerData.get();
    if (data && data->qualitySettings == GameManager::QualitySettings::LOW)
        for (vk::Light* l : obj->getComponentsInChildren<vk::Light>(true)) l->shadows = vk::LightShadows::None;
    if (ExplosionLight* flash = obj->getComponentInChildren<ExplosionLight>(true)) flash->showLight();
    vk::destroy(*obj, kLightSeconds);
}

void LevelManager::showEffectBlood(const vk::Vec3& position, int explosionType, float scalingModifier) {
    const PlayerData* data = GameManager::playerData.get();
    if (data && data->settingsData.hideBlood) return;
    vk::GameObject* obj = vk::Resources::instantiate(bloodPath(explosionType), position, vk::math::kIdentity).get();
    if (!obj) return;
    float s = scalingModifier * kBloodScale * vk::Random::range(kBloodScaleMin, kBloodScaleMax);
    obj->transform().setLocalScale(vk::Vec3(s));
    obj->transform().setPosition(position);
    vk::destroy(*obj, kBloodSeconds);
    if (!gameStarted) speedUpEffect(*obj, kBloodWarmUpSpeed);
}

namespace {

// A pick-up sparkle: stood on the planet where the pick-up was, a little
// above the grass so its lower half is not buried.
void showPickupEffect(LevelManager& m, std::string_view path, const vk::Vec3& position) {
    vk::GameObject* obj = vk::Resources::instantiate(path, position, vk::math::kIdentity).get();
    if (!obj) return;
    m.lookAtPlanet(*obj);
    m.alignWithPlanet(*obj);
    vk::Transform& tr = obj->transform();
    tr.setPosition(tr.position() + liftDirection(position, m.defaultPlanet.get(), tr) * kLift);
    vk::destroy(*obj, kPickupSeconds);
    if (!m.gameStarted) m.speedUpEffect(*obj, kPickupWarmUpSpeed);
}

}  // namespace

void LevelManager::showEffectCoin(const vk::Vec3& position) { showPickupEffect(*this, kCoinEffect, position); }
void LevelManager::showEffectCooldown(const vk::Vec3& position) { showPickupEffect(*this, kCooldownEffect, position); }
void LevelManager::showEffectHeal(const vk::Vec3& position) { showPickupEffect(*this, kHealEffect, position); }
void LevelManager::showEffectBonus(const vk::Vec3& position) { showPickupEffect(*this, kBonusEffect, position); }

void LevelManager::speedUpEffect(vk::GameObject& obj, float speed) {
    for (vk::ParticleSystem* ps : obj.getComponentsInChildren<vk::ParticleSystem>(true)) ps->simulationSpeed = speed;
}
