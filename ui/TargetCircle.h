// The coloured ring on the ground under a character or pick-up.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/material.h"

namespace vk {
class Renderer;
}

class TargetCircle : public vk::Component {
public:
    enum class CircleColors { GREEN = 0, DEFAULT = 1, RED = 2, BLUE = 3, FROZEN = 4 };

    vk::MaterialPtr material_green;
    vk::MaterialPtr material_default;
    vk::MaterialPtr material_red;
    vk::MaterialPtr material_blue;
    vk::MaterialPtr material_frozen;
    vk::Ref<vk::Renderer> renderer;

    void setupColor(CircleColors circleColor);
    // Fills the five materials with the HUD's colour-blind-safe ring colours
    // (for templates that do not bring their own).
    void useDefaultMaterials();
};
