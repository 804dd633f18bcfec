/*
 * Builds the bullet templates from one table of presets and registers a builder for each under its
 * path. A builder first creates the physics ball, the graphics, the effects and the sounds as
 * separate branches under one root, then puts the gravity body and the bullet on the root and
 * links them to those parts. The preset decides size, shape, light, sounds and flight values,
 * while colours and impact clips are chosen by the preset's name. A renamed or added preset
 * therefore needs a look at those two name lookups as well.
 */
#include "content/prefabs/bullet_prefabs.h"

#include "audio/TemplateClips.h"
#include "combat/BulletAudioSources.h"
#include "combat/BulletHitbox.h"
#include "planets/GravityHitbox.h"
#include "planets/GravityObject.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/gameobject.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/light.h"
#include "platform/render/mesh_kit.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "visuals/Effect.h"

namespace {

using vk::Color;
using vk::Vec3;
using vk::hexColor;
using B = Bullet::BulletTypes;

// Every ball shares one small radius: the body spins a bullet at its speed
// times 250, so the pace over the ground (spin times radius) is the speed
// times 12.5 whatever the bullet's size; the hit trigger carries the size.
constexpr float kBall = 0.05f;

// Bright enough to read in flight against the planet's greens and sands.
struct Look {
    // The body colour goes into the mesh itself; the glow colours the emission, the trail, the
    // light and the sparks of a hit.
    Color body;
    Color glow;
};
// A name that matches none of the tests gets the fireball's colours without any warning.
Look lookOf(const BulletPreset& p) {
    std::string_view n = p.name;
    if (n == "BULLET_SMALL") return {hexColor(0xffd34a), hexColor(0xffb020)};
    if (n == "BULLET_BIG") return {hexColor(0xff4fa0), hexColor(0xff2080)};
    if (n == "BULLET_SHELL_TANK") return {hexColor(0x8c8f7a), hexColor(0xffa040)};
    if (n == "BULLET_SHELL_TANK2") return {hexColor(0x7a7d6a), hexColor(0xff9030)};
    if (n == "BULLET_SHELL_RPG") return {hexColor(0x5f6b3a), hexColor(0xff7a2a)};
    if (n == "BULLET_NUKE") return {hexColor(0x9be04a), hexColor(0xc8ff60)};
    return {hexColor(0xff7a2a), hexColor(0xffd040)};  // the fireball
}

vk::GameObject& child(vk::GameObject& parent, const char* name, const Vec3& at = Vec3(0.0f)) {
    vk::GameObject& go = parent.scene().createObject(name, &parent.transform());
    go.transform().setLocalPosition(at);
    return go;
}

// The bursts and the trail pass white here and carry their tint in the particles' start colour.
vk::MaterialPtr glowMaterial(const char* name, const Color& c, bool additive) {
    vk::MaterialPtr m = vk::makeMaterial(name, Color::white());
    m->unlit = true;
    if (additive) m->blend = vk::BlendMode::Additive;
    m->color = c;
    return m;
}

vk::ParticleSystem& burst(vk::GameObject& go, const Color& c, float size, int count, bool additive) {
    auto* ps = go.addComponent<vk::ParticleSystem>();
    ps->startLifetime = {0.2f, 0.45f};
    // Speed grows with size so that a larger burst also spreads further: size 0.1 gives 0.6 to
    // 1.4, and size 0.06 gives 0.36 to 0.84.
    ps->startSpeed = {0.6f * size / 0.1f, 1.4f * size / 0.1f};
    ps->startSize = {size * 0.6f, size * 1.2f};
    ps->startColor = c;
    ps->looping = false;
    ps->playOnAwake = false;
    // With no steady rate, the particles all come from the single burst at time 0.
    ps->emission.rateOverTime = 0.0f;
    ps->emission.bursts.push_back({0.0f, count});
    ps->setSharedMaterial(glowMaterial("BulletBurst", Color::white(), additive));
    return *ps;
}

// A hit or miss effect: a burst of sparks (a hit adds a bigger flash), off
// until the explosion shows it.
Effect& effect(vk::GameObject& root, const char* name, const Look& look, float size, bool hit) {
    vk::GameObject& go = child(root, name);
    auto* e = go.addComponent<Effect>();
    // A hit throws 14 additive sparks in the bullet's glow colour; a miss throws 6 sand-coloured
    // ones that do not use additive blending.
    vk::ParticleSystem& sparks = burst(go, hit ? look.glow : hexColor(0xd8d0b8), size, hit ? 14 : 6, hit);
    e->systems.emplace_back(&sparks);
    e->mainEffect = &sparks;
    if (hit) {
        vk::GameObject& flash = child(go, "Flash");
        vk::ParticleSystem& f = burst(flash, Color::white(), size * 2.5f, 3, true);
        e->systems.emplace_back(&f);
    }
    go.setActive(false);
    return *e;
}

vk::AudioSource* sound(vk::GameObject& parent, const char* name, bool loop) {
    auto* s = child(parent, name).addComponent<vk::AudioSource>();
    s->playOnAwake = false;
    s->loop = loop;
    s->spatialBlend = 1.0f;
    s->maxDistance = 15.0f;
    return s;
}

// What a bullet sounds like when it lands: rounds crack, shells blow up by
// their size.
const char* impactClip(const BulletPreset& p) {
    // buildBullet() compares the returned pointer with clips::kBulletHit to pick out the rounds,
    // so this has to return the clip constants themselves, not copies of their text.
    const std::string name = p.name;
    if (name == "BULLET_NUKE") return clips::kExplosionHuge;
    if (name == "BULLET_SHELL_FIREBALL" || name == "BULLET_SHELL_TANK2") return clips::kExplosionBig;
    if (name == "BULLET_SHELL_TANK" || name == "BULLET_SHELL_RPG") return clips::kExplosionMedium;
    return clips::kBulletHit;
}

vk::GameObject* buildBullet(vk::Scene& scene, const BulletPreset& p) {
    const Look look = lookOf(p);
    vk::GameObject& root = scene.createObject(p.name);

    vk::GameObject& ball = child(root, "Ball");
    auto* sphere = ball.addComponent<vk::SphereCollider>();
    sphere->setRadius(kBall);
    auto* rb = ball.addComponent<vk::Rigidbody>();
    // Engine gravity and both drags are off, so neither of them changes the ball's pace, which
    // comes from its spin.
    rb->useGravity = false;
    rb->setMass(0.1f);
    rb->drag = 0.0f;
    rb->angularDrag = 0.0f;
    auto* landing = ball.addComponent<GravityHitbox>();
    auto* hitbox = ball.addComponent<BulletHitbox>();
    // The hit trigger rides on the ball; it is the body's extra collider,
    // which the shooter's own hitbox ignores for the bullet's first second.
    vk::GameObject& hitObject = child(ball, "Hitbox");
    hitObject.setLayer(vk::layers::kIgnoreRaycast);
    auto* trigger = hitObject.addComponent<vk::SphereCollider>();
    // The trigger is larger than the ball in each preset, from 0.06 for the small round to 0.25
    // for the nuke against a ball of 0.05, so a bullet can hit wider than it rolls.
    trigger->setRadius(p.hitRadius);
    trigger->setIsTrigger(true);

    vk::GameObject& graphics = child(root, "Graphics");
    // The nested nodes have separate owners: the gravity body holds Graphics and Rotation, the
    // bullet holds Model and Mesh. The trail and the light hang on Rotation beside Model, so they
    // follow the heading but are not switched off along with the model.
    vk::GameObject& heading = child(graphics, "Rotation");
    vk::GameObject& model = child(heading, "Model");
    vk::GameObject& mesh = child(model, "Mesh");
    auto* r = mesh.addComponent<vk::MeshRenderer>();
    // Rounds are slim capsules and the other types are balls, both scaled from the hit radius: the
    // small round passes 0.03 and 0.15 to the capsule, the tank shell gets a ball of radius 0.096.
    if (p.bulletType == B::BULLET)
        r->mesh = vk::meshkit::capsule(p.hitRadius * 0.5f, p.hitRadius * 2.5f, 6, {look.body});
    else
        r->mesh = vk::meshkit::icosphere(p.hitRadius * 0.8f, 1, {look.body});
    // A quarter turn about X brings the mesh's Y axis onto Z; the balls need no turn.
    if (p.bulletType == B::BULLET) mesh.transform().setLocalEulerAngles({90.0f, 0.0f, 0.0f});
    vk::MaterialPtr mat = vk::makeMaterial(std::string(p.name) + "Body", Color::white());
    mat->emissionColor = {look.glow.r * 0.6f, look.glow.g * 0.6f, look.glow.b * 0.6f, 1.0f};
    r->setMaterial(mat);
    r->shadowCastingMode = vk::ShadowCastingMode::Off;

    vk::GameObject& trailObject = child(heading, "Trail");
    auto* trail = trailObject.addComponent<vk::ParticleSystem>();
    trail->startLifetime = {0.15f, 0.25f};
    trail->startSpeed = {0.0f, 0.05f};
    trail->startSize = {p.hitRadius * 0.6f, p.hitRadius * 1.0f};
    trail->startColor = {look.glow.r, look.glow.g, look.glow.b, 0.6f};
    trail->playOnAwake = false;
    // At 40 particles a second, each living at most 0.25 seconds, about ten are alive at once.
    trail->emission.rateOverTime = 40.0f;
    trail->setSharedMaterial(glowMaterial("BulletTrail", Color::white(), true));

    // Stays null for a preset without a light, and the bullet's light reference is then empty too.
    vk::Light* light = nullptr;
    if (p.hasLight) {
        light = child(heading, "Light").addComponent<vk::Light>();
        light->type = vk::LightType::Point;
        light->color = look.glow;
        light->intensity = 1.5f;
        light->range = 2.0f;
        light->setEnabled(false);
    }

    // A miss is drawn at 0.6 of the hit's size: the nuke's sparks are sized from 0.25 on a hit and
    // 0.15 on a miss.
    Effect& hitFx = effect(root, "HitEffect", look, p.hitRadius, true);
    Effect& missFx = effect(root, "MissEffect", look, p.hitRadius * 0.6f, false);

    vk::GameObject& audio = child(root, "Audio");
    auto* sounds = audio.addComponent<BulletAudioSources>();
    sounds->explodeSound = sound(audio, "Explode", false);
    sounds->thrusterSound = sound(audio, "Thruster", true);
    // Only the thruster gets its clip here; the explosion source has none yet, and the impact
    // clips are stored on the bullet instead.
    sounds->thrusterSound->clip = vk::AudioClip::load(clips::kRocketThruster);

    auto* body = root.addComponent<GravityObject>();
    body->objectType = GravityObject::GravityObjectType::BULLET;
    body->physicsTransform = &ball.transform();
    body->graphicsTransform = &graphics.transform();
    body->rotationTransform = &heading.transform();
    body->avatarGraphics = &graphics;
    body->gravityCollider = sphere;
    // Lists the hit trigger with the body, since it sits on a child object of its own and not on
    // the ball.
    body->extraColliders = {trigger};
    body->rb = rb;
    // GravityHitbox sits on the ball and was created before the body existed, so its link back to
    // the root is made here, as the bullet's is further down.
    landing->gravityObject = body;

    auto* bullet = root.addComponent<Bullet>();
    bullet->gravityObject = body;
    bullet->explodeParticles = &hitFx;
    bullet->explodeMissParticles = &missFx;
    bullet->trailParticles = trail;
    bullet->bulletGraphics = &model;
    bullet->bulletRenderer = &mesh;
    bullet->renderer = r;
    bullet->light = light;
    bullet->bulletAudioSources = sounds;
    bullet->bulletHitbox = hitbox;
    bullet->bulletType = p.bulletType;
    bullet->explodeSound = vk::AudioClip::load(impactClip(p));
    // Rounds that strike the ground or a wall thud; shells blow up either way.
    if (impactClip(p) == clips::kBulletHit) bullet->missSound = vk::AudioClip::load(clips::kBulletMiss);
    // Zeros are copied as they stand and mean that the weapon supplies the value. The big bullet's
    // 1.2 gives a pace of 15 over the ground, at 12.5 times the speed.
    bullet->speed = p.speed;
    bullet->aoeEffect = p.aoeEffect;
    bullet->lifeTimeTarget = p.lifeTimeTarget;
    bullet->explodeOnMiss = p.explodeOnMiss;
    hitbox->bullet = bullet;
    return &root;
}

// Both the path list and the registration go through here, so the two cannot drift apart.
std::string pathOf(const BulletPreset& p) { return std::string("prefabs/BULLETS/") + p.name; }

}  // namespace

