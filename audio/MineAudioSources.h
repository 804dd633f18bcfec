// The sounds a mine carries: the beep while it is armed and its blast.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vk {
class AudioSource;
}

class MineAudioSources : public vk::Component {
public:
    vk::Ref<vk::AudioSource> beepSound;
    vk::Ref<vk::AudioSource> explodeSound;
};
