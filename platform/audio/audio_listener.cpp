#include "platform/audio/audio_listener.h"

#include "platform/audio/audio_system.h"

namespace vk {

void AudioListener::onEnable() { AudioSystem::instance().addListener(*this); }

void AudioListener::onDisable() {
    if (AudioSystem* s = AudioSystem::find()) s->removeListener(*this);
}

}  // namespace vk