// The rows are positional and follow the field order of BulletPreset, so a field inserted in the
// middle of the struct shifts the values after it. The table is built on the first call and lives
// until the program ends, which keeps the returned reference valid.
const std::vector<BulletPreset>& bulletPresets() {
    // Rifle rounds take their pace and life from the weapon; shells and the
    // special shots carry their own blast and land audibly when they expire.
    static const std::vector<BulletPreset> presets{
        {"BULLET_SMALL", B::BULLET, kBall, 0.06f, 0.0f, 0.0f, 0.0f, false, false},
        {"BULLET_SHELL_TANK", B::SHELL, kBall, 0.12f, 0.0f, 0.8f, 0.0f, true, true},
        {"BULLET_SHELL_TANK2", B::SHELL, kBall, 0.14f, 0.0f, 1.0f, 0.0f, true, true},
        {"BULLET_SHELL_RPG", B::SHELL, kBall, 0.11f, 0.0f, 0.9f, 0.0f, true, true},
        {"BULLET_NUKE", B::NUKE, kBall, 0.25f, 0.6f, 3.5f, 2.0f, true, true},
        {"BULLET_SHELL_FIREBALL", B::SHELL_FIREBALL, kBall, 0.18f, 0.0f, 1.2f, 0.0f, true, true},
        {"BULLET_BIG", B::BULLET, kBall, 0.12f, 1.2f, 0.0f, 1.5f, false, true},
    };
    return presets;
}

std::vector<std::string> bulletPrefabPaths() {
    std::vector<std::string> out;
    for (const BulletPreset& p : bulletPresets()) out.push_back(pathOf(p));
    return out;
}

void registerBulletPrefabs() {
    // Each builder captures its own copy of the preset, so it does not depend on the loop variable
    // when a bullet is made later.
    for (const BulletPreset& p : bulletPresets())
        vk::Resources::registerTemplate(pathOf(p), [p](vk::Scene& s) { return buildBullet(s, p); });
}
