// AudioListener: the ears of the scene, normally on the camera. Positioned
// sounds are heard from its object's position and facing. Only one listener
// is used: the first enabled one (in the order they were enabled); a second
// one is logged. With none, sounds are heard from the world origin facing +Z.
#pragma once

#include "platform/core/component.h"

namespace vk {

class AudioListener : public Component {
public:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace vk
