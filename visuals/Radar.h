// A radar dish: sweeps round about its own up axis, through its own
// position, a little faster than the plain spinning props.
#pragma once

#include "platform/core/component.h"

class Radar : public vk::Component {
public:
    static constexpr float kDegreesPerSecond = 125.0f;

    void update() override;
};
