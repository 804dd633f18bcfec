// A wave table: the waves of an arcade mode or of a campaign wave level, in
// the order they are played.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

class WaveEnemies;

class WaveCollection : public vk::Component {
public:
    std::vector<vk::Ref<WaveEnemies>> waves;
};
