// A player record that uses every kind of member with values that tend to
// break mappings: empty and longer-than-capacity lists, non-ASCII and control
// characters, negative zero, denormals, NaN, the 32-bit integer limits.
#pragma once

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "game/PlayerData.h"

namespace save_test {

// Builds one fixed PlayerData that save tests can write, print and compare. variedRecord() fills
// the lists through progress(), which derives the flags and stars from the number of coins, so
// entries differ without more arguments. Three coins give timerBeat true and 3 stars, five give
// true and 1 star, none gives false and 0 stars. Nothing here is random, so two calls return
// records with equal contents.
inline std::shared_ptr<LevelProgress> progress(std::string id, float time, std::vector<int32_t> coins) {
    auto p = std::make_shared<LevelProgress>();
    p->levelID = std::move(id);
    p->objective_completed = true;
    p->objective_timerBeat = coins.size() % 2 == 1;
    p->finishTime = time;
    p->numStars = static_cast<int32_t>(coins.size() % 4);
    // The move comes last because the lines above still read coins.size().
    p->coinsCollected = std::move(coins);
    return p;
}

inline PlayerData variedRecord() {
    PlayerData d;
    // finishTime runs from -0.25 for R1 to about 0.15 for R5, so both signs occur.
    for (int i = 0; i < 5; ++i) d.levels_RIFLE.push_back(progress("R" + std::to_string(i + 1), 0.1f * i - 0.25f, {i, -i, 7}));
    d.levels_TANK.push_back(progress("T1", -1, {}));
    // The literal is split after \x9C because 'b' and 'e' are hex digits and would be read as part
    // of the escape.
    d.levels_CAMPAIGN.push_back(progress("\xC3\x9C" "ber \xF0\x9F\x8E\xAE \"q\"\n", 1e-45f, {std::numeric_limits<int32_t>::min()}));
    // The id R1 is also in levels_RIFLE, so an id is not unique across lists.
    d.levels_CAMPAIGN.push_back(progress("R1", -0.0f, {1, 2, 3, 4, 5}));
    d.unlockedVehicles = {1, 3, 2};
    d.vehicleUpgrades = {VehicleUpgrades{.characterID = 1, .HITPOINTS = 2, .BATTERY = -4}};
    d.characterUpgrades_RIFLE = CharacterUpgrades{.movementSpeed = 3, .attackRate = 1, .units = 9};
    d.characterUpgrades_TANK.coins = std::numeric_limits<int32_t>::max();
    d.characterUpgrades_SNIPER.critChance = -2;
    d.characterItems.units = 5;
    d.areasUnlocked = 3;
    d.lastAreaPlayed = 2;
    d.dailyBestResetDay = 366;
    d.dailyAwardDate = 1;
    d.numAwardsALL = 10;
    d.numAwardsMONTH = 4;
    d.numAwardsWEEK = 2;
    d.numAwardsDAY = 1;
    d.adCount = 17;
    d.adDay = -1;
    d.adYear = 2026;
    d.startDay = 200;
    d.notificationShowed = true;
    d.awards = {1, 0, 2, 5};
    d.awardDate = 201;
    d.firstPowerUsed = true;
    // NaN is unequal to itself, so compare whole records as bytes or JSON text, not with == on
    // this field.
    d.arcadeData = ArcadeData{12345.5f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(), 3.4028235e38f, -1};
    d.profileData = ProfileData{true, "\xD0\xB8\xD0\xB3\xD1\x80\xD0\xBE\xD0\xBA", "0f8fad5b-d9cb-469f-a165-70867728950e", 2, 3, 0};
    d.settingsData.showNotifications = true;
    d.settingsData.hideBlood = true;
    d.TutorialsData.basicTutorialCompleted = true;
    d.TutorialsData.freezeTutorialCompleted = true;
    d.TutorialsData.loadingHintID = 6;
    d.TutorialsData.loadingScreenID = 2;
    d.qualitySettingsFinal = true;
    d.qualitySettings = GameManager::QualitySettings::HIGH;
    d.VERSION = 1;
    return d;
}

}  // namespace save_test
