// Stand-in for the interface sounds until the music and sound work lands.
#include "audio/AudioManager.h"

#include "platform/log.h"

void AudioManager::playSound(SoundFiles id, float pitchValue, int /*comboValue*/) {
    vk::log::debug("AudioManager: playSound {} at pitch {}", static_cast<int>(id), pitchValue);
}
void AudioManager::playPowerSound(ItemEnums::ArcadePowerType id) {
    vk::log::debug("AudioManager: playPowerSound {}", enumName(id));
}
