/*
 * Turns a source's settings and offset into one gain and one direction, with fallbacks for a
 * non-finite volume, blend or distance.
 */
#include "platform/audio/audio_mix.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace vk::audio {

float linearRolloff(float distance, float minDistance, float maxDistance) {
    minDistance = std::max(0.0f, minDistance);
    if (distance <= minDistance) return 1.0f;
    // With maxDistance at or below minDistance, each distance past minDistance returns here, so
    // the division below does not meet zero.
    if (distance >= maxDistance) return 0.0f;
    return 1.0f - (distance - minDistance) / (maxDistance - minDistance);
}

Mix mix(float volume, bool mute, float spatialBlend, float minDistance, float maxDistance, const Vec3& offset) {
    Mix m;
    const float blend = std::clamp(std::isfinite(spatialBlend) ? spatialBlend : 0.0f, 0.0f, 1.0f);
    const float v = mute || !std::isfinite(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    const float distance = glm::length(offset);
    const float rolloff = std::isfinite(distance) ? linearRolloff(distance, minDistance, maxDistance) : 0.0f;
    // Volume 0.8, blend 0.5 and rolloff 0.5 give 0.8 * (0.5 + 0.25) = 0.6.
    m.gain = v * ((1.0f - blend) + blend * rolloff);
    const Vec3 ahead{0.0f, 0.0f, 1.0f};
    const Vec3 toward = distance > 1e-4f && std::isfinite(distance) ? offset / distance : ahead;
    m.direction = ahead * (1.0f - blend) + toward * blend;
    return m;
}

}  // namespace vk::audio
