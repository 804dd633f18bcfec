// What the generator's parts hand each other: finished clips.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "synth.h"

namespace clipgen {

struct Clip {
    std::string path;  // resource path without extension ("Sound/2D/tap")
    Buffer samples;    // interleaved when stereo
    int channels = 1;
};

std::vector<Clip> makeEffects(uint64_t seed);
std::vector<Clip> makeMusic(uint64_t seed);

}  // namespace clipgen
