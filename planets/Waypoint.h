// A patrol point of an enemy's route.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vk {
class GameObject;
}

class Waypoint : public vk::Component {
public:
    float stopDuration = 0.0f;  // seconds an enemy waits here
    vk::Ref<vk::GameObject> tempGraphics;

    // The editor marker is never shown in play.
    void awake() override;
};
