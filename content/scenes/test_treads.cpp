/*
 * Builds a scene where a small hull of three boxes circles a planet and lays two tread marks, and
 * moves that hull. The trail system is made before the treads, which are handed a pointer to it,
 * and the vehicle before the camera that follows it. The driver's moving state is just azimuth and
 * phase: surfacePoint turns them into a place on the planet, and update advances them and takes
 * the heading from the points before and after.
 */
#include "content/scenes/test_treads.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "content/prefabs/level_prefabs.h"
#include "content/scenes/level_scene.h"
#include "platform/core/gameobject.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_kit.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/sky_gradient.h"
#include "visuals/CameraFollow.h"
#include "visuals/TrailMark.h"
#include "visuals/TrailSystem.h"

namespace {

using vk::Vec3;

// Tuned so that a lap of the weaving ring takes about twelve seconds and a
// screenshot after ten shows a whole lap of marks beside the vehicle: the
// camera hangs back and above far enough to see the curve of the ring.
const Vec3 kCameraOffset{0.0f, 11.0f, -7.0f};
// The treads stand at the back corners of the hull, as wide apart as a tank's.
const float kTreadSpacing = 0.42f;
// The spacing is applied to either side of the middle, so the treads are 0.84 apart, just outside
// a hull 0.8 wide. This offset puts them 0.15 in front of the hull's rear edge at -0.6.
const float kTreadBack = -0.45f;

// Adds one box as a child of go, at a place relative to it. The mesh must not be null: its name is
// read for the child before the pointer is moved into the renderer.
void meshOn(vk::GameObject& go, vk::MeshPtr mesh, const vk::Color& c, const Vec3& at) {
    vk::GameObject& part = go.scene().createObject(mesh->name.empty() ? "Part" : mesh->name, &go.transform());
    part.transform().setLocalPosition(at);
    auto* r = part.addComponent<vk::MeshRenderer>();
    r->mesh = std::move(mesh);
    r->setMaterial(vk::makeMaterial("Hull", c));
}

void buildTreads(vk::Scene& scene) {
    // A single direction of gravity has no use on a round planet, and the driver sets the
    // vehicle's position itself.
    if (vk::PhysicsWorld* world = vk::PhysicsWorld::of(scene)) world->setGravity(Vec3(0.0f));
    vk::RenderSettings& rs = vk::RenderSettings::current();
    rs.ambientLight = {0.45f, 0.48f, 0.56f, 1.0f};
    rs.shadowDistance = 40.0f;

    // The planet goes to the origin because the driver's planetCentre is left at its default of
    // zero; moving one without the other would take the vehicle off the surface.
    vk::Resources::instantiate(kPlanetPrefab, Vec3(0.0f), vk::math::kIdentity);

    vk::GameObject& trailsObject = scene.createObject("TrailSystemTanks");
    auto* trails = trailsObject.addComponent<TrailSystem>();

    vk::GameObject& vehicle = scene.createObject("TreadsVehicle");
    auto* driver = vehicle.addComponent<TreadsDriver>();
    driver->radius = kPlanetRadius;
    // The parts are stacked by their sizes: the hull's top is at 0.2 + 0.16 = 0.36, just where the
    // second box begins (0.47 - 0.11). The thin one starts inside that box and ends 0.25 beyond
    // the hull's front.
    meshOn(vehicle, vk::meshkit::box({0.8f, 0.32f, 1.2f}), vk::hexColor(0x4f5a32), {0.0f, 0.2f, 0.0f});
    meshOn(vehicle, vk::meshkit::box({0.5f, 0.22f, 0.55f}), vk::hexColor(0x5d6a3b), {0.0f, 0.47f, -0.05f});
    meshOn(vehicle, vk::meshkit::box({0.09f, 0.09f, 0.7f}), vk::hexColor(0x3b4048), {0.0f, 0.48f, 0.5f});
    for (float side : {-1.0f, 1.0f}) {
        vk::GameObject& tread = scene.createObject("Tread", &vehicle.transform());
        tread.transform().setLocalPosition({side * kTreadSpacing, 0.0f, kTreadBack});
        auto* mark = tread.addComponent<TrailMark>();
        mark->trailController = trails;
        mark->setup(nullptr, nullptr);
    }
    // Placed already here and not only in start, so that vehicle and camera are exactly
    // kCameraOffset apart when CameraFollow is initialised below.
    vehicle.transform().setPosition(driver->surfacePoint());

    vk::GameObject& cam = scene.createObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().setPosition(driver->surfacePoint() + kCameraOffset);
    cam.transform().setRotation(vk::math::lookRotation(glm::normalize(-kCameraOffset), vk::math::kUp));
    auto* camera = cam.addComponent<vk::Camera>();
    camera->fieldOfView = 50.0f;
    camera->nearClipPlane = 0.2f;
    camera->farClipPlane = 200.0f;
    auto* sky = cam.addComponent<vk::SkyGradient>();
    sky->topColor = {0.2f, 0.36f, 0.7f, 1.0f};
    sky->horizonColor = {0.74f, 0.85f, 0.95f, 1.0f};
    sky->bottomColor = {0.9f, 0.8f, 0.7f, 1.0f};
    camera->backgroundColor = sky->horizonColor;
    cam.addComponent<CameraFollow>()->init(vehicle);

    vk::GameObject& sun = scene.createObject("Sun");
    sun.transform().setForward(glm::normalize(Vec3(0.3f, -0.85f, 0.45f)));
    auto* light = sun.addComponent<vk::Light>();
    light->type = vk::LightType::Directional;
    light->color = {1.0f, 0.95f, 0.86f, 1.0f};
    light->intensity = 1.1f;
    light->shadows = vk::LightShadows::Soft;
    light->shadowStrength = 0.7f;
}

}  // namespace

// The weave swings the polar angle either side of its middle: with the defaults between 29 and 47
// degrees, and 38 at phase 0. The phase is in radians, the angles are in degrees.
Vec3 TreadsDriver::surfacePoint() const {
    const float p = polar + weave * std::sin(phase);
    return planetCentre + surfaceDirection(p, azimuth) * radius;
}

void TreadsDriver::start() { transform().setPosition(surfacePoint()); }

void TreadsDriver::update() {
    const float dt = vk::Time::deltaTime();
    // Without elapsed time both points would be the same and give no heading.
    if (dt <= 0.0f) return;
    const Vec3 from = surfacePoint();
    // The ring's radius turns ground speed into an angle: 7.5 * sin 38 is about 4.62, so 2.5 units
    // a second make 31 degrees a second, a lap in some 11.6 seconds. At polar 0 the ring shrinks
    // to nothing and the division below fails. The rate ignores the weave, so the vehicle goes
    // round slower near the top and faster farther out.
    const float ringRadius = radius * std::sin(polar * vk::math::kDeg2Rad);
    azimuth += speed / ringRadius * vk::math::kRad2Deg * dt;
    phase += weavePerSecond * dt;
    const Vec3 to = surfacePoint();
    const Vec3 up = glm::normalize(to - planetCentre);
    transform().setPositionAndRotation(to, vk::math::lookRotation(vk::math::normalizeSafe(to - from), up));
}

void registerTreadsScene() { vk::SceneManager::registerScene(kTreadsScene, buildTreads); }
