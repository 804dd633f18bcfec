// The pieces levels are built from, as templates reached by path: the planet
// ("prefabs/Level/PLANET") and the obstacle kinds that stand on it
// (buildings, boxes, rocks, trees, the barrel the hazard spawner also uses,
// the reflecting plate),
// the crate-spawning area and the spawn point. Every obstacle's root sits at
// its base with its up axis as the obstacle's up, carries the collider and an
// ObstacleHitbox, and its visible parts hang below it.
#pragma once

#include <span>
#include <string_view>

#include "platform/physics/layers.h"

// Every planet in our levels has this radius: surface alignment puts things
// 7.5 + h from a planet's centre, whatever planet it is.
inline constexpr float kPlanetRadius = 7.5f;
// The planet's hand-over trigger reaches this far from its centre: far
// enough to hold a body standing on the planet, and into the neck when a
// neighbour is near (see the two-planet scene).
inline constexpr float kPlanetHitboxRadius = 8.4f;
// Obstacles are sunk this much into the ground so that their flat bases do
// not show a seam over the planet's facets.
inline constexpr float kGroundSink = 0.04f;

// Room kept round a crate area and a spawn point when placing things.
inline constexpr float kCrateAreaFootprint = 1.3f;
inline constexpr float kSpawnPointClearance = 0.5f;

inline constexpr const char* kPlanetPrefab = "prefabs/Level/PLANET";
inline constexpr const char* kCrateAreaPrefab = "prefabs/Level/CRATE_AREA";
inline constexpr const char* kSpawnPointPrefab = "prefabs/Level/SPAWN_POINT";
inline constexpr const char* kBarrelPrefab = "prefabs/Hazards/Barrel";

// Short names for what the level layouts place, so a layout reads as a list.
namespace placed {
inline constexpr const char* HOUSE = "prefabs/Level/HOUSE";
inline constexpr const char* BUNKER = "prefabs/Level/BUNKER";
inline constexpr const char* BOX = "prefabs/Level/BOX";
inline constexpr const char* CRATE = "prefabs/Level/CRATE";
inline constexpr const char* BARREL = kBarrelPrefab;
inline constexpr const char* ROCK = "prefabs/Level/ROCK";
inline constexpr const char* TREE_PINE = "prefabs/Level/TREE_PINE";
inline constexpr const char* TREE_ROUND = "prefabs/Level/TREE_ROUND";
inline constexpr const char* AREA = kCrateAreaPrefab;
inline constexpr const char* SPAWN = kSpawnPointPrefab;
}  // namespace placed

// Which game-area holder a kind goes under: built things under levelObjects,
// grown things under natureObjects (both are obstacles to the level).
enum class ObstacleHolder { Level, Nature };

struct ObstacleKind {
    const char* path;
    // Radius of the ground the obstacle covers at scale 1, for spacing.
    float footprint;
    ObstacleHolder holder;
};

// Every obstacle kind, in one table.
std::span<const ObstacleKind> obstacleKinds();
// The kind of a template path, or null.
const ObstacleKind* findObstacleKind(std::string_view path);

// The magnet settings every planet template carries, handed to the level
// wiring: pull within outerRadius (past innerRadius) with magnetForce.
struct PlanetPull {
    float magnetForce;
    float innerRadius;
    float outerRadius;
};
PlanetPull planetPull();

void registerLevelPrefabs();
