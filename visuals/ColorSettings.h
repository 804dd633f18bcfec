// The level's shared colours (the enemies' ground-circle sprites): the scene
// presets the hues, set-up gives them their see-through.
#pragma once

#include "platform/core/component.h"
#include "platform/render/color.h"

class ColorSettings : public vk::Component {
public:
    vk::Color COLOR_GREEN, COLOR_RED, COLOR_DEFAULT, COLOR_BLUE, COLOR_FROZEN;

    static constexpr float kMarkedAlpha = 0.8f;
    static constexpr float kDefaultAlpha = 0.4f;

    void setup();
};
