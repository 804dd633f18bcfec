#include "audio/AudioManager.h"

#include "platform/core/scene.h"

void AudioManager::awake() {
    if (instance.get() && instance.get() != this) {
        // One manager per run: a second one (from a later scene) steps aside.
        vk::destroy(gameObject());
        return;
    }
    instance = vk::Ref<AudioManager>(this);
    vk::dontDestroyOnLoad(gameObject());
}

void AudioManager::onDestroy() {
    if (instance.get() == this) instance = {};
}

void AudioManager::playMusic(MusicTracks track) { currentTrack = track; }
