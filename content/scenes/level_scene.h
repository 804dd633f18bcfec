// The builder every level scene of ours shares: a level is a table of
// planets and of what stands where on each (obstacles, crate areas, spawn
// points) in spherical coordinates, plus the look (sun, ambient, sky) and
// the camera. The builder makes the controller object, the game area and its
// holders, the planets from their template, every placement from its
// template (standing upright on the surface), the object named "Player",
// the camera, the sun and the HUD canvas.
#pragma once

#include <string>
#include <vector>

#include "characters/PlayerCharacter.h"
#include "level/LevelManager.h"
#include "platform/core/math.h"
#include "platform/render/color.h"

namespace vk {
class Scene;
}

// Where a thing stands on a planet: `polar` degrees from the planet's top
// (+Y, where the player starts), `azimuth` degrees about the planet's up
// axis from +Z towards +X, `heading` degrees about the thing's own up axis.
struct SurfacePlacement {
    const char* prefab;
    float polar;
    float azimuth;
    float heading = 0.0f;
    float scale = 1.0f;
};

// The player's character is made at the origin (and so is the tank arcade's
// vehicle), so each level's main planet sits with its top this far below the
// origin: a ball of the soldier's radius at the origin rests on the surface.
inline constexpr float kSurfaceBelowOrigin = 7.75f;

// A point of an enemy's patrol route, on the same planet as the enemy.
struct RoutePoint {
    float polar;
    float azimuth;
    float stopDuration = 0.0f;  // seconds the enemy waits there
};

// Which of the game area's holders a placed enemy stands under: the level's
// own enemies, or one of the two sets a tutorial shows in turn (the first
// through the opening steps, the second from the ability step on).
enum class EnemyHolder { Enemies, Tutorial1, Tutorial2 };

// An enemy soldier placed by hand (campaign-style levels and tutorials):
// where he stands, what he carries and the route he walks. His first
// waypoint is his start; `route` lists the ones after it.
struct EnemyPlacement {
    float polar;
    float azimuth;
    float heading;
    PlayerCharacter::HumanWeapons weapon;
    std::vector<RoutePoint> route;
    bool reverseRoute = false;
    // Runs to press a free alarm button near by before turning on the player.
    bool seeksAlarms = false;
    EnemyHolder holder = EnemyHolder::Enemies;
};

struct PlanetLayout {
    vk::Vec3 centre{0.0f};
    std::vector<SurfacePlacement> placements;
    std::vector<EnemyPlacement> enemies;
};

// The level controller's preset fields that differ between our levels.
struct LevelPreset {
    bool isArcade = true;
    LevelManager::ArcadeTypes arcadeType = LevelManager::ArcadeTypes::RIFLE;
    LevelManager::GameTypes gameType = LevelManager::GameTypes::ARCADE;
    std::string levelID;
    PlayerCharacter::HumanWeapons levelWeaponStart = PlayerCharacter::HumanWeapons::ASSAULT_RIFLE;
    // The soldier's bullets at the start; -1 (none, as 0) suits arcade play,
    // which spends no ammunition. A campaign level must hand some out.
    int32_t startAmmo = -1;
    int32_t startAmmoSpecial = -1;
};

struct LevelLook {
    vk::Vec3 sunDirection;  // the way the light travels
    vk::Color sunColor;
    float sunIntensity;
    vk::Color ambient;
    vk::Color skyTop;
    vk::Color skyHorizon;
    vk::Color skyBottom;
};

struct LevelLayout {
    // Entry 0 is the main planet: the player's, the one effects align to.
    std::vector<PlanetLayout> planets;
    LevelLook look;
    vk::Vec3 cameraPosition;
    vk::Vec3 cameraTarget;
    // Vertical, in degrees. Narrow, because the camera hangs 7.75 above a
    // planet of radius 7.5: a wide lens would take in the whole ball and leave
    // the soldier a speck; this one frames a few strides round him.
    float cameraFieldOfView = 36.0f;
    // Zero: the main planet's outward normal under the camera.
    vk::Vec3 cameraUp{0.0f};
    LevelPreset preset;
};

// The unit direction of a placement from its planet's centre.
vk::Vec3 surfaceDirection(float polar, float azimuth);
// Its rotation: up along that direction, turned by `heading` about it.
vk::Quat surfaceRotation(float polar, float azimuth, float heading);

void buildLevelScene(vk::Scene& scene, const LevelLayout& layout);
