// Light: directional (along the object's forward axis), point (from its
// position, fading to nothing at `range`) or spot (a cone of `spotAngle`
// degrees along forward). The renderer uses the brightest shadowed
// directional light for its one shadow map; hard shadows take one sample,
// soft ones a filtered few.
#pragma once

#include "platform/core/component.h"
#include "platform/render/color.h"
#include "platform/render/render_list.h"

namespace vk {

enum class LightType { Spot, Directional, Point };
enum class LightShadows { None, Hard, Soft };

class Light : public Component, public Listed<Light> {
public:
    LightType type = LightType::Point;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;
    float spotAngle = 30.0f;
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1.0f;

    void onEnable() override { list(); }
    void onDisable() override { unlist(); }
};

}  // namespace vk
