// The level controller's feedback to the player's hands and ears: the
// device's vibration (a gamepad's rumble on the desktop) and the set-up of
// the level's sound sources as sounds in the world.
#include <exception>

#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "level/LevelManager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/log.h"
#include "platform/services/haptics.h"

namespace {

// Sounds of the world fade out at this distance, about a planet's width:
// a fight on the far side stays quiet.
constexpr float kSoundMaxDistance = 15.0f;

}  // namespace

void LevelManager::vibrate(int duration, int /*hapticType*/) {
    // A rumble is never worth stopping play for: whatever the device says is
    // dropped here.
    try {
        vk::haptics().vibrate(duration);
    } catch (const std::exception& e) {
        vk::log::debug("LevelManager: vibration failed: {}", e.what());
    } catch (...) {
        vk::log::debug("LevelManager: vibration failed");
    }
}

void LevelManager::vibrateOnHit(int duration) {
    const PlayerData* data = GameManager::playerData.get();
    if (data && data->settingsData.vibrateOnHitDisabled) return;
    vibrate(duration, 0);
}

void LevelManager::setupAudioSources(vk::GameObject& obj) {
    for (vk::AudioSource* s : obj.getComponentsInChildren<vk::AudioSource>(true)) {
        s->maxDistance = kSoundMaxDistance;
        s->spatialBlend = 1.0f;
    }
}

void LevelManager::muteAllSound() {
    for (vk::AudioSource* s : gameObject().scene().findObjectsOfType<vk::AudioSource>()) s->stop();
}
