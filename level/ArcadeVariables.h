// The arcade reward and tuning values put on every enemy spawned in arcade
// play.
#pragma once

#include <cstdint>

#include "platform/core/component.h"

class ArcadeVariables : public vk::Component {
public:
    // Not set by the spawners.
    float movementSpeed = 0.0f;
    float bulletRate = 0.0f;
    float bulletLifeTime = 0.0f;
    // Score for the kill before multipliers.
    float scoreReward = 0.0f;
    // Set on a template: the multipliers other than the plain one are skipped.
    bool customScore = false;
    int32_t coinReward = 0;
    int32_t enemyDifficulty = 0;
};
