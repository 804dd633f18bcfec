/*
 * Builds the grenades, the mine and the reflector out of primitive meshes, and ties each builder
 * to a resource path. A builder makes a root object in the scene it is given, hangs models,
 * colliders and sounds beneath it, then stores pointers to those children in the gameplay
 * component on the root, so the component need not search for them. Meshes are requested by key
 * and their colours come from the palettes they are built with, over white materials.
 * registerHazardPrefabs has to run before anything asks for these paths.
 */
#include "content/prefabs/hazard_prefabs.h"

#include <cmath>
#include <functional>
#include <string>

#include "audio/GrenadeAudioSources.h"
#include "audio/MineAudioSources.h"
#include "audio/TemplateClips.h"
#include "combat/Grenade.h"
#include "combat/GrenadeHitbox.h"
#include "combat/GrenadeRing.h"
#include "combat/GrenadeSphere.h"
#include "combat/Mine.h"
#include "combat/ObstacleHitbox.h"
#include "combat/ReflectHitbox.h"
#include "content/prefabs/level_prefabs.h"
#include "content/prefabs/mesh_cache.h"
#include "planets/AlignWithSurface.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/gameobject.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_kit.h"
#include "platform/render/mesh_renderer.h"
#include "visuals/ExplosionEffect.h"

