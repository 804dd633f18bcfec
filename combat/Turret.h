// The gun part of a fixed turret character. It grows with the vehicle work.
#pragma once

#include <memory>

#include "platform/core/component.h"

namespace vk {
class AudioClip;
}

class Turret : public vk::Component {
public:
    std::shared_ptr<vk::AudioClip> damageSound;

    // Smoke at low hit points, after every hit.
    void updateDamageStatus();
    // The death effect.
    void explode();
};
