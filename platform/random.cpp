/*
 * Keeps one process-wide generator state that every draw advances, so results depend on the seed
 * and on the exact order and number of calls. Integers, floats and vectors are all built on
 * next().
 */
#include "platform/random.h"

#include <chrono>

#include <glm/geometric.hpp>

namespace vk {
namespace {

struct State {
    // Nonzero from the start, so draws work even before seed() is called.
    uint32_t s[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x85A308D3u};
    uint64_t seed = 0;
} g;

uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

inline uint32_t rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

}  // namespace

void Random::seed(uint64_t seed) {
    g.seed = seed;
    uint64_t x = seed;
    uint64_t a = splitmix(x), b = splitmix(x);
    g.s[0] = static_cast<uint32_t>(a);
    g.s[1] = static_cast<uint32_t>(a >> 32);
    g.s[2] = static_cast<uint32_t>(b);
    g.s[3] = static_cast<uint32_t>(b >> 32);
    // An all-zero state would make next() return zero forever.
    if ((g.s[0] | g.s[1] | g.s[2] | g.s[3]) == 0) g.s[0] = 1;
}

void Random::seedFromClock() {
    seed(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
         static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

uint64_t Random::currentSeed() { return g.seed; }

uint32_t Random::next() {
    uint32_t* s = g.s;
    const uint32_t result = rotl(s[1] * 5, 7) * 9;
    const uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 11);
    return result;
}

// Lemire's multiply-and-reject: unbiased for every bound.
uint32_t Random::uniformBelow(uint32_t bound) {
    uint64_t m = static_cast<uint64_t>(next()) * bound;
    uint32_t low = static_cast<uint32_t>(m);
    if (low < bound) {
        // Equals 2^32 mod bound. For bound 6 it is 4, so low words 0 to 3 are redrawn and each
        // result keeps equally many inputs. The bound must not be 0; range() returns early for
        // that case.
        uint32_t threshold = static_cast<uint32_t>(-bound) % bound;
        while (low < threshold) {
            m = static_cast<uint64_t>(next()) * bound;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<uint32_t>(m >> 32);
}

int Random::range(int a, int b) {
    if (a == b) return a;
    if (a < b) {
        // Widened to 64 bits because b - a can exceed the int range.
        uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(b) - a);
        return static_cast<int>(static_cast<int64_t>(a) + uniformBelow(span));
    }
    // Counts down from a: range(5, 2) gives 5, 4 or 3.
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(a) - b);
    return static_cast<int>(static_cast<int64_t>(a) - uniformBelow(span));
}

// Keeps the top 24 bits, which a float holds exactly; dividing by 2^24 - 1 makes 1.0 reachable.
float Random::value() { return static_cast<float>(next() >> 8) / static_cast<float>((1u << 24) - 1); }

float Random::range(float a, float b) { return a + (b - a) * value(); }

glm::vec3 Random::insideUnitSphere() {
    // Rejects points in the cube's corners. About 52% pass, so the number of draws used varies.
    for (;;) {
        glm::vec3 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

glm::vec3 Random::onUnitSphere() {
    for (;;) {
        glm::vec3 p = insideUnitSphere();
        float len2 = glm::dot(p, p);
        // Very short vectors are redrawn, as dividing by a length near zero is imprecise.
        if (len2 > 1e-6f) return p / std::sqrt(len2);
    }
}

}  // namespace vk
