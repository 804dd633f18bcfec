/*
 * Compares built level scenes with the layout tables that describe them, and checks the prefabs,
 * placement maths and sky dome behind them. Every row of the scene table pairs a scene name with
 * the function returning its layout; the parameterised fixture loads that scene, and its tests
 * count and measure the live objects against the layout. The spacing test works on the table's
 * numbers alone. The remaining tests stand outside the fixture, and those that instantiate
 * templates create an engine and register the content first.
 */
#include <gtest/gtest.h>

#include <string_view>

#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "characters/CharacterPowerEffects.h"
#include "characters/Player.h"
#include "combat/ObstacleHitbox.h"
#include "content/content.h"
#include "content/prefabs/level_prefabs.h"
#include "content/prefabs/placeholder_prefabs.h"
#include "content/scenes/arcade_rifle.h"
#include "content/scenes/skirmish.h"
#include "content/scenes/tutorial_scenes.h"
#include "content/scenes/two_planets.h"
#include "level/CrateSpawningArea.h"
#include "level/GameArea.h"
#include "level/LevelManager.h"
#include "level/SpawnPoint.h"
#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "ui/UI_game.h"
#include "platform/core/scene_manager.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_kit.h"
#include "platform/render/sky_gradient.h"
#include "visuals/Effect.h"

namespace {

using vk::Vec3;

// The layout is held as a function pointer, so the table needs no layout to exist while statics
// are being initialised; a test calls it when it runs.
struct SceneCase {
    const char* name;
    const LevelLayout& (*layout)();
};

// Each row runs the whole set of fixture tests, so a scene must be paired with its own layout or
// the counts and positions will disagree.
const SceneCase kScenes[] = {
    {kArcadeRifleScene, arcadeRifleLayout},
    {kTwoPlanetsScene, twoPlanetsLayout},
    {kSkirmishScene, skirmishLayout},
    {kTutorialRifleScene, tutorialRifleLayout},
    {kTutorialTankScene, tutorialTankLayout},
    {kTutorialSniperScene, tutorialSniperLayout},
};

// A level scene loaded into a bare engine: its world only, a frame run so
// every awake has happened.
class LevelScene : public ::testing::TestWithParam<SceneCase> {
protected:
    // The engine member is constructed before this body runs, and the content is registered before
    // the load that draws on it.
    LevelScene() {
        registerContent();
        vk::SceneManager::load(GetParam().name);
        engine.runFrames(1);
    }

    vk::Scene& scene() { return engine.scene(); }

    // The layer test matters because each planet has a child sphere collider too, its hand-over
    // trigger, which sits on another layer and would double the count.
    std::vector<vk::SphereCollider*> planets() {
        std::vector<vk::SphereCollider*> out;
        for (auto* c : scene().findObjectsOfType<vk::SphereCollider>())
            if (c->gameObject().layer() == vk::layers::kPlanets) out.push_back(c);
        return out;
    }

    // The centre of the planet nearest to p.
    Vec3 nearestCentre(const Vec3& p) {
        // Without any planet the result is the origin, as nothing replaces this start value.
        Vec3 best{0.0f};
        float bestGap = 1e9f;
        for (auto* planet : planets()) {
            Vec3 c = planet->transform().position();
            // The comma joins both assignments into one statement under the condition, so the gap
            // and the centre change together.
            if (glm::distance(p, c) < bestGap) bestGap = glm::distance(p, c), best = c;
        }
        return best;
    }

    // The lift is the signed height of the object's origin above the planet's surface: 0 for
    // markers, negative for things sunk into the ground. Upright means within about 0.8 degrees of
    // the surface normal, the angle whose cosine is 0.9999.
    void expectOnSurface(vk::Transform& t, float lift, const std::string& what) {
        Vec3 centre = nearestCentre(t.position());
        Vec3 normal = glm::normalize(t.position() - centre);
        EXPECT_NEAR(glm::distance(t.position(), centre), kPlanetRadius + lift, 1e-3f) << what;
        EXPECT_GT(glm::dot(t.up(), normal), 0.9999f) << what << " does not stand upright";
    }

