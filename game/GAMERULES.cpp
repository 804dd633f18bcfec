#include "game/GAMERULES.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "platform/random.h"

// Every formula here works in 32-bit float, one rounding per step, because
// the tuned values (and the halves that decide rounding) depend on it.

namespace {

// Half to even, in the default rounding mode.
float roundHalfEven(float v) { return std::nearbyint(v); }

std::vector<Item::ArcadePowerType> listedPowers(LevelManager::ArcadeTypes arcadeType) {
    using P = Item::ArcadePowerType;
    using A = LevelManager::ArcadeTypes;
    std::vector<P> list;
    if (arcadeType == A::RIFLE) list.push_back(P::BIG_BULLETS);
    if (arcadeType == A::TANK) list.push_back(P::ABILITY_DURATION);
    if (arcadeType != A::SNIPER) {
        if (!GameManager::isAutoAim) list.push_back(P::AUTO_AIM);
        list.push_back(P::GO_THROUGH_BULLETS);
    }
    list.insert(list.end(), {P::COMBO_SCORE_3, P::FIRE_RATE, P::MOVEMENT_SPEED, P::INVINCIBILITY});
    return list;
}

// Truncates toward zero like an unchecked cast would, but defined for every
// input: NaN reads as 0 and values beyond int saturate.
int truncateToInt(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483648.0f) return INT_MAX;
    if (v < -2147483648.0f) return INT_MIN;
    return static_cast<int>(v);
}

// A number in the "00" custom format: at least two digits, minus sign in front.
std::string twoDigits(int v) {
    int64_t magnitude = v < 0 ? -static_cast<int64_t>(v) : static_cast<int64_t>(v);
    std::string digits = std::to_string(magnitude);
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return v < 0 ? "-" + digits : digits;
}

struct TimeParts {
    int minutes, seconds, hundredths;
};

TimeParts splitTime(float time) {
    float scaled = time * 100.0f;
    int n = truncateToInt(scaled);
    return {n / 6000, (n % 6000) / 100, n % 100};
}

}  // namespace

float GAMERULES::getUpgradeEffect(int upgradeLevel) {
    float gained = upgradeIncrease * static_cast<float>(upgradeLevel);
    return 1.0f + gained;
}

int GAMERULES::getUpgradeCost(int upgradeLevel) {
    // The step loop (step + 1 at every third level, cost + step + 3 per level)
    // in closed form: each level adds 4 plus floor(i / 3).
    if (upgradeLevel <= 0) return upgradeCost;
    const int64_t level = upgradeLevel;
    const int64_t groups = level / 3;
    const int64_t rest = level % 3;
    const int64_t extra = 3 * groups * (groups - 1) / 2 + rest * groups;
    const int64_t cost = upgradeCost + 4 * level + extra;
    return cost > INT_MAX ? INT_MAX : static_cast<int>(cost);
}

float GAMERULES::getHPMax(int upgradeLevel) {
    float hp = hpDefault * getUpgradeEffect(upgradeLevel);
    return roundHalfEven(hp);
}

float GAMERULES::getCriticalHP() { return hpDefault * 0.25f; }

float GAMERULES::getPowerDuration(int upgradeLevel) {
    float duration = powerDurationDefault * getUpgradeEffect(upgradeLevel);
    float tenths = duration * 10.0f;
    return roundHalfEven(tenths) / 10.0f;
}

float GAMERULES::getAbility2Duration(int upgradeLevel) {
    float duration = freezeDuration * getUpgradeEffect(upgradeLevel);
    float tenths = duration * 10.0f;
    return roundHalfEven(tenths) / 10.0f;
}

int GAMERULES::getCoinRewardLevel(int /*numStars*/, int /*levelDifficulty*/) {
    return static_cast<int>(roundHalfEven(waveLevelBaseReward));
}

float GAMERULES::getSpawnTimer(int difficultyLevel, LevelManager::ArcadeTypes arcadeType) {
    float t = spawnBase;
    if (GameManager::isAutoAim) t = t * 0.6f;
    switch (arcadeType) {
        case LevelManager::ArcadeTypes::TANK: t = t * tankRatio; break;
        case LevelManager::ArcadeTypes::SNIPER: t = t * sniperRatio; break;
        case LevelManager::ArcadeTypes::RIFLE: t = t * rifleRatio; break;
    }
    if (difficultyLevel < 2) return t;
    float r = spawnLevelRate;
    for (int i = 0; i < difficultyLevel - 1; ++i) {
        float shorter = t * r;
        // With the factor at its cap, a step that no longer changes the
        // (underflowed) timer never will again: stop, so that a huge step
        // count cannot stall the frame. The result is the same.
        if (shorter == t && r == spawnLevelRateMax) break;
        t = shorter;
        float next = r + spawnLevelRateIncrease;
        r = std::min(next, spawnLevelRateMax);
    }
    return t;
}

int GAMERULES::getTierNumber(std::span<const int> tierChances) {
    int a = vk::Random::range(0, 10000);
    int tier = 1;
    for (int chance : tierChances)
        if (chance > a) ++tier;
    return tier;
}

Item::ArcadePowerType GAMERULES::getRandomPower(LevelManager::ArcadeTypes arcadeType) {
    int a = vk::Random::range(0, 1000);
    // Without a loaded record there is nothing to mark; the crate then follows
    // the ordinary odds.
    PlayerData* record = GameManager::playerData.get();
    if (record && !record->firstPowerUsed) {
        record->firstPowerUsed = true;
        GameManager::Save();
    } else if (a > 425) {
        return Item::ArcadePowerType::NONE;
    } else if (a > 125) {
        int b = vk::Random::range(0, 1000);
        if (b < 126) return Item::ArcadePowerType::COOLDOWNS;
        if (b <= 350) return Item::ArcadePowerType::HEALTH;
        return Item::ArcadePowerType::COMBO_SCORE_INCREASE;
    }
    auto list = listedPowers(arcadeType);
    return list[static_cast<size_t>(vk::Random::range(0, static_cast<int>(list.size())))];
}

std::string GAMERULES::formatTime(float time) {
    TimeParts p = splitTime(time);
    return twoDigits(p.minutes) + ":" + twoDigits(p.seconds) + "." + twoDigits(p.hundredths);
}

std::string GAMERULES::formatTimeShort(float time) {
    TimeParts p = splitTime(time);
    return twoDigits(p.minutes) + ":" + twoDigits(p.seconds);
}
