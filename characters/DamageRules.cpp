/*
 * Works out the numbers of a hit from the arguments and the GAMERULES multiplier alone, so the
 * functions can be called in any order.
 */
#include "characters/DamageRules.h"

#include <algorithm>
#include <cmath>

#include "game/GAMERULES.h"

namespace damage_rules {

float arcadePlayerBulletDamage(LevelManager::ArcadeTypes arcadeType, PlayerCharacter::HumanWeapons weapon,
                               Bullet::BulletTypes bulletType, float b) {
    using T = Bullet::BulletTypes;
    const float m = GAMERULES::damageReceivedMultiplier;
    const bool sniperRifle = weapon == PlayerCharacter::HumanWeapons::SNIPER;
    switch (arcadeType) {
        case LevelManager::ArcadeTypes::RIFLE:
            if (sniperRifle) return 8.0f * m * b;
            if (bulletType == T::SHELL) return 2.0f * m * b;
            if (bulletType == T::SHELL_FIREBALL) return 3.0f * m * b;
            return m * b;
        case LevelManager::ArcadeTypes::SNIPER:
            if (sniperRifle) return 8.0f * m;
            if (bulletType == T::SHELL_FIREBALL) return 2.0f * m;
            return m;
        case LevelManager::ArcadeTypes::TANK:
            if (bulletType == T::SHELL) return m * b;
            if (bulletType == T::SHELL_FIREBALL) return 1.5f * m * b;
            return 2.0f * b;
    }
    return m * b;
}

HitpointsAfter hitpointsAfter(float hitpoints, float damage, bool isPlayer) {
    // A player at 0.5 hit for 2 ends at 0 without overkill. At 1.0 the same hit falls through to
    // the general case, where -1 is left: clamped to 0, with overkill set.
    if (isPlayer && hitpoints < 1.0f && damage > hitpoints) return {0.0f, false};
    float left = hitpoints - damage;
    // A hit that takes exactly what is left is not overkill.
    return {std::max(0.0f, left), left < 0.0f};
}

float bloodSize(float damage) {
    if (damage > 2.0f) return 2.0f;
    if (damage > 1.0f) return 1.5f;
    return 1.0f;
}

// The cast keeps the fraction for ceil to round up: coins 1 to 8 land at 0.35, coin 9 at 0.7.
float coinDistance(int b) { return std::ceil(static_cast<float>(b) / 8.0f) * 0.35f; }

}  // namespace damage_rules