namespace {

using vk::Color;
using vk::Vec3;
using vk::hexColor;

// Military olive for the standard grenade, a darker slate for the big one so
// the two read apart in the hand and on the ground; the ring markers in the
// warning orange the barrels share, bright enough to read on the meadow.
struct Palette {
    Color olive = hexColor(0x6f7a45);
    Color oliveDark = hexColor(0x58623a);
    Color slate = hexColor(0x4d5560);
    Color slateDark = hexColor(0x3b424b);
    Color steel = hexColor(0xa7adb4);
    Color lever = hexColor(0x8f9096);
    Color marker = hexColor(0xe69f00);
    Color mine = hexColor(0x4f5a34);
    Color mineRim = hexColor(0x3b3b3f);
    Color lampIdle = hexColor(0x3fbf5a);
    Color lampArmed = hexColor(0xe0452f);
    Color mirror = hexColor(0x9fc6e0);
    Color mirrorFrame = hexColor(0x5a6470);
};
const Palette kPal;

// A key has to stand for one shape in one colouring, since the palette goes into the mesh itself.
// Two different meshes under one key would be mixed up.
vk::MeshPtr cached(const std::string& key, const std::function<vk::MeshPtr()>& make) {
    return cachedMesh("Hazards", key, make);
}

// The static is made on the first call, and later calls return the same pointer. It is white, so
// it leaves the mesh palettes as they are.
vk::MaterialPtr plainMaterial() {
    static vk::MaterialPtr m = vk::makeMaterial("Hazard", Color::white());
    return m;
}

// Lamps and markers glow a little so they stay readable in the shade.
vk::MaterialPtr glowMaterial(const char* name, const Color& c) {
    // Unlike plainMaterial, this makes a new material at every call, so callers that want to share
    // one must keep the pointer, as the ring markers do.
    vk::MaterialPtr m = vk::makeMaterial(name, Color::white());
    m->emissionColor = {c.r * 0.6f, c.g * 0.6f, c.b * 0.6f, 1.0f};
    return m;
}

// Position and angles (in degrees) are relative to the parent. The new object is returned so that
// a caller can go on to scale it or add components.
vk::GameObject& part(vk::GameObject& parent, const char* name, vk::MeshPtr mesh, const Vec3& at,
                     vk::MaterialPtr material = plainMaterial(), const Vec3& euler = Vec3(0.0f)) {
    vk::GameObject& go = parent.scene().createObject(name, &parent.transform());
    go.transform().setLocalPosition(at);
    go.transform().setLocalEulerAngles(euler);
    auto* r = go.addComponent<vk::MeshRenderer>();
    r->mesh = std::move(mesh);
    r->setMaterial(std::move(material));
    return go;
}

// Each source gets a child object of its own, so one grenade or mine can hold several. playOnAwake
// is off because the sound belongs to a later event, not to the moment the object appears.
vk::AudioSource* sound(vk::GameObject& parent, const char* name, const char* clip) {
    vk::GameObject& go = parent.scene().createObject(name, &parent.transform());
    auto* s = go.addComponent<vk::AudioSource>();
    s->playOnAwake = false;
    s->clip = vk::AudioClip::load(clip);
    return s;
}

// The grenade's model: a faceted egg with a lever and a pin ring.
vk::GameObject& grenadeModel(vk::GameObject& parent, bool big) {
    vk::GameObject& m = parent.scene().createObject("Graphics", &parent.transform());
    // Only the shell's key depends on the size, because only its colours differ. The fuse and
    // lever below use one key for both grenades.
    const char* key = big ? "grenade2.body" : "grenade1.body";
    vk::GameObject& body = part(m, "Shell", cached(key, [big] {
                                    return vk::meshkit::icosphere(kGrenadeRadius, 1,
                                                                  big ? vk::meshkit::Palette{kPal.slate, kPal.slateDark}
                                                                      : vk::meshkit::Palette{kPal.olive, kPal.oliveDark});
                                }),
                                Vec3(0.0f));
    // Stretches the shell alone: its tip rises from 0.07 to 0.07 * 1.2 = 0.084, which is where the
    // fuse is placed. The collider sits on another object and stays a plain sphere.
    body.transform().setLocalScale({1.0f, 1.2f, 1.0f});
    part(m, "Fuse", cached("grenade.fuse", [] { return vk::meshkit::cylinder(0.025f, 0.04f, 6, {kPal.steel}); }),
         {0.0f, kGrenadeRadius * 1.2f, 0.0f});
    part(m, "Lever", cached("grenade.lever", [] { return vk::meshkit::box({0.016f, 0.09f, 0.02f}, {kPal.lever}); }),
         {0.03f, kGrenadeRadius * 0.7f, 0.0f}, plainMaterial(), {0.0f, 0.0f, -12.0f});
    return m;
}

// Markers stand on the ground: on a planet of the standard size the ground
// at distance r from the grenade lies this far below the grenade's tangent plane.
float groundSag(float r) { return kPlanetRadius - std::sqrt(std::max(0.0f, kPlanetRadius * kPlanetRadius - r * r)); }

// Rigidbody, collider and model share the Body child, while the ring and the sounds are its
// siblings under the root. They therefore do not inherit the body's tumbling, and hiding the model
// does not switch them off.
vk::GameObject* buildGrenade(vk::Scene& scene, bool big) {
    vk::GameObject& root = scene.createObject(big ? "Grenade2" : "Grenade1");
    auto* grenade = root.addComponent<Grenade>();
    // Must be set before the ring is laid out below, which reads it back for its reach.
    grenade->effectRadius = big ? 1.5f : 1.0f;
    grenade->explosionType = big ? ExplosionEffect::ExplosionTypes::GRENADE_BIG : ExplosionEffect::ExplosionTypes::GRENADE;

    vk::GameObject& body = scene.createObject("Body", &root.transform());
    auto* ball = body.addComponent<vk::SphereCollider>();
    ball->setRadius(kGrenadeRadius);
    vk::PhysicMaterial grip;
    grip.dynamicFriction = 0.8f;
    grip.staticFriction = 0.8f;
    ball->setMaterial(grip);
    auto* rb = body.addComponent<vk::Rigidbody>();
    // With engine gravity off, nothing set up in this builder pulls the body towards the planet.
    rb->useGravity = false;
    rb->setMass(0.4f);
    // Drag lets a throw roll out within the settle time instead of circling the planet.
    rb->drag = 0.6f;
    rb->angularDrag = 2.0f;
    // Sits beside the collider and points back to the Grenade on the root, so that contact with
    // the body can be passed on to it.
    body.addComponent<GrenadeHitbox>()->grenade = grenade;
    vk::GameObject& model = grenadeModel(body, big);

    vk::GameObject& audio = scene.createObject("AudioSources", &root.transform());
    auto* sounds = audio.addComponent<GrenadeAudioSources>();
    sounds->throwSound = sound(audio, "ThrowSound", clips::kGrenadeThrow);
    sounds->explodeSound = sound(audio, "ExplodeSound", clips::kGrenadeBlast);

    vk::GameObject& ringObject = scene.createObject("GrenadeRing", &root.transform());
    auto* ring = ringObject.addComponent<GrenadeRing>();
    ring->grenadeParent = grenade;
    auto* align = ringObject.addComponent<AlignWithSurface>();
    align->colliderAdjustment = 0.02f;
    align->negativeAdjustment = 0.02f;
    // Follows the blast radius: 1.7 for the standard grenade, 1.7 * 1.5 = 2.55 for the big one.
    const float reach = 1.7f * grenade->effectRadius;
    vk::MaterialPtr markerMaterial = glowMaterial("GrenadeMarker", kPal.marker);
    for (int i = 0; i < kGrenadeRingMarkers; ++i) {
        float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(kGrenadeRingMarkers);
        // Sixteen markers stand 22.5 degrees apart, so marker 0 lies on +X and marker 4 on +Z. All
        // share one drop, as it depends on distance alone: at reach 1.7 a planet of radius 10
        // would give 10 - sqrt(100 - 2.89), about 0.15. A reach beyond the planet's radius is
        // clamped to a drop of one full radius.
        Vec3 at{reach * std::cos(a), -groundSag(reach), reach * std::sin(a)};
        vk::GameObject& marker =
            part(ringObject, "GrenadeSphere",
                 cached("grenade.marker", [] { return vk::meshkit::icosphere(0.05f, 0, {kPal.marker}); }), at,
                 markerMaterial);
        marker.addComponent<GrenadeSphere>();
        marker.getComponent<vk::MeshRenderer>()->shadowCastingMode = vk::ShadowCastingMode::Off;
        // Both lists grow in the same pass, so an index names the same marker in each. Keep them
        // in step.
        ring->grenadeSpheres.emplace_back(marker);
        ring->grenadeSpherePoints.emplace_back(marker.transform());
    }
    // The ring starts hidden, markers included, and has to be activated to be seen.
    ringObject.setActive(false);

    grenade->rb = rb;
    grenade->physicsTransform = body.transform();
    grenade->grenadeCollider = ball;
    grenade->graphicsObject = model;
    grenade->audioSources = audio;
    grenade->grenadeRing = ring;
    grenade->grenadeRingAlign = align;
    return &root;
}

// The big grenade's model alone, with no body, collider or script, so it can be shown without
// behaving like a grenade.
vk::GameObject* buildGrenadeGraphics2(vk::Scene& scene) {
    vk::GameObject& root = scene.createObject("GrenadeGraphics_2");
    grenadeModel(root, true);
    return &root;
}

vk::GameObject* buildMine(vk::Scene& scene) {
    vk::GameObject& root = scene.createObject("Mine");
    root.setLayer(vk::layers::kObstacles);
    auto* mine = root.addComponent<Mine>();
    vk::GameObject& mesh = scene.createObject("MineMesh", &root.transform());
    part(mesh, "Plate", cached("mine.plate", [] { return vk::meshkit::cylinder(0.2f, 0.06f, 8, {kPal.mine}); }),
         {0.0f, 0.03f, 0.0f});
    part(mesh, "Rim", cached("mine.rim", [] { return vk::meshkit::cylinder(0.22f, 0.025f, 8, {kPal.mineRim}); }),
         {0.0f, 0.012f, 0.0f});
    // Both materials are made before the lamp, which takes the idle one as it is built. The lamp's
    // mesh is white, so its colour comes from the material, and swapping that on m_MineLight is
    // enough to change it.
    mine->m_IdleLightMaterial = glowMaterial("MineLampIdle", kPal.lampIdle);
    mine->m_TriggeredLightMaterial = glowMaterial("MineLampArmed", kPal.lampArmed);
    vk::GameObject& lamp =
        part(mesh, "Lamp", cached("mine.lamp", [] { return vk::meshkit::icosphere(0.035f, 0, {Color::white()}); }),
             {0.0f, 0.07f, 0.0f}, mine->m_IdleLightMaterial);
    mine->m_MineMesh = mesh;
    mine->m_MineLight = lamp.getComponent<vk::MeshRenderer>();

    vk::GameObject& audio = scene.createObject("AudioSources", &root.transform());
    auto* sounds = audio.addComponent<MineAudioSources>();
    sounds->beepSound = sound(audio, "BeepSound", clips::kMineBeep);
    // Once started, the beep repeats until it is stopped; the blast is left unlooped.
    sounds->beepSound->loop = true;
    sounds->explodeSound = sound(audio, "ExplodeSound", clips::kMineBlast);
    mine->mineAudioSources = sounds;

    // The trigger a vehicle rolls into; soldiers walk over it.
    auto* zone = root.addComponent<vk::SphereCollider>();
    // Wider than the 0.22 rim, and reaching from 0.2 below the origin to 0.4 above it. As a
    // trigger it reports contact without pushing back.
    zone->setRadius(0.3f);
    zone->setCenter({0.0f, 0.1f, 0.0f});
    zone->setIsTrigger(true);
    auto* hitbox = root.addComponent<ObstacleHitbox>();
    hitbox->blockVision = false;
    hitbox->hitpoints = 1.0f;
    auto* align = root.addComponent<AlignWithSurface>();
    align->colliderAdjustment = -kGroundSink;
    align->negativeAdjustment = -kGroundSink;
    return &root;
}

// A steel plate on two posts: cover that sends bullets back the way they came.
vk::GameObject* buildReflector(vk::Scene& scene) {
    // No AlignWithSurface here, unlike the mine: the wall keeps whatever rotation it is placed
    // with.
    vk::GameObject& root = scene.createObject("Reflector");
    root.setLayer(vk::layers::kObstacles);
    const Vec3 plate{1.4f, 0.8f, 0.12f};
    vk::GameObject& model = scene.createObject("Model", &root.transform());
    // The plate spans heights 0.25 to 1.05, just short of the 1.1 posts.
    part(model, "Plate", cached("reflector.plate", [plate] {
             return vk::meshkit::box(plate, {kPal.mirror, kPal.mirror, kPal.mirrorFrame, kPal.mirrorFrame, kPal.mirror,
                                             kPal.mirror});
         }),
         {0.0f, 0.25f + plate.y * 0.5f, 0.0f});
    auto post = [] { return vk::meshkit::box({0.1f, 1.1f, 0.16f}, {kPal.mirrorFrame}); };
    part(model, "PostLeft", cached("reflector.post", post), {-0.72f, 0.55f, 0.0f});
    part(model, "PostRight", cached("reflector.post", post), {0.72f, 0.55f, 0.0f});
    auto* c = root.addComponent<vk::BoxCollider>();
    // One box covers plate and posts: the posts' outer edges are at 0.72 + 0.05 = 0.77, hence the
    // width of 1.54. It starts at the ground, so the gap under the plate is solid too. Change it
    // together with the post positions.
    c->setSize({1.54f, 1.1f, plate.z});
    c->setCenter({0.0f, 0.55f, 0.0f});
    auto* hitbox = root.addComponent<ObstacleHitbox>();
    hitbox->hitpoints = 50.0f;
    root.addComponent<ReflectHitbox>();
    return &root;
}

}  // namespace

// The lambdas only fix the size flag; the other builders already have the signature a template
// needs.
void registerHazardPrefabs() {
    vk::Resources::registerTemplate(kGrenade1Prefab, [](vk::Scene& s) { return buildGrenade(s, false); });
    vk::Resources::registerTemplate(kGrenade2Prefab, [](vk::Scene& s) { return buildGrenade(s, true); });
    vk::Resources::registerTemplate(kGrenadeGraphics2Prefab, buildGrenadeGraphics2);
    vk::Resources::registerTemplate(kMinePrefab, buildMine);
    vk::Resources::registerTemplate(kReflectorPrefab, buildReflector);
}
