#include "content/prefabs/level_prefabs.h"

#include <array>
#include <cmath>
#include <functional>
#include <string>

#include <glm/geometric.hpp>

#include "audio/TemplateClips.h"
#include "combat/ObstacleHitbox.h"
#include "content/prefabs/hazard_prefabs.h"
#include "content/prefabs/mesh_cache.h"
#include "content/scenes/level_wiring.h"
#include "level/CrateSpawningArea.h"
#include "level/SpawnPoint.h"
#include "planets/AlignWithSurface.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/gameobject.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_kit.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/world_text.h"
#include "ui/TargetCircle.h"
#include "visuals/ExplosionEffect.h"

namespace {

using vk::Color;
using vk::Vec2;
using vk::Vec3;
using vk::hexColor;

// The level palette, tuned for the rifle arcade under a warm sun and a pale
// blue ambient: meadow greens that read as ground but leave the soldier's
// uniform and the red barrels standing out, sun-bleached walls, wood and
// stone a step darker than the grass so obstacles read from the camera above.
struct Palette {
    Color grass = hexColor(0x5f9a3f);
    Color grassDark = hexColor(0x4c8236);
    Color meadow = hexColor(0x7fae4c);
    Color dirt = hexColor(0xb8955c);
    Color wall = hexColor(0xd9caa6);
    Color wallShade = hexColor(0xc2b28c);
    Color roof = hexColor(0xb9543c);
    Color roofDark = hexColor(0x9a4331);
    Color door = hexColor(0x6b4a2f);
    Color window = hexColor(0x5f8fb4);
    Color concrete = hexColor(0x9c9d8e);
    Color olive = hexColor(0x6f7a45);
    Color wood = hexColor(0xb8833f);
    Color woodDark = hexColor(0x8a5c2a);
    Color stone = hexColor(0x8f9096);
    Color stoneLight = hexColor(0xa9aab0);
    Color stoneDark = hexColor(0x74757c);
    Color trunk = hexColor(0x7a5534);
    Color pine = hexColor(0x2f7a45);
    Color pineDark = hexColor(0x25643a);
    Color leaf = hexColor(0x4f9640);
    Color leafLight = hexColor(0x67ab4a);
    Color crate = hexColor(0x7d8a4a);
    Color crateDark = hexColor(0x5c6636);
    Color barrel = hexColor(0xc8382e);
    Color barrelBand = hexColor(0x3b3b3f);
    Color pad = hexColor(0xd9c58f);
};
const Palette kPal;

// Magnets: the default force, a pull that reaches 3.5 above the surface
// (bullets, knocked bodies, loose things), none near the centre. A gravity
// body feels its own planet's pull only.
constexpr PlanetPull kPull{1000.0f, 2.0f, 11.0f};

// Each kind is modelled in round numbers and shrunk by its own factor to
// stand in proportion to the soldier (about 0.8 tall): a crate comes to his
// chest, a barrel to his waist, a rock is cover to crouch behind, a bunker
// a little over his head, a cottage about two and a half of him with its
// door just above his cap, and the trees tower over it.
constexpr float kHouseScale = 0.85f;
constexpr float kBunkerScale = 0.85f;
constexpr float kBoxScale = 0.56f;
constexpr float kBarrelScale = 0.6f;
constexpr float kRockScale = 0.7f;
constexpr float kTreeScale = 0.9f;

constexpr std::array kKinds{
    ObstacleKind{"prefabs/Level/HOUSE", 1.45f * kHouseScale, ObstacleHolder::Level},
    ObstacleKind{"prefabs/Level/BUNKER", 1.63f * kBunkerScale, ObstacleHolder::Level},
    ObstacleKind{"prefabs/Level/BOX", 0.6f * kBoxScale, ObstacleHolder::Level},
    ObstacleKind{"prefabs/Level/CRATE", 0.55f * kBoxScale, ObstacleHolder::Level},
    ObstacleKind{kBarrelPrefab, 0.4f * kBarrelScale, ObstacleHolder::Level},
    ObstacleKind{"prefabs/Level/ROCK", 1.21f * kRockScale, ObstacleHolder::Nature},
    ObstacleKind{"prefabs/Level/TREE_PINE", 0.75f * kTreeScale, ObstacleHolder::Nature},
    ObstacleKind{"prefabs/Level/TREE_ROUND", 0.8f * kTreeScale, ObstacleHolder::Nature},
    ObstacleKind{kReflectorPrefab, 0.78f, ObstacleHolder::Level},
};

// Meshes are shared by every instance of a kind, so the scenery is drawn
// one instanced call per mesh.
vk::MeshPtr cached(const std::string& key, const std::function<vk::MeshPtr()>& make) {
    return cachedMesh("Level", key, make);
}

vk::MaterialPtr levelMaterial() {
    static vk::MaterialPtr m = vk::makeMaterial("Level", Color::white());
    return m;
}

vk::GameObject& part(vk::GameObject& parent, const char* name, vk::MeshPtr mesh, const Vec3& at,
                     const Vec3& euler = Vec3(0.0f)) {
    vk::GameObject& go = parent.scene().createObject(name, &parent.transform());
    go.transform().setLocalPosition(at);
    go.transform().setLocalEulerAngles(euler);
    auto* r = go.addComponent<vk::MeshRenderer>();
    r->mesh = std::move(mesh);
    r->setMaterial(levelMaterial());
    return go;
}

vk::GameObject& obstacleRoot(vk::Scene& scene, const char* name) {
    vk::GameObject& root = scene.createObject(name);
    root.setLayer(vk::layers::kObstacles);
    return root;
}

// The visible parts hang under this child, which shrinks the model to its
// kind's size; the root keeps scale 1 for the placement's own scale.
vk::GameObject& model(vk::GameObject& root, float scale) {
    vk::GameObject& go = root.scene().createObject("Model", &root.transform());
    go.transform().setLocalScale(Vec3(scale));
    return go;
}

// Every obstacle knocks when a shot strikes it; the level gives the source
// its range and 3D blend at set-up. Breaking is heard from the explosion
// effect, which outlives the obstacle (a sound on the obstacle itself would
// be cut off when it goes 0.3 s later).
ObstacleHitbox& hitbox(vk::GameObject& root) {
    auto* h = root.addComponent<ObstacleHitbox>();
    vk::GameObject& sound = root.scene().createObject("HitSound", &root.transform());
    auto* s = sound.addComponent<vk::AudioSource>();
    s->playOnAwake = false;
    s->clip = vk::AudioClip::load(clips::kObstacleHit);
    h->hitSound = s;
    return *h;
}

// Sizes in the model's units, shrunk by the same factor as the model.
void boxCollider(vk::GameObject& root, const Vec3& size, float scale) {
    auto* c = root.addComponent<vk::BoxCollider>();
    c->setSize(size * scale);
    c->setCenter({0.0f, size.y * scale * 0.5f, 0.0f});
}

void capsuleCollider(vk::GameObject& root, float radius, float height, float scale) {
    auto* c = root.addComponent<vk::CapsuleCollider>();
    c->setRadius(radius * scale);
    c->setHeight(height * scale);
    c->setCenter({0.0f, height * scale * 0.5f, 0.0f});
}

// A stable value in 0..1 for a direction: the planet's ground patches.
float patch(const Vec3& d) {
    float a = std::sin(d.x * 4.1f + 0.9f) * std::sin(d.y * 3.7f + 1.7f) * std::sin(d.z * 4.4f + 0.3f);
    float b = std::sin(d.x * 9.3f + 2.2f + d.z * 3.1f) * std::sin(d.y * 8.7f + 0.4f);
    return std::clamp(0.5f + 0.55f * a + 0.2f * b, 0.0f, 1.0f);
}

Color shade(const Color& c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

vk::GameObject* buildPlanet(vk::Scene& scene) {
    vk::GameObject& go = scene.createObject("Planet");
    go.setLayer(vk::layers::kPlanets);
    vk::MeshPtr mesh = cached("planet", [] {
        vk::MeshPtr m = vk::meshkit::icosphere(kPlanetRadius, 3);
        vk::meshkit::paintFaces(*m, [](const vk::meshkit::FaceInfo& f) {
            Vec3 d = glm::normalize(f.centroid);
            float t = patch(d);
            Color base = t > 0.78f ? kPal.dirt : t > 0.58f ? kPal.meadow : t < 0.3f ? kPal.grassDark : kPal.grass;
            // A little per-face jitter so the facets read as low-poly ground.
            float jitter = 0.95f + 0.05f * static_cast<float>((f.index * 7919) % 11) / 10.0f;
            return shade(base, jitter);
        });
        return m;
    });
    auto* r = go.addComponent<vk::MeshRenderer>();
    r->mesh = mesh;
    r->setMaterial(levelMaterial());
    go.addComponent<vk::SphereCollider>()->setRadius(kPlanetRadius);

    // The hand-over trigger stays out of the queries (ground probes look for
    // the planet's surface, not this sphere round it).
    vk::GameObject& trigger = scene.createObject("PlanetHitbox", &go.transform());
    trigger.setLayer(vk::layers::kIgnoreRaycast);
    auto* c = trigger.addComponent<vk::SphereCollider>();
    c->setRadius(kPlanetHitboxRadius);
    c->setIsTrigger(true);

    wirePlanet(go, trigger, kPull);
    return &go;
}

vk::GameObject* buildHouse(vk::Scene& scene) {
    vk::GameObject& root = obstacleRoot(scene, "House");
    vk::GameObject& m = model(root, kHouseScale);
    const Vec3 body{2.0f, 1.5f, 1.8f};
    part(m, "Walls", cached("house.walls", [] {
             return vk::meshkit::box({2.0f, 1.5f, 1.8f}, {kPal.wall, kPal.wallShade, kPal.wall, kPal.wall, kPal.wall,
                                                         kPal.wallShade});
         }),
         {0.0f, body.y * 0.5f, 0.0f});
    part(m, "Roof", cached("house.roof", [] {
             return vk::meshkit::extrude({{-1.2f, 0.0f}, {0.0f, 0.85f}, {1.2f, 0.0f}}, 2.05f,
                                         {kPal.roof, kPal.roofDark, kPal.roofDark, kPal.roof, kPal.roof});
         }),
         {0.0f, body.y, 0.0f});
    part(m, "Door", cached("house.door", [] { return vk::meshkit::box({0.45f, 1.05f, 0.06f}, {kPal.door}); }),
         {0.35f, 0.525f, -0.91f});
    auto window = [] { return vk::meshkit::box({0.4f, 0.35f, 0.06f}, {kPal.window}); };
    part(m, "Window", cached("house.window", window), {-0.45f, 1.05f, -0.91f});
    part(m, "WindowSide", cached("house.window", window), {1.01f, 1.05f, 0.2f}, {0.0f, 90.0f, 0.0f});
    part(m, "Chimney", cached("house.chimney", [] { return vk::meshkit::box({0.25f, 0.6f, 0.25f}, {kPal.stone}); }),
         {0.55f, 2.05f, 0.4f});
    boxCollider(root, {body.x, body.y + 0.85f, body.z}, kHouseScale);
    ObstacleHitbox& h = hitbox(root);
    h.isBuilding = true;
    h.hitpoints = 30.0f;
    h.explosionType = ExplosionEffect::ExplosionTypes::BUILDING;
    return &root;
}

vk::GameObject* buildBunker(vk::Scene& scene) {
    vk::GameObject& root = obstacleRoot(scene, "Bunker");
    vk::GameObject& m = model(root, kBunkerScale);
    part(m, "Base", cached("bunker.base", [] { return vk::meshkit::cylinder(1.05f, 0.9f, 8, {kPal.concrete}); }),
         {0.0f, 0.45f, 0.0f});
    part(m, "Slit", cached("bunker.slit", [] { return vk::meshkit::box({1.0f, 0.14f, 0.2f}, {hexColor(0x2a2c28)}); }),
         {0.0f, 0.62f, -0.98f});
    part(m, "Cap", cached("bunker.cap", [] { return vk::meshkit::cylinder(1.15f, 0.2f, 8, {kPal.olive}); }),
         {0.0f, 1.0f, 0.0f});
    part(m, "Sandbags", cached("bunker.bags", [] {
             return vk::meshkit::cylinder(1.3f, 0.3f, 10, {kPal.dirt, shade(kPal.dirt, 0.9f)});
         }),
         {0.0f, 0.15f, 0.0f});
    // As wide as the cap: a narrower box let soldiers walk into the
    // sandbags and hid them under the cap from the see-through camera.
    boxCollider(root, {2.3f, 1.1f, 2.3f}, kBunkerScale);
    ObstacleHitbox& h = hitbox(root);
    h.isBuilding = true;
    h.hitpoints = 20.0f;
    return &root;
}

vk::GameObject* buildBox(vk::Scene& scene) {
    vk::GameObject& root = obstacleRoot(scene, "Box");
    vk::GameObject& m = model(root, kBoxScale);
    const float s = 0.8f;
    part(m, "Crate", cached("box.crate", [] {
             return vk::meshkit::box(Vec3(0.8f), {kPal.wood, shade(kPal.wood, 0.92f), shade(kPal.wood, 1.05f),
                                                  kPal.woodDark, kPal.wood, shade(kPal.wood, 0.92f)});
         }),
         {0.0f, s * 0.5f, 0.0f});
    // Dark slats across two faces make it read as a crate, not a block.
    auto slat = [] { return vk::meshkit::box({0.84f, 0.12f, 0.84f}, {kPal.woodDark}); };
    part(m, "SlatLow", cached("box.slat", slat), {0.0f, 0.16f, 0.0f});
    part(m, "SlatHigh", cached("box.slat", slat), {0.0f, 0.64f, 0.0f});
    boxCollider(root, Vec3(s), kBoxScale);
    ObstacleHitbox& h = hitbox(root);
    h.isDestructable = true;
    h.hitpoints = 3.0f;
    h.blockVision = false;
    h.explosionType = ExplosionEffect::ExplosionTypes::BOX;
    return &root;
}

// A painted supply crate: two hits break it, and the player's auto-aim may
// pick it, as the crates worth shooting open for what is inside.
vk::GameObject* buildCrate(vk::Scene& scene) {
    vk::GameObject& root = obstacleRoot(scene, "Crate");
    vk::GameObject& m = model(root, kBoxScale);
    const Vec3 size{0.7f, 0.9f, 0.7f};
    part(m, "Body", cached("crate.body", [] {
             return vk::meshkit::box({0.7f, 0.9f, 0.7f}, {kPal.crate, shade(kPal.crate, 0.9f), shade(kPal.crate, 1.06f),
                                                         kPal.crateDark, kPal.crate, shade(kPal.crate, 0.9f)});
         }),
         {0.0f, size.y * 0.5f, 0.0f});
    auto band = [] { return vk::meshkit::box({0.74f, 0.1f, 0.74f}, {kPal.barrelBand}); };
    part(m, "BandLow", cached("crate.band", band), {0.0f, 0.12f, 0.0f});
    part(m, "BandHigh", cached("crate.band", band), {0.0f, 0.78f, 0.0f});
    part(m, "Lid", cached("crate.lid", [] { return vk::meshkit::box({0.6f, 0.05f, 0.6f}, {kPal.crateDark}); }),
         {0.0f, 0.925f, 0.0f});
    boxCollider(root, size, kBoxScale);
    ObstacleHitbox& h = hitbox(root);
    h.isDestructable = true;
    h.hitpoints = 2.0f;
    h.blockVision = false;
    h.willTriggerAim = true;
    h.explosionType = ExplosionEffect::ExplosionTypes::BOX;
    return &root;
}

vk::GameObject* buildBarrel(vk::Scene& scene) {
    vk::GameObject& root = obstacleRoot(scene, "Barrel");
    vk::GameObject& m = model(root, kBarrelScale);
    part(m, "Drum", cached("barrel.drum", [] { return vk::meshkit::cylinder(0.32f, 0.8f, 10, {kPal.barrel}); }),
         {0.0f, 0.4f, 0.0f});
    auto band = [] { return vk::meshkit::cylinder(0.335f, 0.07f, 10, {kPal.barrelBand}); };
    part(m, "BandLow", cached("barrel.band", band), {0.0f, 0.22f, 0.0f});
    part(m, "BandHigh", cached("barrel.band", band), {0.0f, 0.6f, 0.0f});
    capsuleCollider(root, 0.33f, 0.8f, kBarrelScale);
    ObstacleHitbox& h = hitbox(root);
    h.isDestructable = true;
    h.isExplodable = true;
    h.blockVision = false;
    h.hitpoints = 1.0f;
    // A medium blast reaches 2.25: a barrel beside it goes up a moment later.
    h.explosionType = ExplosionEffect::ExplosionTypes::MEDIUM;
    // The hazard spawner re-creates barrels where they stood and stands them
    // on the planet itself.
    auto* align = root.addComponent<AlignWithSurface>();
    align->colliderAdjustment = -kGroundSink;
    align->negativeAdjustment = -kGroundSink;
    return &root;
}

vk::GameObject* buildRock(vk::Scene& scene) {
    vk::GameObject& root = obstacleRoot(scene, "Rock");
    vk::GameObject& m = model(root, kRockScale);
    vk::GameObject& stone = part(m, "Stone", cached("rock.stone", [] {
                                     vk::MeshPtr m = vk::meshkit::icosphere(0.8f, 1);
                                     vk::meshkit::paintFaces(*m, [](const vk::meshkit::FaceInfo& f) {
                                         int k = (f.index * 5) % 3;
                                         return k == 0 ? kPal.stone : k == 1 ? kPal.stoneLight : kPal.stoneDark;
                                     });
                                     return m;
                                 }),
                                 {0.0f, 0.25f, 0.0f}, {0.0f, 20.0f, 8.0f});
    stone.transform().setLocalScale({1.15f, 0.75f, 1.0f});
    part(m, "Pebble", cached("rock.pebble", [] { return vk::meshkit::icosphere(0.3f, 0, {kPal.stoneDark}); }),
         {0.7f, 0.1f, 0.35f});
    boxCollider(root, {1.8f, 0.85f, 1.6f}, kRockScale);  // the stone's own width and depth
    ObstacleHitbox& h = hitbox(root);
    h.hitpoints = 50.0f;
    return &root;
}

vk::GameObject* buildPine(vk::Scene& scene) {
    vk::GameObject& root = obstacleRoot(scene, "TreePine");
    vk::GameObject& m = model(root, kTreeScale);
    part(m, "Trunk", cached("pine.trunk", [] { return vk::meshkit::cylinder(0.13f, 0.7f, 6, {kPal.trunk}); }),
         {0.0f, 0.35f, 0.0f});
    part(m, "CrownLow",
         cached("pine.low", [] { return vk::meshkit::cone(0.75f, 1.0f, 7, {kPal.pine, kPal.pineDark}); }),
         {0.0f, 1.0f, 0.0f});
    part(m, "CrownMid",
         cached("pine.mid", [] { return vk::meshkit::cone(0.58f, 0.9f, 7, {kPal.pineDark, kPal.pine}); }),
         {0.0f, 1.5f, 0.0f}, {0.0f, 25.0f, 0.0f});
    part(m, "CrownTop", cached("pine.top", [] { return vk::meshkit::cone(0.38f, 0.75f, 7, {kPal.pine}); }),
         {0.0f, 1.95f, 0.0f});
    capsuleCollider(root, 0.3f, 2.3f, kTreeScale);
    hitbox(root).blockVision = false;
    return &root;
}

vk::GameObject* buildRoundTree(vk::Scene& scene) {
    vk::GameObject& root = obstacleRoot(scene, "TreeRound");
    vk::GameObject& m = model(root, kTreeScale);
    part(m, "Trunk", cached("round.trunk", [] { return vk::meshkit::cylinder(0.14f, 1.0f, 6, {kPal.trunk}); }),
         {0.0f, 0.5f, 0.0f});
    part(m, "Crown", cached("round.crown", [] {
             vk::MeshPtr m = vk::meshkit::icosphere(0.72f, 1);
             vk::meshkit::paintFaces(*m, [](const vk::meshkit::FaceInfo& f) {
                 return f.normal.y > 0.3f ? kPal.leafLight : kPal.leaf;
             });
             return m;
         }),
         {0.0f, 1.45f, 0.0f});
    part(m, "Tuft", cached("round.tuft", [] { return vk::meshkit::icosphere(0.42f, 1, {kPal.leaf}); }),
         {0.45f, 1.15f, -0.2f});
    capsuleCollider(root, 0.35f, 2.1f, kTreeScale);
    // The broad crown hides a soldier behind it; a pine's thin cone does not.
    hitbox(root).blockVision = true;
    return &root;
}

vk::GameObject* buildCrateArea(vk::Scene& scene) {
    vk::GameObject& root = scene.createObject("CrateSpawningArea");
    root.setLayer(vk::layers::kIgnoreRaycast);
    // The ring takes the colour of the area's state: blue while it can be
    // used, green while the player stands in it, plain while it rests.
    vk::GameObject& ring = part(root, "Ring", cached("area.ring", [] { return vk::meshkit::cylinder(1.25f, 0.05f, 16); }),
                                {0.0f, 0.01f, 0.0f});
    auto* ringRenderer = ring.getComponent<vk::MeshRenderer>();
    auto* circle = ring.addComponent<TargetCircle>();
    circle->useDefaultMaterials();
    circle->renderer = ringRenderer;
    ringRenderer->setSharedMaterial(circle->material_blue);
    part(root, "Pad", cached("area.pad", [] { return vk::meshkit::cylinder(1.05f, 0.07f, 16, {kPal.pad}); }),
         {0.0f, 0.02f, 0.0f});
    vk::GameObject& icon = part(root, "ItemGraphics", cached("area.icon", [] {
                                    return vk::meshkit::box(Vec3(0.4f), {kPal.wood, kPal.woodDark});
                                }),
                                {0.0f, 1.1f, 0.0f}, {0.0f, 45.0f, 0.0f});
    icon.getComponent<vk::MeshRenderer>()->shadowCastingMode = vk::ShadowCastingMode::Off;

    vk::GameObject& smoke = scene.createObject("Smoke", &root.transform());
    smoke.transform().setLocalPosition({0.0f, 0.05f, 0.0f});
    smoke.transform().setLocalRotation(vk::math::lookRotation(vk::math::kUp, vk::math::kForward));
    auto* ps = smoke.addComponent<vk::ParticleSystem>();
    ps->startLifetime = {1.8f, 2.6f};
    ps->startSpeed = {0.5f, 0.9f};
    ps->startSize = {0.35f, 0.6f};
    ps->startColor = hexColor(0x7fb8ef);
    ps->shape.angle = 8.0f;
    ps->shape.radius = 0.15f;
    ps->emission.rateOverTime = 10.0f;
    ps->colorOverLifetime = {true, Color::white(), {1.0f, 1.0f, 1.0f, 0.0f}};
    ps->sizeOverLifetime = {true, 0.6f, 1.6f};
    auto mat = vk::makeMaterial("Smoke", Color::white());
    mat->blend = vk::BlendMode::Transparent;
    mat->unlit = true;
    ps->setSharedMaterial(mat);
    ps->shadowCastingMode = vk::ShadowCastingMode::Off;
    ps->simulate(2.5f);

    vk::GameObject& timer = scene.createObject("TimerText", &root.transform());
    timer.transform().setLocalPosition({0.0f, 1.8f, 0.0f});
    auto* text = timer.addComponent<vk::WorldText>();
    text->characterSize = 0.45f;
    text->bold = true;

    auto* zone = root.addComponent<vk::BoxCollider>();
    zone->setSize({2.4f, 1.6f, 2.4f});
    zone->setCenter({0.0f, 0.8f, 0.0f});
    zone->setIsTrigger(true);
    auto* area = root.addComponent<CrateSpawningArea>();
    area->timerText = text;
    area->targetCircle = circle;
    area->itemGraphics = icon;
    area->smoke = ps;
    return &root;
}

vk::GameObject* buildSpawnPoint(vk::Scene& scene) {
    vk::GameObject& root = scene.createObject("SpawnPoint");
    root.addComponent<SpawnPoint>();
    return &root;
}

}  // namespace

std::span<const ObstacleKind> obstacleKinds() { return kKinds; }

const ObstacleKind* findObstacleKind(std::string_view path) {
    for (const ObstacleKind& k : kKinds)
        if (path == k.path) return &k;
    return nullptr;
}

PlanetPull planetPull() { return kPull; }

void registerLevelPrefabs() {
    vk::Resources::registerTemplate(kPlanetPrefab, buildPlanet);
    vk::Resources::registerTemplate("prefabs/Level/HOUSE", buildHouse);
    vk::Resources::registerTemplate("prefabs/Level/BUNKER", buildBunker);
    vk::Resources::registerTemplate("prefabs/Level/BOX", buildBox);
    vk::Resources::registerTemplate("prefabs/Level/CRATE", buildCrate);
    vk::Resources::registerTemplate(kBarrelPrefab, buildBarrel);
    vk::Resources::registerTemplate("prefabs/Level/ROCK", buildRock);
    vk::Resources::registerTemplate("prefabs/Level/TREE_PINE", buildPine);
    vk::Resources::registerTemplate("prefabs/Level/TREE_ROUND", buildRoundTree);
    vk::Resources::registerTemplate(kCrateAreaPrefab, buildCrateArea);
    vk::Resources::registerTemplate(kSpawnPointPrefab, buildSpawnPoint);
}
