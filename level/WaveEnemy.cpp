#include "level/WaveEnemy.h"

#include <algorithm>
#include <cmath>

#include "game/GAMERULES.h"
#include "game/GameManager.h"

namespace {

// Half to even, as every rounding of the rules.
float roundEven(float v) { return std::nearbyint(v); }

// A group of no units would otherwise divide its coins and score by zero and
// hand an infinite coin count to the int conversion of the drop.
float unitsOf(int32_t quantity) { return std::max(1.0f, roundEven(static_cast<float>(quantity))); }

}  // namespace

void WaveEnemy::init(int32_t d, LevelManager::ArcadeTypes /*arcadeType*/) {
    const float g = GAMERULES::waveDifficultyIncrease;
    difficulty = d;

    // The preset values are the first pass; every later pass scales from them.
    if (numCoinsDefault == -1.0f) {
        numCoinsDefault = isBoss ? static_cast<float>(GAMERULES::waveBossCoinReward) / unitsOf(quantity)
                                 : 1.0f;
        numCoins = numCoinsDefault;
        speedMultiplierDefault = speedMultiplier;
        attackRateMultiplierDefault = attackRateMultiplier;
        hpDefault = hp;
        quantityDefault = static_cast<float>(quantity);
    }
    numCoins = roundEven(numCoinsDefault * static_cast<float>(d + 1));

    const float k = g * static_cast<float>(d) * 0.33f + 1.0f;
    if (quantity > 1 && !isBoss) quantity = static_cast<int32_t>(roundEven(k * quantityDefault));
    speedMultiplier = k * speedMultiplierDefault;
    attackRateMultiplier = k * attackRateMultiplierDefault;

    if (firstSetup && GameManager::isAutoAim && !GameManager::moveCancelAutoAim) {
        if (hpDefault > 1.0f) hpDefault *= 1.5f;
        speedMultiplier *= 1.15f;
    }
    hp = (g * static_cast<float>(d) + 1.0f) * hpDefault;

    // The whole group is worth the same however many units it has.
    scoreMultiplier = (isBoss ? 25.0f : 4.0f) / unitsOf(quantity);

    // Bigger units are slower.
    if (scalingMultiplier != 1.0f) speedMultiplier = speedMultiplier / scalingMultiplier;
    firstSetup = false;
}
