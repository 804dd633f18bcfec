// The two sounds of a bullet: the explosion and the thruster. A plain holder
// on the bullet's sound object, which the explosion moves to where the
// bullet ended so that the sound plays there after the bullet is hidden.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vk {
class AudioSource;
}

class BulletAudioSources : public vk::Component {
public:
    vk::Ref<vk::AudioSource> explodeSound;
    vk::Ref<vk::AudioSource> thrusterSound;
};
