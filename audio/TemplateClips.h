// The clips the templates put on weapons, bullets, grenades, mines, items,
// obstacles and characters, by resource path. The templates take them from
// here, and the clip check walks allTemplateClips() to be sure each exists.
#pragma once

#include <string>
#include <vector>

namespace clips {

inline constexpr const char* kKnife = "Sound/weapons/knife";
inline constexpr const char* kPistol = "Sound/weapons/pistol";
inline constexpr const char* kRifle = "Sound/weapons/rifle";
inline constexpr const char* kSniper = "Sound/weapons/sniper";
inline constexpr const char* kMiniGun = "Sound/weapons/minigun";
// The FIRE_NUKE row of the audio manager's sound table spells out this same path, so a rename has
// to be made in both places.
inline constexpr const char* kRpg = "Sound/weapons/rpg";
inline constexpr const char* kReload = "Sound/weapons/reload";
inline constexpr const char* kChangeWeapon = "Sound/weapons/change_weapon";
inline constexpr const char* kNoAmmo = "Sound/weapons/no_ammo";
inline constexpr const char* kBulletHit = "Sound/weapons/bullet_hit";
inline constexpr const char* kBulletMiss = "Sound/weapons/bullet_miss";
inline constexpr const char* kRocketThruster = "Sound/weapons/rocket_thruster";
inline constexpr const char* kGrenadeThrow = "Sound/weapons/grenade_throw";
inline constexpr const char* kGrenadeBlast = "Sound/weapons/grenade_blast";
inline constexpr const char* kMineBeep = "Sound/weapons/mine_beep";
inline constexpr const char* kMineBlast = "Sound/weapons/mine_blast";
inline constexpr const char* kExplosionSmall = "Sound/Explosions/small";
inline constexpr const char* kExplosionMedium = "Sound/Explosions/medium";
inline constexpr const char* kExplosionBig = "Sound/Explosions/big";
inline constexpr const char* kExplosionHuge = "Sound/Explosions/huge";
inline constexpr const char* kFrostNova = "Sound/Characters/frost_nova";
inline constexpr const char* kDodge = "Sound/Characters/dodge";
inline constexpr const char* kDodgeFire = "Sound/Characters/dodge_fire";
inline constexpr const char* kDodgeFireShort = "Sound/Characters/dodge_fire_short";
// Also the clip of the audio manager's ALARM sound, which has its own copy of the path.
inline constexpr const char* kAlarm = "Sound/Characters/alarmBuzzer";
inline constexpr const char* kSplat = "Sound/Characters/splat";
// The voice lines are arrays of variants, three for each male set and two for each female set. The
// loops in allTemplateClips() take their size from the array, so a variant added here is listed
// without further change.
inline constexpr const char* kMaleDeath[] = {"Sound/Characters/male_death_0", "Sound/Characters/male_death_1",
                                             "Sound/Characters/male_death_2"};
inline constexpr const char* kMaleDamage[] = {"Sound/Characters/male_damage_0", "Sound/Characters/male_damage_1",
                                              "Sound/Characters/male_damage_2"};
inline constexpr const char* kFemaleDeath[] = {"Sound/Characters/female_death_0", "Sound/Characters/female_death_1"};
inline constexpr const char* kFemaleDamage[] = {"Sound/Characters/female_damage_0",
                                                "Sound/Characters/female_damage_1"};
// Shares its file with the audio manager's COIN sound, so replacing the file changes both.
inline constexpr const char* kCoin = "Sound/2D/coin";
inline constexpr const char* kPickup = "Sound/Items/pickup";
inline constexpr const char* kPickupPower = "Sound/Items/pickup_power";
// The audio manager plays this file as well, for TUTORIAL_COMPLETED and SPAWN_COMPLETED.
inline constexpr const char* kHostageRescued = "Sound/2D/hostage_rescued";
inline constexpr const char* kObstacleHit = "Sound/Obstacles/hit";
inline constexpr const char* kObstacleDestroy = "Sound/Obstacles/destroy";

// What each clip is for, which decides the length and loudness it must have.
enum class Use { Shot, Click, Impact, Explosion, Loop, Voice, Cue };

// The path points at a string literal, which lives as long as the program, so entries can be
// copied and kept freely.
struct Entry {
    const char* path;
    Use use;
};

// Builds a new list on each call: 32 single clips, then ten voice variants, 42 entries in all. A
// single clip constant added above must also be entered here by hand with its use, or a walk over
// this list will miss it. Nothing removes duplicates, so a path entered twice would come out
// twice.
inline std::vector<Entry> allTemplateClips() {
    std::vector<Entry> v = {
        {kKnife, Use::Shot}, {kPistol, Use::Shot}, {kRifle, Use::Shot}, {kSniper, Use::Shot},
        {kMiniGun, Use::Shot}, {kRpg, Use::Shot}, {kReload, Use::Click}, {kChangeWeapon, Use::Click},
        {kNoAmmo, Use::Click}, {kBulletHit, Use::Impact}, {kBulletMiss, Use::Impact},
        {kRocketThruster, Use::Loop}, {kGrenadeThrow, Use::Click}, {kGrenadeBlast, Use::Explosion},
        {kMineBeep, Use::Loop}, {kMineBlast, Use::Explosion}, {kExplosionSmall, Use::Explosion},
        {kExplosionMedium, Use::Explosion}, {kExplosionBig, Use::Explosion}, {kExplosionHuge, Use::Explosion},
        {kFrostNova, Use::Cue}, {kDodge, Use::Cue}, {kDodgeFire, Use::Cue}, {kDodgeFireShort, Use::Cue},
        {kAlarm, Use::Loop}, {kSplat, Use::Impact}, {kCoin, Use::Cue}, {kPickup, Use::Cue},
        {kPickupPower, Use::Cue}, {kHostageRescued, Use::Cue}, {kObstacleHit, Use::Impact},
        {kObstacleDestroy, Use::Explosion},
    };
    // Voice variants all get the same use, so they are appended in loops instead of being written
    // out one by one. The order is male death, male damage, female death, female damage.
    for (const char* p : kMaleDeath) v.push_back({p, Use::Voice});
    for (const char* p : kMaleDamage) v.push_back({p, Use::Voice});
    for (const char* p : kFemaleDeath) v.push_back({p, Use::Voice});
    for (const char* p : kFemaleDamage) v.push_back({p, Use::Voice});
    return v;
}

}  // namespace clips
