// A mine on the planet. For now what the level controller and the gravity
// hitbox reach; it grows with the grenades and mines work.
#pragma once

#include "platform/core/component.h"

class Mine : public vk::Component {
public:
    void triggerMine();
    // Sets the mine off now: an explosion nearby reached it.
    void explodeMine();
};
