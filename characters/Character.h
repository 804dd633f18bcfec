// What a playable character is: the id the record stores for it (the
// player's choice, the owned list, the figure template "HUMAN_" + id) and its
// name. The factors are kept with it for characters that play differently;
// every one of ours plays the same, so they stay at 1 and nothing reads them.
#pragma once

#include <string>

#include "platform/core/component.h"

class Character : public vk::Component {
public:
    int characterID = 0;
    std::string characterName;
    float characterCostMultiplier = 1.0f;
    float characterSpinSpeed = 1.0f;
    float characterMovementSpeed = 1.0f;
    float characterAttackPower = 1.0f;
    float characterHitpoints = 1.0f;
};
