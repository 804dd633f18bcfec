// A collider that kills what it touches: the environment, or a vehicle's
// front that runs soldiers over. It grows with the combat work.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

class PlayerCharacter;

class DeathHitbox : public vk::Component {
public:
    enum class DeathTypes { ENVIRONMENT = 0, VEHICLE = 1 };

    DeathTypes deathType = DeathTypes::ENVIRONMENT;
    vk::Ref<PlayerCharacter> playerCharacter;
};
