// The trigger round a planet that hands an entering body over to that planet.
// Its trigger collider is a child of the planet object.
#pragma once

#include "platform/core/component.h"

namespace vk {
class Collider;
}

class PlanetHitbox : public vk::Component {
public:
    void onTriggerEnter(vk::Collider& other) override;
};
