// Sits on a grenade's collider so that another blast that reaches the
// collider can find the grenade and set it off.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

class Grenade;

class GrenadeHitbox : public vk::Component {
public:
    vk::Ref<Grenade> grenade;
};
