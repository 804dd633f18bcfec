// A collider that kills what it touches: the environment, or a vehicle's
// front that runs soldiers over. It has no behaviour of its own: the gravity
// hitbox of a soldier reacts to it.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

class PlayerCharacter;

class DeathHitbox : public vk::Component {
public:
    enum class DeathTypes { ENVIRONMENT = 0, VEHICLE = 1 };

    DeathTypes deathType = DeathTypes::VEHICLE;
    vk::Ref<PlayerCharacter> playerCharacter;  // the vehicle's character
};
