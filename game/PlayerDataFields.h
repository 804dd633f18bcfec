// The save record's classes as lists of fields: which members each class has,
// in declaration order and under which names. The binary mapping and the JSON
// form both walk these lists, so the two can never disagree about a name or
// an order.
//
// A visitor gets one call per member:
//   v.field(name, member)     for int32, bool, float, string, the quality
//                             setting, a nested record and the lists
//   v.intArray(name, member)  for the int32 array member (a plain array,
//                             where the same C++ type elsewhere is a list)
#pragma once

#include <string_view>

#include "game/PlayerData.h"

namespace save::fields {

// Left without a definition on purpose of the lookup: a type that no visitor overload takes falls
// to the visitor's template and from there to Record<T>, so a member of an unlisted class stops
// the build instead of being skipped at run time.
template <class T> struct Record;

// Each specialization serves reading and writing alike. S is deduced as const when ToJson passes a
// const record and as mutable when a reader fills one, so the member list is written once. V is
// taken by reference because visitors keep state between calls, such as the reader's member
// counter.
template <> struct Record<LevelProgress> {
    // Compared exactly with the class name in the stream, so changing this text makes existing
    // binary saves fail to load. It does not appear in the JSON.
    static constexpr std::string_view name = "LevelProgress";
    // Index into the graph reader's per-class arrays. Ids must be unique and lie in
    // 0..kRecordCount-1; two classes with the same id would share one slot cache.
    static constexpr int id = 0;
    // The calls must be the same ones in the same order on each visit, with no conditions. The
    // graph reader counts them and takes call k's slot from its cache, so a skipped call would
    // hand the following members their neighbours' values.
    template <class S, class V> static void visit(S& s, V& v) {
        v.field("levelID", s.levelID);
        v.field("objective_completed", s.objective_completed);
        v.field("objective_enemiesKilled", s.objective_enemiesKilled);
        v.field("objective_timerBeat", s.objective_timerBeat);
        v.field("objective_hpBeat", s.objective_hpBeat);
        v.field("finishTime", s.finishTime);
        v.field("numStars", s.numStars);
        v.field("coinsCollected", s.coinsCollected);
    }
};

template <> struct Record<CharacterUpgrades> {
    static constexpr std::string_view name = "CharacterUpgrades";
    static constexpr int id = 1;
    template <class S, class V> static void visit(S& s, V& v) {
        v.field("movementSpeed", s.movementSpeed);
        v.field("attackRate", s.attackRate);
        v.field("abilityEffect", s.abilityEffect);
        v.field("ability2Effect", s.ability2Effect);
        v.field("powerDuration", s.powerDuration);
        v.field("hitpointsEffect", s.hitpointsEffect);
        v.field("attackDamage", s.attackDamage);
        v.field("critChance", s.critChance);
        v.field("coins", s.coins);
        v.field("units", s.units);
    }
};

// Also used as a list element, where the name becomes part of the list's type name. The reader
// expects the text "System.Collections.Generic.List`1[[VehicleUpgrades," at the start, with the
// comma closing the element name so that a longer name does not match.
template <> struct Record<VehicleUpgrades> {
    static constexpr std::string_view name = "VehicleUpgrades";
    static constexpr int id = 2;
    template <class S, class V> static void visit(S& s, V& v) {
        v.field("characterID", s.characterID);
        v.field("HITPOINTS", s.HITPOINTS);
        v.field("SPINNING", s.SPINNING);
        v.field("MOVEMENT", s.MOVEMENT);
        v.field("BATTERY", s.BATTERY);
    }
};

// CharacterUpgrades has a "units" member too. That is no clash, since names are looked up within
// one object and need to be unique only inside their own class.
template <> struct Record<CharacterItems> {
    static constexpr std::string_view name = "CharacterItems";
    static constexpr int id = 3;
    template <class S, class V> static void visit(S& s, V& v) { v.field("units", s.units); }
};

// A member added to a list like this one affects the two forms differently: a binary save without
// it still loads and keeps the default, while JSON without it is refused as "missing".
template <> struct Record<ArcadeData> {
    static constexpr std::string_view name = "ArcadeData";
    static constexpr int id = 4;
    template <class S, class V> static void visit(S& s, V& v) {
        v.field("highscoreTank", s.highscoreTank);
        v.field("highscoreSniper", s.highscoreSniper);
        v.field("highscoreRifle", s.highscoreRifle);
        v.field("dailyBestTank", s.dailyBestTank);
        v.field("dailyBestSniper", s.dailyBestSniper);
        v.field("dailyBestRifle", s.dailyBestRifle);
    }
};

template <> struct Record<ProfileData> {
    static constexpr std::string_view name = "ProfileData";
    static constexpr int id = 5;
    template <class S, class V> static void visit(S& s, V& v) {
        v.field("publicResults", s.publicResults);
        v.field("playerName", s.playerName);
        v.field("playerGUID", s.playerGUID);
        v.field("playerCharacterID", s.playerCharacterID);
        v.field("numCoins", s.numCoins);
        v.field("xp", s.xp);
    }
};

template <> struct Record<SettingsData> {
    static constexpr std::string_view name = "SettingsData";
    static constexpr int id = 6;
    template <class S, class V> static void visit(S& s, V& v) {
        v.field("showNotifications", s.showNotifications);
        v.field("vibrate", s.vibrate);
        v.field("fixedJoysticks", s.fixedJoysticks);
        v.field("musicMuted", s.musicMuted);
        v.field("soundMuted", s.soundMuted);
        v.field("vibrateOnHitDisabled", s.vibrateOnHitDisabled);
        v.field("vibrateOnSecretsDisabled", s.vibrateOnSecretsDisabled);
        v.field("hideBlood", s.hideBlood);
    }
};

template <> struct Record<TutorialsData> {
    static constexpr std::string_view name = "TutorialsData";
    static constexpr int id = 7;
    template <class S, class V> static void visit(S& s, V& v) {
        v.field("vehicleTutorialCompleted", s.vehicleTutorialCompleted);
        v.field("basicTutorialCompleted", s.basicTutorialCompleted);
        v.field("vehicleExitTutorialCompleted", s.vehicleExitTutorialCompleted);
        v.field("vehicleBoostTutorialCompleted", s.vehicleBoostTutorialCompleted);
        v.field("vehicleBoost2TutorialCompleted", s.vehicleBoost2TutorialCompleted);
        v.field("joystickAimTutorialCompleted", s.joystickAimTutorialCompleted);
        v.field("grenadeTutorialCompleted", s.grenadeTutorialCompleted);
        v.field("spawnTutorialCompleted", s.spawnTutorialCompleted);
        v.field("sniperTutorialCompleted", s.sniperTutorialCompleted);
        v.field("sniperTutorial2Completed", s.sniperTutorial2Completed);
        v.field("nukeTutorialCompleted", s.nukeTutorialCompleted);
        v.field("upgradeTutorialCompleted", s.upgradeTutorialCompleted);
        v.field("freezeTutorialCompleted", s.freezeTutorialCompleted);
        v.field("loadingHintID", s.loadingHintID);
        v.field("loadingScreenID", s.loadingScreenID);
    }
};

// The root of both forms: the reader accepts only an object of this class as the stream's root,
// and the other records are reached from here. With 33 members it is the class that sets
// kMaxMembers, so a new line here calls for raising that constant to keep the member cached.
template <> struct Record<PlayerData> {
    static constexpr std::string_view name = "PlayerData";
    static constexpr int id = 8;
    template <class S, class V> static void visit(S& s, V& v) {
        v.field("levels_RIFLE", s.levels_RIFLE);
        v.field("levels_TANK", s.levels_TANK);
        v.field("levels_SNIPER", s.levels_SNIPER);
        v.field("levels_CAMPAIGN", s.levels_CAMPAIGN);
        v.field("unlockedVehicles", s.unlockedVehicles);
        v.field("vehicleUpgrades", s.vehicleUpgrades);
        v.field("characterUpgrades_RIFLE", s.characterUpgrades_RIFLE);
        v.field("characterUpgrades_TANK", s.characterUpgrades_TANK);
        v.field("characterUpgrades_SNIPER", s.characterUpgrades_SNIPER);
        v.field("characterItems", s.characterItems);
        v.field("areasUnlocked", s.areasUnlocked);
        v.field("lastAreaPlayed", s.lastAreaPlayed);
        v.field("dailyBestResetDay", s.dailyBestResetDay);
        v.field("dailyAwardDate", s.dailyAwardDate);
        v.field("numAwardsALL", s.numAwardsALL);
        v.field("numAwardsMONTH", s.numAwardsMONTH);
        v.field("numAwardsWEEK", s.numAwardsWEEK);
        v.field("numAwardsDAY", s.numAwardsDAY);
        v.field("adCount", s.adCount);
        v.field("adDay", s.adDay);
        v.field("adYear", s.adYear);
        v.field("startDay", s.startDay);
        v.field("notificationShowed", s.notificationShowed);
        // Calling field here would still compile, as the C++ type is the same as a list's, but the
        // graph reader would then look for a list object with _items and _size instead of a bare
        // Int32 array and reject the save. In JSON the two look alike.
        v.intArray("awards", s.awards);
        v.field("awardDate", s.awardDate);
        v.field("firstPowerUsed", s.firstPowerUsed);
        v.field("arcadeData", s.arcadeData);
        v.field("profileData", s.profileData);
        v.field("settingsData", s.settingsData);
        // The capital T is part of the stored name and names are matched by exact text, so it has
        // to stay unlike its neighbours.
        v.field("TutorialsData", s.TutorialsData);
        v.field("qualitySettingsFinal", s.qualitySettingsFinal);
        v.field("qualitySettings", s.qualitySettings);
        v.field("VERSION", s.VERSION);
    }
};

// One more than the highest id. A tenth record with id 9 needs this raised to 10 first, or the
// reader would index past the end of its arrays.
inline constexpr int kRecordCount = 9;
// Members of the largest class; sizes the reader's per-class slot cache
// (members past it are looked up by name every time).
inline constexpr size_t kMaxMembers = 33;

// The plus sign is how .NET writes a nested type's name. The reader compares the whole text and
// then takes the number from the object's "value__" member.
inline constexpr std::string_view kQualityClass = "GameManager+QualitySettings";
// The generic list's type name up to its element type.
inline constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[";
// Indexed by the setting's numeric value, so 2 is written as MEDIUM and MEDIUM is read as 2.
// Reordering would change the meaning of existing JSON. The error text in the JSON reader spells
// these names out separately.
inline constexpr std::string_view kQualityNames[] = {"UNSET", "LOW", "MEDIUM", "HIGH"};

}  // namespace save::fields
