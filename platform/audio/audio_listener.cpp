/*
 * Adds the listener to its scene's AudioSystem when enabled and removes it when disabled, if one
 * exists then.
 */
#include "platform/audio/audio_listener.h"

#include "platform/audio/audio_system.h"
#include "platform/core/gameobject.h"

namespace vk {

void AudioListener::onEnable() { AudioSystem::of(gameObject().scene()).addListener(*this); }

void AudioListener::onDisable() {
    if (AudioSystem* s = AudioSystem::find(gameObject().scene())) s->removeListener(*this);
}

}  // namespace vk
