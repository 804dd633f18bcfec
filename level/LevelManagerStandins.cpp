// The level controller's topics that grow with later work (objectives,
// boarding, effects). Each does the least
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
