// The player's soldier state carried across boarding and leaving vehicles
// within one level. A plain record held by the level controller.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "characters/PlayerCharacter.h"

struct PlayerStats {
    // Shared with the soldier and the vehicle he boards (see PlayerCharacter::WeaponList).
    PlayerCharacter::WeaponList weaponsCollected = std::make_shared<std::vector<PlayerCharacter::HumanWeapons>>();
    float hitpoints = 3.0f;
    float hitpointsMax = 3.0f;
    int32_t numBullets = 0;
    int32_t numBulletsSpecial = 0;
    bool hasArmor = false;
    int32_t specialWeaponID = 0;
    // Holds a soldier's state (set when the soldier boards a vehicle).
    bool isSetup = false;

    // Back to the values above, with a new empty weapon list.
    void reset() { *this = PlayerStats{}; }
};
