// The spinning barrel of a gun model. It grows with the weapons work.
#pragma once

#include "platform/core/component.h"

class GunPart : public vk::Component {
public:
    // Called by the attack at each shot.
    void beginFire();
};
