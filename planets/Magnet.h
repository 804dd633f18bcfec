// A planet's gravity: after each frame's updates, every rigid body within
// outerRadius of the centre (and beyond innerRadius) is pulled towards it, or
// pushed away when attract is off. The pull is on while the component is
// enabled (the component's own enabled flag).
#pragma once

#include "platform/core/component.h"

class Magnet : public vk::Component {
public:
    float magnetForce = 1000.0f;
    bool attract = true;
    float innerRadius = 2.0f;
    float outerRadius = 5.0f;
    bool onlyAffectInteractableItems = false;
    bool realismMode = false;

    void lateUpdate() override;
};
