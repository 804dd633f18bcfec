// The trigger of a helicopter. No behaviour: the player's gravity hitbox
// reacts to the trigger of the rescue helicopter.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

class Helicopter;

class HelicopterHitbox : public vk::Component {
public:
    vk::Ref<Helicopter> helicopter;
};
