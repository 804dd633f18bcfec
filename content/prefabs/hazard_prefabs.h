// The area weapons as templates reached by path: the two thrown grenades
// ("prefabs/grenades/" + the grenade type's name), the second grenade's
// model for pick-ups, the planted mine the hazard spawner re-creates, and
// a reflecting wall that bounces bullets.
#pragma once

inline constexpr const char* kGrenade1Prefab = "prefabs/grenades/GRENADE_1";
inline constexpr const char* kGrenade2Prefab = "prefabs/grenades/GRENADE_2";
inline constexpr const char* kGrenadeGraphics2Prefab = "prefabs/Grenades/GrenadeGraphics_2";
inline constexpr const char* kMinePrefab = "prefabs/Hazards/Mine";
inline constexpr const char* kReflectorPrefab = "prefabs/Level/REFLECTOR";

// Ball radius of a grenade's body.
inline constexpr float kGrenadeRadius = 0.07f;
// Markers round a grenade's blast ring.
inline constexpr int kGrenadeRingMarkers = 16;

void registerHazardPrefabs();
