/*
 * Checks the arithmetic that turns a source's volume, mute flag, spatial blend and offset from the
 * listener into a gain and a direction. The falloff with distance is tested first by itself, then
 * as part of the full mix.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/audio/audio_mix.h"

using namespace vk;

// Halfway from 1 to 15 is 8, where (15 - 8) / 14 = 0.5. Equal distances make a step from 1 to 0
// without dividing by zero. A negative minimum counts as 0: (6 - 3) / 6 = 0.5.
TEST(AudioMix, LinearRolloffBetweenMinAndMaxDistance) {
    struct Case {
        float distance, minDistance, maxDistance, expected;
    } cases[] = {
        {0, 1, 15, 1},    {1, 1, 15, 1},      {8, 1, 15, 0.5f}, {15, 1, 15, 0}, {40, 1, 15, 0},
        {5, 0, 10, 0.5f}, {2, 5, 5, 1},       {6, 5, 5, 0},     {3, -2, 6, 0.5f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(audio::linearRolloff(c.distance, c.minDistance, c.maxDistance), c.expected, 1e-6f)
            << c.distance << " in " << c.minDistance << ".." << c.maxDistance;
}

// Blend moves from the plain 2D result to the 3D one. Half blended at distance 8, the gain is (1 +
// 0.5) / 2 = 0.75, and the direction lies midway between front and left without being normalized.
// With no offset the direction is front.
TEST(AudioMix, SpatialBlendMixesVolumeAndDirection) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float volume;
        bool mute;
        float blend;
        Vec3 offset;
        float gain;
        Vec3 direction;
    } cases[] = {
        {0.8f, false, 0.0f, {0, 0, 40}, 0.8f, {0, 0, 1}},         // 2D: distance does not matter
        {0.8f, false, 1.0f, {0, 0, 8}, 0.4f, {0, 0, 1}},          // 3D, half way out
        {1.0f, false, 1.0f, {-8, 0, 0}, 0.5f, {-1, 0, 0}},        // from the left
        {1.0f, false, 0.5f, {-8, 0, 0}, 0.75f, {-0.5f, 0, 0.5f}}, // half 2D, half 3D
        {1.0f, false, 1.0f, {0, 0, 0}, 1.0f, {0, 0, 1}},          // on the listener
        {1.0f, true, 0.0f, {0, 0, 1}, 0.0f, {0, 0, 1}},           // muted
        {3.0f, false, 0.0f, {0, 0, 1}, 1.0f, {0, 0, 1}},          // volume clamped
        {-1.0f, false, 0.0f, {0, 0, 1}, 0.0f, {0, 0, 1}},
        {1.0f, false, 7.0f, {0, 0, 8}, 0.5f, {0, 0, 1}},          // blend clamped
        {nan, false, nan, {0, 0, 8}, 0.0f, {0, 0, 1}},            // nonsense stays silent, not NaN
    };
    for (const auto& c : cases) {
        audio::Mix m = audio::mix(c.volume, c.mute, c.blend, 1.0f, 15.0f, c.offset);
        // A NaN gain would fail here, because no comparison with NaN holds.
        EXPECT_NEAR(m.gain, c.gain, 1e-5f) << c.volume << " " << c.blend;
        EXPECT_NEAR(m.direction.x, c.direction.x, 1e-5f) << c.volume << " " << c.blend;
        EXPECT_NEAR(m.direction.y, c.direction.y, 1e-5f);
        EXPECT_NEAR(m.direction.z, c.direction.z, 1e-5f) << c.volume << " " << c.blend;
    }
}
