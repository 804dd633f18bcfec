// The short-lived effect templates the level controller creates, and how
// long each lives. The content registers a template under every path here;
// the controller and the tests read the same table, so a renamed template
// cannot slip by either of them.
#pragma once

#include <string>
#include <string_view>

#include "visuals/ExplosionEffect.h"
#include "visuals/ExplosionLight.h"

namespace levelEffects {

inline constexpr std::string_view kFolder = "prefabs/Effects/";

struct ExplosionTemplate {
    std::string_view name;  // under kFolder
    bool scaled;            // takes the caller's scaling
    float alertRadius;      // enemies within it are alerted; 0: nobody
};
const ExplosionTemplate& explosionTemplate(ExplosionEffect::ExplosionTypes type);
std::string explosionPath(ExplosionEffect::ExplosionTypes type);

// "ExplosionLight" for LARGE, "WeaponLight" for the other kinds.
std::string lightPath(ExplosionLight::LightTypes type);

// The three kinds of blood (1 a hit, 2 a spray, 3 a kill's splat).
inline constexpr int kBloodKinds = 3;
std::string bloodPath(int explosionType);

inline constexpr std::string_view kCoinEffect = "prefabs/Effects/CoinEffect";
inline constexpr std::string_view kCooldownEffect = "prefabs/Effects/Items/CooldownEffect";
inline constexpr std::string_view kHealEffect = "prefabs/Effects/Items/HealEffect";
inline constexpr std::string_view kBonusEffect = "prefabs/Effects/Items/BonusEffect";

// Lifetimes in scaled seconds: each effect is gone by then, whether or not
// its particles have finished.
inline constexpr float kExplosionSeconds = 3.0f;
inline constexpr float kLightSeconds = 0.3f;
inline constexpr float kBloodSeconds = 3.0f;
inline constexpr float kPickupSeconds = 5.1f;

// Effects shown before the game starts (the warm-up behind the loading
// screen) run this many times faster, so they are over before it lifts.
inline constexpr float kExplosionWarmUpSpeed = 4.75f;
inline constexpr float kNukeWarmUpSpeed = 8.5f;
inline constexpr float kBloodWarmUpSpeed = 3.0f;
inline constexpr float kPickupWarmUpSpeed = 3.0f;

// How far above the ground an adjusted effect stands (times its scaling).
inline constexpr float kLift = 0.2f;
// Blood is drawn this big, give or take a little so no two splashes match.
inline constexpr float kBloodScale = 0.24f;
inline constexpr float kBloodScaleMin = 0.925f;
inline constexpr float kBloodScaleMax = 1.075f;

}  // namespace levelEffects
