/*
 * Turns a LevelLayout table into a scene: the planets, the game area's holders, the placements,
 * the enemies with their routes, then the player, camera, sun and HUD. buildLevelScene drives it
 * and collects what it makes in a LevelSceneParts, which wireController reads to add and fill the
 * LevelManager. Things on a planet are set through surfaceDirection and surfaceRotation, which
 * must agree for them to stand upright. The spawn and enemy counters run on across planets, so
 * table order decides the numbers.
 */
#include "content/scenes/level_scene.h"

#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "characters/Player.h"
#include "content/prefabs/level_prefabs.h"
#include "content/scenes/level_visuals.h"
#include "content/scenes/level_wiring.h"
#include "content/templates/human_templates.h"
#include "level/GameArea.h"
#include "level/SpawnPoint.h"
#include "planets/Waypoint.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/gameobject.h"
#include "platform/log.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/render_settings.h"
#include "platform/render/sky_gradient.h"

namespace {

using vk::Vec3;

// Below the planet and out of every magnet's reach: the warm-up objects
// stand here for their moment behind the loading screen.
const Vec3 kGarbagePosition{0.0f, -40.0f, 0.0f};

vk::Transform& holder(vk::Scene& scene, vk::GameObject& parent, const char* name) {
    return scene.createObject(name, &parent.transform()).transform();
}

// Pointers borrowed from the scene for the length of the build; the last two holders are not
// stored in the GameArea here.
struct Holders {
    GameArea* area;
    vk::Transform* crateAreas;
    vk::Transform* spawnPoints;
};

Holders buildGameArea(vk::Scene& scene) {
    vk::GameObject& go = scene.createObject("GameArea");
    auto* area = go.addComponent<GameArea>();
    area->levelObjects = holder(scene, go, "levelObjects");
    area->enemyObjects = holder(scene, go, "enemyObjects");
    area->itemObjects = holder(scene, go, "itemObjects");
    area->alliedObjects = holder(scene, go, "alliedObjects");
    area->hostageObjects = holder(scene, go, "hostageObjects");
    area->natureObjects = holder(scene, go, "natureObjects");
    area->tutorialObjects1 = holder(scene, go, "tutorialObjects1");
    area->tutorialObjects2 = holder(scene, go, "tutorialObjects2");
    return {area, &holder(scene, go, "crateAreas"), &holder(scene, go, "spawnPoints")};
}

// Makes one placement under the holder its kind calls for. `spawnId` is shared by every call of
// one build and goes up only when the object made carries a SpawnPoint, so an unknown prefab or a
// failed instantiate leaves no gap in the IDs.
void place(const SurfacePlacement& p, const Vec3& centre, const Holders& holders, int& spawnId) {
    std::string_view prefab = p.prefab;
    const ObstacleKind* kind = findObstacleKind(prefab);
    vk::Transform* parent = nullptr;
    float lift = 0.0f;
    if (kind) {
        parent = (kind->holder == ObstacleHolder::Nature ? holders.area->natureObjects : holders.area->levelObjects).get();
        // The minus moves an obstacle towards the planet's centre by kGroundSink; crate areas and
        // spawn points keep a lift of 0.
        lift = -kGroundSink;
    } else if (prefab == kCrateAreaPrefab) {
        parent = holders.crateAreas;
    } else if (prefab == kSpawnPointPrefab) {
        parent = holders.spawnPoints;
    } else {
        vk::log::warn("Level: {} is not a kind a level places", prefab);
        return;
    }
    Vec3 at = centre + surfaceDirection(p.polar, p.azimuth) * (kPlanetRadius + lift);
    vk::Ref<vk::GameObject> made =
        vk::Resources::instantiate(prefab, at, surfaceRotation(p.polar, p.azimuth, p.heading), parent);
    vk::GameObject* go = made.get();
    if (!go) return;
    go->transform().setLocalScale(Vec3(p.scale));
    if (auto* sp = go->getComponent<SpawnPoint>()) sp->ID = spawnId++;
}

// An enemy soldier from the character template, standing on the surface
// with his ball at rest on it, under the game area holder he belongs to; his route
// as waypoints under `waypoints`, the first one where he starts.
void placeEnemy(const EnemyPlacement& e, const Vec3& centre, const Holders& holders, vk::Transform& waypoints,
                int index) {
    // Measured from the planet's centre, not its surface: on a planet of radius 7.5 the 7.75
    // leaves 0.25 for the ball under the soldier.
    const float ballHeight = kSurfaceBelowOrigin;
    Vec3 at = centre + surfaceDirection(e.polar, e.azimuth) * ballHeight;
    vk::Transform* parent = e.holder == EnemyHolder::Tutorial1   ? holders.area->tutorialObjects1.get()
                            : e.holder == EnemyHolder::Tutorial2 ? holders.area->tutorialObjects2.get()
                                                                 : holders.area->enemyObjects.get();
    vk::GameObject* go = vk::Resources::instantiate(kHumanCharacterTemplate, at,
                                                    surfaceRotation(e.polar, e.azimuth, e.heading), parent)
                             .get();
    if (!go) return;
    go->name = "Enemy " + std::to_string(index + 1);
    auto* pc = go->getComponent<PlayerCharacter>();
    if (!pc) return;
    pc->isPlayer = false;
    pc->humanWeapon = e.weapon;
    pc->reverseRoute = e.reverseRoute;
    // The table's flag has the opposite sense to the character's, hence the negation.
    pc->ignoreTargetFollow = !e.seeksAlarms;
    // Waypoints are children of the shared `waypoints` object rather than of the soldier, so they
    // stay put while he walks. A heading of 0 only stands them upright.
    auto addPoint = [&](float polar, float azimuth, float stop, int n) {
        vk::GameObject& w = waypoints.gameObject().scene().createObject(
            go->name + " waypoint " + std::to_string(n), &waypoints);
        w.transform().setPosition(centre + surfaceDirection(polar, azimuth) * ballHeight);
        w.transform().setRotation(surfaceRotation(polar, azimuth, 0.0f));
        auto* wp = w.addComponent<Waypoint>();
        wp->stopDuration = stop;
        pc->waypoints.emplace_back(wp);
    };
    // Point 0 has to go in first, because the list keeps the order of the calls: a route of two
    // points gives waypoints 0, 1 and 2.
    addPoint(e.polar, e.azimuth, 0.0f, 0);
    for (size_t i = 0; i < e.route.size(); ++i)
        addPoint(e.route[i].polar, e.route[i].azimuth, e.route[i].stopDuration, static_cast<int>(i + 1));
}

// `layout.planets` must not be empty, since a zero `cameraUp` falls back on the first planet's
// centre; buildLevelScene checks that before it calls.
vk::Camera& buildCamera(vk::Scene& scene, const LevelLayout& layout) {
    vk::GameObject& go = scene.createObject("Main Camera");
    go.tag = "MainCamera";
    go.transform().setPosition(layout.cameraPosition);
    Vec3 toTarget = vk::math::normalizeSafe(layout.cameraTarget - layout.cameraPosition);
    // Up as the main planet's outward normal under the camera.
    Vec3 up = glm::length(layout.cameraUp) > 0.0f
                  ? layout.cameraUp
                  : vk::math::normalizeSafe(layout.cameraPosition - layout.planets.front().centre);
    go.transform().setRotation(vk::math::lookRotation(toTarget, up));
    auto* cam = go.addComponent<vk::Camera>();
    cam->fieldOfView = layout.cameraFieldOfView;
    cam->nearClipPlane = 0.2f;
    cam->farClipPlane = 300.0f;
    cam->backgroundColor = layout.look.skyHorizon;
    auto* sky = go.addComponent<vk::SkyGradient>();
    sky->topColor = layout.look.skyTop;
    sky->horizonColor = layout.look.skyHorizon;
    sky->bottomColor = layout.look.skyBottom;
    go.addComponent<vk::AudioListener>();
    return *cam;
}

void buildSun(vk::Scene& scene, const LevelLook& look) {
    vk::GameObject& go = scene.createObject("Sun");
    go.transform().setForward(vk::math::normalizeSafe(look.sunDirection));
    auto* sun = go.addComponent<vk::Light>();
    sun->type = vk::LightType::Directional;
    sun->color = look.sunColor;
    sun->intensity = look.sunIntensity;
    sun->shadows = vk::LightShadows::Soft;
    sun->shadowStrength = 0.7f;
}

}  // namespace

