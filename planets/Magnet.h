// A planet's gravity: after each frame's updates, every rigid body within
// outerRadius of the centre (and beyond innerRadius) is pulled towards it, or
// pushed away when attract is off. The pull is on while the component is
// enabled (the component's own enabled flag).
#pragma once

#include <vector>

#include "platform/core/component.h"

namespace vk {
class Collider;
}

class Magnet : public vk::Component {
public:
    float magnetForce = 1000.0f;
    bool attract = true;
    float innerRadius = 2.0f;
    float outerRadius = 5.0f;
    bool onlyAffectInteractableItems = false;
    bool realismMode = false;

    void lateUpdate() override;

private:
    // The bodies' colliders in reach, kept for its room only: emptied again
    // before the frame's call returns.
    std::vector<vk::Collider*> inReach_;
};
