// The engine's one random generator (xoshiro128**), seeded from --seed or the
// clock, so that a headless run is a pure function of seed and input.
//
// Draw semantics the rules rely on:
//   range(int a, int b)     a <= r < b (b itself is never drawn); a when a == b;
//                           for b < a the mirror image, b < r <= a.
//   range(float a, float b) a + (b - a) * value(), both ends possible.
//   value()                 uniform in [0, 1], both ends possible.
#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

namespace vk {

class Random {
public:
    static void seed(uint64_t seed);
    static void seedFromClock();
    static uint64_t currentSeed();

    static int range(int a, int b);
    static float range(float a, float b);
    static float value();
    static glm::vec3 insideUnitSphere();
    static glm::vec3 onUnitSphere();

    // Raw 32-bit output, for tests and for code that needs bits.
    static uint32_t next();

private:
    static uint32_t uniformBelow(uint32_t bound);
};

}  // namespace vk
