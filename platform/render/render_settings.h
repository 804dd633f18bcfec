// Scene-wide look: ambient light and how far the directional shadow map
// reaches in front of the camera. Scenes set these in their builders.
#pragma once

#include "platform/render/color.h"

namespace vk {

struct RenderSettings {
    Color ambientLight{0.35f, 0.38f, 0.45f, 1.0f};
    float shadowDistance = 40.0f;
    int shadowMapSize = 2048;

    static RenderSettings& current();
};

}  // namespace vk
