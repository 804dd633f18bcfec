// The engine's graphics quality: one level out of a short list, each with a
// name and what it allows. The game keeps its own setting (unset, low,
// medium, high in the saved record) and maps low, medium and high onto
// levels 0, 1 and 2 here; the renderer reads the current level for the
// shadows of the sun light and the shadow map's size, and particle systems
// for how many particles they keep.
//
//   level  name     shadows                 shadow map   particles
//   0      Low      none                    1/2 size     1/2
//   1      Medium   as the light asks       full size    all
//   2      High     as the light asks       twice size   all
//
// Medium still draws soft shadows: the game's level start sets its lights
// to soft shadows at its medium setting. The level is process-wide like the
// render settings; Medium, the look the scenes are made for, is the default.
#pragma once

#include <string_view>

#include "platform/render/light.h"

namespace vk {

struct QualityLevel {
    std::string_view name;
    LightShadows maxShadows;  // a light asking for more is drawn with this
    float shadowMapScale;     // times RenderSettings::shadowMapSize
    float particleScale;      // times a particle system's maxParticles
};

class Quality {
public:
    static int count();
    // 0 .. count() - 1.
    static int level();
    // Out-of-range levels are clamped (and logged): a stored value from
    // another build must not leave the renderer without a level.
    static void setLevel(int level);
    // The level of that name (any case), or -1.
    static int levelNamed(std::string_view name);
    static const QualityLevel& current();
    static const QualityLevel& at(int level);

    // A light's shadow kind under the current level.
    static LightShadows shadowsFor(LightShadows asked);
    // maxParticles under the current level; never below 1 unless 0 was asked.
    static int particleLimit(int maxParticles);
    static int shadowMapSize(int size);
};

}  // namespace vk