    vk::Engine engine;
};

TEST_P(LevelScene, PlanetsHaveTheStandardRadiusAndAHandOverTrigger) {
    auto found = planets();
    ASSERT_EQ(found.size(), GetParam().layout().planets.size());
    for (auto* planet : found) {
        // A plain number and not the shared constant, so this pins the actual size; the tests
        // below measure from kPlanetRadius and would follow a change of it.
        EXPECT_FLOAT_EQ(planet->radius(), 7.5f);
        // What the level controller reads as the planet radius: the bounds' half height.
        EXPECT_NEAR(planet->bounds().extents.y, 7.5f, 1e-4f);
        EXPECT_FALSE(planet->isTrigger());
        vk::GameObject* hit = planet->gameObject().transform().find("PlanetHitbox")
                                  ? &planet->gameObject().transform().find("PlanetHitbox")->gameObject()
                                  : nullptr;
        ASSERT_NE(hit, nullptr) << planet->gameObject().name;
        auto* trigger = hit->getComponent<vk::SphereCollider>();
        ASSERT_NE(trigger, nullptr);
        EXPECT_TRUE(trigger->isTrigger());
        EXPECT_EQ(hit->layer(), vk::layers::kIgnoreRaycast) << "ground probes would hit the trigger";
        // A ball of radius 0.25 resting on the ground reaches 0.5 above it, so with a planet
        // radius of 7.5 the trigger has to extend beyond 8.0.
        EXPECT_GT(trigger->radius(), kPlanetRadius + 0.5f) << "a body on the planet must stay inside";
    }
    EXPECT_EQ(scene().find("Planet")->layer(), vk::layers::kPlanets);
}

TEST_P(LevelScene, HasTheObjectsTheLevelSetUpLooksFor) {
    EXPECT_NE(scene().find("LevelManager"), nullptr);
    vk::GameObject* garbage = nullptr;
    for (vk::Transform* root : scene().rootTransforms())
        if (root->gameObject().name == "GarbageObjects") garbage = &root->gameObject();
    ASSERT_NE(garbage, nullptr);
    // Built hidden; the controller's warm-up shows it behind the loading
    // screen until the deferred initialisation removes it.
    const LevelManager* controller = scene().findObjectOfType<LevelManager>(true);
    // Which state is right depends on how far the controller has got after the single frame. If
    // there is no controller, or its set-up is done or not pending, the object must be inactive.
    const bool warmingUp = controller && !controller->firstSetup && controller->initDelayPending;
    EXPECT_EQ(garbage->activeSelf(), warmingUp);
    vk::GameObject* player = scene().find("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_NE(player->getComponent<Player>(), nullptr);
    auto* area = scene().findObjectOfType<GameArea>();
    ASSERT_NE(area, nullptr);
    // These are references filled in when the scene is built; a null here means that one was left
    // unconnected.
    for (auto* h : {&area->levelObjects, &area->enemyObjects, &area->itemObjects, &area->alliedObjects,
                    &area->hostageObjects, &area->natureObjects, &area->tutorialObjects1, &area->tutorialObjects2})
        EXPECT_NE(h->get(), nullptr);
    vk::Camera* cam = vk::Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_NE(cam->getComponent<vk::SkyGradient>(), nullptr);
    EXPECT_NE(cam->transform().find("Sky"), nullptr);
    // The checks apply to the light this search returns, so a scene with further lights must still
    // yield the sun here.
    auto* sun = scene().findObjectOfType<vk::Light>();
    ASSERT_NE(sun, nullptr);
    EXPECT_EQ(sun->type, vk::LightType::Directional);
    EXPECT_EQ(sun->shadows, vk::LightShadows::Soft);
    auto* lm = scene().findObjectOfType<LevelManager>(true);
    ASSERT_NE(lm, nullptr);
    ASSERT_NE(lm->UI_game.get(), nullptr) << "the controller reaches the HUD";
    EXPECT_EQ(lm->UI.get(), &lm->UI_game->gameObject());
}

TEST_P(LevelScene, EveryObstacleStandsUprightOnTheSurfaceWithItsCollider) {
    auto* area = scene().findObjectOfType<GameArea>();
    ASSERT_NE(area, nullptr);
    auto obstacles = scene().findObjectsOfType<ObstacleHitbox>();
    // Spawn points and crate areas share the placement list but are no obstacle kind, so the
    // lookup gives null and they add nothing.
    size_t expected = 0;
    for (const PlanetLayout& p : GetParam().layout().planets)
        for (const SurfacePlacement& s : p.placements) expected += findObstacleKind(s.prefab) ? 1 : 0;
    EXPECT_EQ(obstacles.size(), expected);
    for (ObstacleHitbox* h : obstacles) {
        vk::GameObject& go = h->gameObject();
        // Obstacles are set slightly into the ground, hence the negative lift: their origins lie
        // kGroundSink below the surface.
        expectOnSurface(go.transform(), -kGroundSink, go.name);
        EXPECT_EQ(go.layer(), vk::layers::kObstacles) << go.name;
        EXPECT_NE(go.getComponent<vk::Collider>(), nullptr) << go.name;
        vk::Transform* parent = go.transform().parent();
        EXPECT_TRUE(parent == area->levelObjects.get() || parent == area->natureObjects.get()) << go.name;
    }
}

TEST_P(LevelScene, SpawnPointsAndCrateAreasLieOnTheSurface) {
    auto points = scene().findObjectsOfType<SpawnPoint>();
    size_t placed = 0;
    for (const PlanetLayout& p : GetParam().layout().planets)
        for (const SurfacePlacement& s : p.placements) placed += std::string_view(s.prefab) == kSpawnPointPrefab;
    EXPECT_EQ(points.size(), placed);
    std::vector<bool> seen(points.size(), false);
    for (SpawnPoint* sp : points) {
        expectOnSurface(sp->transform(), 0.0f, "spawn point " + std::to_string(sp->ID));
        // Numbered from 1: a wave level without ids of its own walks the markers 1, 2, 3 …
        ASSERT_GE(sp->ID, 1);
        ASSERT_LE(static_cast<size_t>(sp->ID), points.size());
        // The fatal range checks above keep this index in bounds. With N points, IDs within 1 to N
        // and none repeated, every number from 1 to N is used exactly once, leaving no gap in the
        // walk.
        EXPECT_FALSE(seen[static_cast<size_t>(sp->ID - 1)]) << "ID " << sp->ID << " twice";
        seen[static_cast<size_t>(sp->ID - 1)] = true;
    }
    for (CrateSpawningArea* a : scene().findObjectsOfType<CrateSpawningArea>()) {
        expectOnSurface(a->transform(), 0.0f, "crate area");
        auto* zone = a->getComponent<vk::Collider>();
        ASSERT_NE(zone, nullptr);
        EXPECT_TRUE(zone->isTrigger());
    }
}

// The table, read as the builder reads it: nothing crowds its neighbour, and
// nothing stands on the player's start at the top of the main planet.
TEST_P(LevelScene, PlacementsKeepClearOfEachOtherAndOfTheStart) {
    // The room is a radius around the position; two spots are clear when their distance is at
    // least the sum of both.
    struct Spot {
        Vec3 at;
        float room;
        std::string what;
    };
    std::vector<Spot> spots;
    const LevelLayout& layout = GetParam().layout();
    for (size_t pi = 0; pi < layout.planets.size(); ++pi) {
        for (const SurfacePlacement& s : layout.planets[pi].placements) {
            std::string_view prefab = s.prefab;
            const ObstacleKind* kind = findObstacleKind(prefab);
            // An obstacle's footprint grows with its placement scale, so a footprint of 1 at scale
            // 1.5 needs 1.5. Crate areas have a fixed size, and whatever is left counts as a spawn
            // point.
            float room = kind ? kind->footprint * s.scale
                         : prefab == kCrateAreaPrefab ? kCrateAreaFootprint
                                                      : kSpawnPointClearance;
            Vec3 at = layout.planets[pi].centre + surfaceDirection(s.polar, s.azimuth) * kPlanetRadius;
            spots.push_back({at, room, std::string(prefab) + " at " + std::to_string(s.polar) + "/" +
                                           std::to_string(s.azimuth)});
            // Only the first planet carries the start, at polar angle 0. On a radius of 7.5 an
            // angle of 20 degrees keeps a placement's centre about 2.6 away from it.
            if (pi == 0) {
                EXPECT_GE(s.polar, 20.0f) << spots.back().what << " stands on the start";
            }
        }
    }
    // Starting at i + 1 visits each pair once. Spots on different planets are compared as well,
    // which covers the narrow place between two planets. The distance is the straight chord, never
    // longer than the way over the ground.
    for (size_t i = 0; i < spots.size(); ++i)
        for (size_t j = i + 1; j < spots.size(); ++j)
            EXPECT_GE(glm::distance(spots[i].at, spots[j].at), spots[i].room + spots[j].room)
                << spots[i].what << " overlaps " << spots[j].what;
}

INSTANTIATE_TEST_SUITE_P(Scenes, LevelScene, ::testing::ValuesIn(kScenes),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             // Test names may not contain a slash, so only the last part of the
                             // scene path is kept: a/b becomes b. Without a slash rfind returns
                             // npos, and adding 1 wraps to 0, which keeps the whole name. The
                             // shortened names must stay unique.
                             return name.substr(name.rfind('/') + 1);
                         });

// Each kind's footprint covers its collider on the ground, so spacing by
// footprints keeps the colliders apart.
TEST(LevelPrefabs, FootprintsCoverTheColliders) {
    vk::Engine engine;
    registerContent();
    for (const ObstacleKind& kind : obstacleKinds()) {
        // Built at the origin without rotation, so the world bounds are the prefab's own and a
        // height of 0 is its base.
        vk::GameObject* go = vk::Resources::instantiate(kind.path, Vec3(0.0f), vk::math::kIdentity).get();
        ASSERT_NE(go, nullptr) << kind.path;
        auto* c = go->getComponent<vk::Collider>();
        ASSERT_NE(c, nullptr) << kind.path;
        vk::Bounds b = c->bounds();
        // A box can be turned to any heading, so its corner counts: half extents of 3 and 4 reach
        // 5. Other shapes are measured by their larger half extent.
        float reach = c->kind() == vk::Collider::Kind::Box ? std::hypot(b.extents.x, b.extents.z)
                                                           : std::max(b.extents.x, b.extents.z);
        EXPECT_LE(reach, kind.footprint + 1e-4f) << kind.path;
        EXPECT_GE(b.min().y, -1e-3f) << kind.path << " reaches below its base";
        EXPECT_NE(go->getComponent<ObstacleHitbox>(), nullptr) << kind.path;
    }
}

TEST(TwoPlanets, AreCloseEnoughToCrossAndHandOver) {
    const LevelLayout& layout = twoPlanetsLayout();
    ASSERT_EQ(layout.planets.size(), 2u);
    const float ball = 0.25f;  // the soldier's
    float d = glm::distance(layout.planets[0].centre, layout.planets[1].centre);
    // The free space between the two surfaces. With a radius of 7.5, centres 16 apart leave 1.0,
    // and the two limits below allow distances between 15.5 and 17.
    float gap = d - 2.0f * kPlanetRadius;
    // Wider than a ball, so none wedges between the planets; narrow enough to fall across.
    EXPECT_GT(gap, 2.0f * ball);
    EXPECT_LT(gap, 2.0f);
    // Every planet's trigger holds a ball resting on it, and a ball resting
    // at the neck reaches into the neighbour's: there it is handed over.
    EXPECT_GT(kPlanetHitboxRadius, kPlanetRadius);
    // The left side is how far a ball resting at the neck is from the neighbour's centre; it
    // touches the trigger when that is less than both radii together. For centres 16 apart that is
    // 16 - 7.75 = 8.25, so the trigger must be larger than 8.0.
    EXPECT_LT(d - (kPlanetRadius + ball), kPlanetHitboxRadius + ball);
}

// Every template the level's warm-up and the hazard spawner create.
TEST(LevelPrefabs, EveryWarmUpPathResolves) {
    vk::Engine engine;
    registerContent();
    const char* paths[] = {
        "prefabs/BULLETS/BULLET_SMALL",        "prefabs/BULLETS/BULLET_NUKE",
        "prefabs/BULLETS/BULLET_SHELL_RPG",    "prefabs/BULLETS/BULLET_SHELL_TANK",
        "prefabs/BULLETS/BULLET_SHELL_FIREBALL", "prefabs/BULLETS/BULLET_SHELL_TANK2",
        "prefabs/Characters/Vehicles/VEHICLE_1", "prefabs/Characters/Vehicles/VEHICLE_2",
        "prefabs/Characters/Vehicles/VEHICLE_3", "prefabs/Characters/Vehicles/VEHICLE_4",
        "prefabs/Characters/Vehicles/VEHICLE_5", "prefabs/Effects/CharacterEffects/PlayerParticleSystems",
        "prefabs/Hazards/Barrel",
    };
    for (const char* path : paths) {
        // Two separate checks: the first fails when a path is not registered, the second when its
        // template yields no object.
        EXPECT_TRUE(vk::Resources::hasTemplate(path)) << path;
        EXPECT_NE(vk::Resources::instantiate(path).get(), nullptr) << path;
    }
    // Placeholder paths are only looked up here, not instantiated.
    for (const std::string& path : placeholderPrefabPaths()) EXPECT_TRUE(vk::Resources::hasTemplate(path)) << path;
}

TEST(LevelPrefabs, PowerEffectsNameAnEffectForEveryPower) {
    vk::Engine engine;
    registerContent();
    vk::GameObject* go = vk::Resources::instantiate("prefabs/Effects/CharacterEffects/PlayerParticleSystems").get();
    ASSERT_NE(go, nullptr);
    auto* fx = go->getComponent<CharacterPowerEffects>();
    ASSERT_NE(fx, nullptr);
    // A braced list in a range loop needs elements of one type, so effect references of a
    // different type have to go in a loop of their own.
    for (auto* r : {&fx->speedEffect, &fx->comboEffect, &fx->invincibilityEffect, &fx->fireEffect, &fx->dodgeEffect,
                    &fx->bigBulletsEffect, &fx->goThroughBulletsEffect, &fx->aimEffect})
        EXPECT_NE(r->get(), nullptr);
    for (auto* r : {&fx->enemyAbilityEffect, &fx->fireDodgeEffect, &fx->activatePowerEffect, &fx->dodgeParticles1,
                    &fx->dodgeParticles2, &fx->frostNova})
        EXPECT_NE(r->get(), nullptr);
}

// Angles in degrees: polar is measured from the top, azimuth runs around the vertical axis, and
// heading turns the object about its own up axis.
struct RotationCase {
    float polar, azimuth, heading;
};

TEST(SurfacePlacement, UpFollowsTheSphericalDirection) {
    // The poles and their surroundings are included because the azimuth no longer changes the
    // direction there, which is where building a rotation from a direction tends to break down.
    const RotationCase rows[] = {
        {0.0f, 0.0f, 0.0f},     {0.0f, 123.0f, 77.0f}, {90.0f, 0.0f, 0.0f},   {90.0f, 90.0f, 30.0f},
        {45.0f, 270.0f, 180.0f}, {135.0f, 45.0f, 10.0f}, {180.0f, 0.0f, 0.0f}, {179.0f, 300.0f, 250.0f},
    };
    for (const RotationCase& r : rows) {
        Vec3 dir = surfaceDirection(r.polar, r.azimuth);
        EXPECT_NEAR(glm::length(dir), 1.0f, 1e-5f);
        // The heading must have no influence here: whatever its value, the rotated up vector has
        // to land on the surface direction, within about a quarter of a degree.
        Vec3 up = vk::math::rotate(surfaceRotation(r.polar, r.azimuth, r.heading), vk::math::kUp);
        EXPECT_GT(glm::dot(up, dir), 0.99999f) << r.polar << "/" << r.azimuth << "/" << r.heading;
    }
    // Azimuth 0 leans towards +Z, azimuth 90 towards +X, polar 0 is the top.
    EXPECT_GT(surfaceDirection(90.0f, 0.0f).z, 0.9999f);
    EXPECT_GT(surfaceDirection(90.0f, 90.0f).x, 0.9999f);
    EXPECT_GT(surfaceDirection(0.0f, 40.0f).y, 0.9999f);
}

// The dome is seen from inside: its faces wind the other way from the mesh
// kit's outward-facing sphere, and its colours run top to horizon to bottom.
TEST(SkyGradient, DomeFacesInwardAndBlendsByElevation) {
    const vk::Color top{0.1f, 0.2f, 0.8f, 1.0f}, horizon{0.8f, 0.9f, 1.0f, 1.0f}, bottom{0.9f, 0.7f, 0.5f, 1.0f};
    vk::MeshPtr dome = vk::SkyGradient::makeDome(100.0f, 16, 12, top, horizon, bottom, 40.0f);
    vk::MeshPtr ball = vk::meshkit::icosphere(1.0f, 1);
    // Positive when the triangle's winding gives a normal pointing away from the origin, negative
    // when it points towards it. This works only for meshes centred on the origin, where the
    // centroid doubles as the outward direction.
    auto facing = [](const vk::Mesh& m, size_t t) {
        Vec3 a = m.vertices[m.triangles[t * 3]], b = m.vertices[m.triangles[t * 3 + 1]],
             c = m.vertices[m.triangles[t * 3 + 2]];
        Vec3 n = glm::cross(b - a, c - a);
        // Slivers at the poles have no facing to speak of.
        float scale = glm::dot(a, a);
        // The cross product grows with the square of the size, so the limit does too: 1e-4 on the
        // unit ball, 1.0 on the dome of radius 100. Slivers count as 0.
        return glm::length(n) < 1e-4f * scale ? 0.0f : glm::dot(n, (a + b + c) / 3.0f);
    };
    // The sign is learned from the ball's first triangle, so the test doesn't depend on which
    // winding counts as outward. The rest of the ball must agree with it before the dome is held
    // to the opposite sign.
    float outward = facing(*ball, 0) > 0.0f ? 1.0f : -1.0f;
    for (size_t t = 0; t < ball->triangleCount(); ++t) ASSERT_GT(facing(*ball, t) * outward, 0.0f);
    // Zero has to be allowed, since that is what the slivers at the poles return.
    for (size_t t = 0; t < dome->triangleCount(); ++t) EXPECT_LE(facing(*dome, t) * outward, 0.0f) << t;

    // Takes the first vertex at the very top or bottom of the radius 100 dome, as colours and
    // vertices share their indices. If none lies there, it returns a default colour.
    auto colourAt = [&](float elevationSign) {
        for (size_t i = 0; i < dome->vertices.size(); ++i)
            if (std::abs(dome->vertices[i].y - elevationSign * 100.0f) < 1e-3f) return dome->colors[i];
        return vk::Color{};
    };
    // Compares red, green and blue only; alpha is left out.
    auto near = [](const vk::Color& a, const vk::Color& b) {
        return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f;
    };
    EXPECT_TRUE(near(colourAt(1.0f), top));
    EXPECT_TRUE(near(colourAt(-1.0f), bottom));
    // Without this flag the loop would also pass on a dome that has no vertices at height 0.
    bool sawHorizon = false;
    for (size_t i = 0; i < dome->vertices.size(); ++i)
        if (std::abs(dome->vertices[i].y) < 1e-3f) {
            sawHorizon = true;
            EXPECT_TRUE(near(dome->colors[i], horizon));
        }
    EXPECT_TRUE(sawHorizon);
}

}  // namespace
