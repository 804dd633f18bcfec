// SkyGradient: a background that fades from a top colour through a horizon
// colour to a bottom colour instead of one flat clear colour. It sits on a
// camera's object and gives it an unlit dome (a child object "Sky") drawn
// just inside the far plane, shaded per vertex by elevation in the camera's
// own frame: the top of the picture is the deep colour, its middle the pale
// one. Seen from a camera that circles a small planet, a world-fixed sky
// would turn upside down; this one keeps its look wherever the camera goes.
// The dome casts and receives no shadows and has no collider.
#pragma once

#include "platform/core/component.h"
#include "platform/render/color.h"
#include "platform/render/mesh.h"

namespace vk {

class SkyGradient : public Component {
public:
    Color topColor{0.23f, 0.45f, 0.78f, 1.0f};
    Color horizonColor{0.78f, 0.88f, 0.96f, 1.0f};
    Color bottomColor{0.93f, 0.80f, 0.66f, 1.0f};
    // Degrees above (and below) the horizon over which the colours blend.
    float spread = 40.0f;

    void awake() override;

    // The dome itself: `rings` bands of `segments` quads, faces turned inwards.
    static MeshPtr makeDome(float radius, int segments, int rings, const Color& top, const Color& horizon,
                            const Color& bottom, float spread);
};

}  // namespace vk
