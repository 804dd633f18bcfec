// Turns its object about the world up axis at a steady rate: props that
// spin in place (a beacon, a display piece). The Euler angles it started
// with are kept for whoever wants to put it back.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

class Rotate : public vk::Component {
public:
    static constexpr float kDegreesPerSecond = 100.0f;

    vk::Vec3 startRotation{0.0f};  // Euler angles at start

    void start() override;
    void update() override;
};
