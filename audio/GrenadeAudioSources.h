// The sounds a grenade carries on its own holder object, which the grenade
// moves to itself before each sound so the blast is heard where it is.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vk {
class AudioSource;
}

class GrenadeAudioSources : public vk::Component {
public:
    vk::Ref<vk::AudioSource> throwSound;
    vk::Ref<vk::AudioSource> explodeSound;
};
