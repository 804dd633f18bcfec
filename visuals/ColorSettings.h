// The level's shared colours (the enemies' ground-circle sprites). It grows
// with the effects work.
#pragma once

#include "platform/core/component.h"
#include "platform/render/color.h"

class ColorSettings : public vk::Component {
public:
    vk::Color COLOR_GREEN, COLOR_RED, COLOR_DEFAULT, COLOR_BLUE, COLOR_FROZEN;

    void setup();
};
