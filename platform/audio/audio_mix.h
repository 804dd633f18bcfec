// How a source sounds from where the listener stands: the share of its
// volume that reaches the listener and the direction it comes from. Both
// backends use the same numbers, so a source is as loud (for tests and for
// any code that asks) whether or not a device plays it.
//
// Spatial blend 0 is a plain 2D sound: full volume, straight ahead. Blend 1
// is fully 3D: the volume falls off linearly from 1 at minDistance to 0 at
// maxDistance, and the sound comes from the source's direction. In between
// both the fall-off and the direction are blended.
#pragma once

#include "platform/core/math.h"

namespace vk::audio {

struct Mix {
    float gain = 1.0f;
    // Unit-or-shorter direction in the listener's own frame (+X right, +Y up,
    // +Z ahead); (0, 0, 1) for 2D sounds.
    Vec3 direction{0.0f, 0.0f, 1.0f};
};

// 1 up to minDistance, 0 from maxDistance on, linear in between.
float linearRolloff(float distance, float minDistance, float maxDistance);

// `offset` is the source position in the listener's frame.
Mix mix(float volume, bool mute, float spatialBlend, float minDistance, float maxDistance, const Vec3& offset);

}  // namespace vk::audio
