// Holds a set of walls built from several overlapping colliders: at creation
// every collider under it stops colliding with the others, so pieces that
// touch or interpenetrate by design do not push each other apart. Everything
// else still collides with each of them.
#pragma once

#include "platform/core/component.h"

class WallHolder : public vk::Component {
public:
    void awake() override;
};
