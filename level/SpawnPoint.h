// A placed enemy spawn marker of a campaign wave level. It grows with the
// spawning work.
#pragma once

#include <cstdint>

#include "platform/core/component.h"

class SpawnPoint : public vk::Component {
public:
    int32_t ID = 0;
};
