// The game's collision layers and the masks built from them, kept in one
// place so that no query or set-up spells a layer number by hand.
#pragma once

#include <cstdint>

namespace vk::layers {

inline constexpr int kDefault = 0;
inline constexpr int kIgnoreRaycast = 2;
inline constexpr int kObstacles = 8;
inline constexpr int kPlanets = 9;
inline constexpr int kPlayerHitbox = 10;
inline constexpr int kAlarmZones = 11;
inline constexpr int kBodies = 12;
inline constexpr int kVision = 13;
inline constexpr int kBodyHitboxes = 14;

inline constexpr int kCount = 32;

constexpr uint32_t mask(int layer) { return layer >= 0 && layer < kCount ? (1u << layer) : 0u; }

inline constexpr uint32_t kEverything = 0xffffffffu;
// What queries look at unless told otherwise: every layer but "ignore raycast".
inline constexpr uint32_t kDefaultQueryMask = kEverything & ~mask(kIgnoreRaycast);
inline constexpr uint32_t kPlanetsMask = mask(kPlanets);            // 512
inline constexpr uint32_t kBodyHitboxesMask = mask(kBodyHitboxes);  // 0x4000

}  // namespace vk::layers