// At polar 0 the sine is 0 and every azimuth gives the top, (0, 1, 0). At polar 90, azimuth 0
// gives +Z and azimuth 90 gives +X.
Vec3 surfaceDirection(float polar, float azimuth) {
    float p = polar * vk::math::kDeg2Rad;
    float a = azimuth * vk::math::kDeg2Rad;
    return {std::sin(p) * std::sin(a), std::cos(p), std::sin(p) * std::cos(a)};
}

// Quaternion products act from the right, so a vector is turned by heading, then polar, then
// azimuth. Heading leaves up alone, so at polar 90 and azimuth 90 up goes from +Y to +Z and then
// to +X, as surfaceDirection gives. At polar 0 heading and azimuth share an axis and add up: 30
// and 40 make 70.
vk::Quat surfaceRotation(float polar, float azimuth, float heading) {
    // Tip the up axis over towards the azimuth, then turn about the new up.
    vk::Quat tip = vk::math::angleAxis(azimuth, vk::math::kUp) * vk::math::angleAxis(polar, vk::math::kRight);
    return tip * vk::math::angleAxis(heading, vk::math::kUp);
}

void buildLevelScene(vk::Scene& scene, const LevelLayout& layout) {
    if (layout.planets.empty()) {
        vk::log::error("Level: a level needs at least one planet");
        return;
    }
    // World gravity goes to zero because the planets' magnets do the pulling; a steady downward
    // force would drag bodies off the sides and undersides.
    if (vk::PhysicsWorld* world = vk::PhysicsWorld::of(scene)) world->setGravity(Vec3(0.0f));
    vk::RenderSettings& rs = vk::RenderSettings::current();
    rs.ambientLight = layout.look.ambient;
    rs.shadowDistance = 40.0f;

    LevelSceneParts parts;
    parts.controller = &scene.createObject("LevelManager");
    parts.garbageObjects = &scene.createObject("GarbageObjects");
    parts.garbageObjects->transform().setPosition(kGarbagePosition);
    parts.garbageObjects->setActive(false);

    vk::Transform& planets = scene.createObject("Planets").transform();
    for (size_t i = 0; i < layout.planets.size(); ++i) {
        vk::GameObject* planet =
            vk::Resources::instantiate(kPlanetPrefab, layout.planets[i].centre, vk::math::kIdentity, &planets).get();
        // If a planet cannot be made the build ends here, before any placement, camera or HUD
        // exists.
        if (!planet) return;
        planet->name = i == 0 ? "Planet" : "Planet " + std::to_string(i + 1);
        if (i == 0) parts.defaultPlanet = &planet->transform();
    }

    Holders holders = buildGameArea(scene);
    int spawnId = 1;  // wave tables and the fallback rotation count markers from 1
    for (const PlanetLayout& planet : layout.planets)
        for (const SurfacePlacement& p : planet.placements) place(p, planet.centre, holders, spawnId);
    vk::Transform* waypoints = nullptr;
    // Goes up for every table entry, even when the soldier could not be made, so the names follow
    // the tables.
    int enemyIndex = 0;
    for (const PlanetLayout& planet : layout.planets)
        for (const EnemyPlacement& e : planet.enemies) {
            if (!waypoints) waypoints = &scene.createObject("Waypoints").transform();
            placeEnemy(e, planet.centre, holders, *waypoints, enemyIndex++);
        }

    // The player's character is made under this object at set-up, at the origin.
    // A campaign level sets up every body under the game area, the player's
    // among them; an arcade level sets the player's up itself.
    parts.player = &scene.createObject("Player", layout.preset.isArcade ? nullptr : &holders.area->transform());
    parts.player->addComponent<Player>();
    wirePlayerInput(*parts.player);

    // The camera and the HUD have to exist before wireController, which copies their pointers out
    // of `parts`.
    parts.camera = &buildCamera(scene, layout);
    buildSun(scene, layout.look);
    parts.ui = buildLevelHudCanvas(scene);
    wireController(parts, layout.preset);
    // The LevelManager exists only after wireController. The visuals come last because they walk
    // the children the two holders have at this moment; an obstacle placed later would not get its
    // fade preset from this call.
    if (auto* lm = parts.controller->getComponent<LevelManager>())
        wireLevelVisuals(*lm, parts.camera, {holders.area->levelObjects.get(), holders.area->natureObjects.get()});
}
