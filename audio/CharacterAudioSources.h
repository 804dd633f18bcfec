// The audio sources and clips of a character, preset on its template. No
// behaviour of its own.
#pragma once

#include <memory>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vk {
class AudioClip;
class AudioSource;
}  // namespace vk

class CharacterAudioSources : public vk::Component {
public:
    vk::Ref<vk::AudioSource> voiceSound;
    vk::Ref<vk::AudioSource> voice2Sound;
    vk::Ref<vk::AudioSource> dodgeSound;
    vk::Ref<vk::AudioSource> weaponSound;
    vk::Ref<vk::AudioSource> engineSound;
    vk::Ref<vk::AudioSource> engineIdleSound;
    vk::Ref<vk::AudioSource> weaponSound2;
    vk::Ref<vk::AudioSource> arcadePowerSound;
    std::shared_ptr<vk::AudioClip> noAmmoClip;
    std::shared_ptr<vk::AudioClip> changeWeaponClip;
    std::shared_ptr<vk::AudioClip> reloadClip;
    std::shared_ptr<vk::AudioClip> dodgeClip;
    std::shared_ptr<vk::AudioClip> dodgeFireClip;
    std::shared_ptr<vk::AudioClip> dodgeFireShortClip;
    std::shared_ptr<vk::AudioClip> frostNovaClip;
};
