#include "content/prefabs/effect_prefabs.h"

#include <array>
#include <string_view>

#include "audio/TemplateClips.h"
#include "level/LevelEffects.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/gameobject.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/particle_system.h"
#include "visuals/Effect.h"
#include "visuals/ExplosionEffect.h"
#include "visuals/ExplosionLight.h"

namespace {

using vk::Color;
using vk::hexColor;
using ET = ExplosionEffect::ExplosionTypes;

// One burst of particles. Bursts run in the effect's own space, which the
// level stands upright on the planet: +Y is away from the ground, so a
// negative gravity makes smoke rise and a positive one brings sparks down.
struct Burst {
    const char* name;
    Color color;
    Color fadeTo;  // the colour at death, its alpha usually 0
    vk::MinMax size;
    vk::MinMax speed;
    vk::MinMax lifetime;
    int count;
    float gravity;      // times 9.81 towards the ground
    float radius;       // of the sphere the particles start in
    float growTo;       // size at death, times the start size
    bool additive;      // glows (fire, sparks) rather than covers (smoke, dust)
    float delay = 0.0f; // seconds after the start
    float height = 0.0f; // of the emitter above the ground, so half the burst is not underground
};

// The palette of battle: white-hot cores, a fire that goes from yellow
// through orange to red, soot grey smoke, sand dust, splintered crate wood.
constexpr unsigned kWhiteHot = 0xfff6d8;
constexpr unsigned kYellow = 0xffd23a;
constexpr unsigned kOrange = 0xff7a1a;
constexpr unsigned kRed = 0xd8321c;
constexpr unsigned kSoot = 0x4a4d52;
constexpr unsigned kSand = 0xd9c79a;
constexpr unsigned kWood = 0x9a6532;
constexpr unsigned kConcrete = 0xa7a9ad;

Burst flash(float k) {
    return {"Flash", hexColor(kWhiteHot, 0.8f), hexColor(kYellow, 0.0f), {0.7f * k, 0.9f * k}, {0.0f},
            {0.1f, 0.14f}, 1, 0.0f, 0.0f, 1.8f, true, 0.0f, 0.4f * k};
}
Burst fire(float k, int count = 16) {
    // Solid, not glowing: an additive fire washes out to white over the
    // lit meadow, where the flat orange reads as a blast at a glance.
    return {"Fire", hexColor(kOrange), hexColor(kRed, 0.0f), {0.35f * k, 0.6f * k}, {1.2f * k, 2.6f * k},
            {0.35f, 0.6f}, count, -0.08f, 0.15f * k, 1.6f, false, 0.0f, 0.35f * k};
}
Burst sparks(float k, unsigned color = kYellow) {
    return {"Sparks", hexColor(color), hexColor(kOrange, 0.0f), {0.05f * k, 0.09f * k}, {3.5f * k, 6.5f * k},
            {0.35f, 0.75f}, 22, 0.45f, 0.05f, 0.4f, true, 0.0f, 0.3f * k};
}
Burst smoke(float k) {
    return {"Smoke", hexColor(kSoot, 0.85f), hexColor(kSoot, 0.0f), {0.45f * k, 0.75f * k}, {0.4f * k, 1.0f * k},
            {0.9f, 1.5f}, 10, -0.04f, 0.2f * k, 2.2f, false, 0.08f, 0.3f * k};
}
Burst dust(float k, unsigned color = kSand) {
    return {"Dust", hexColor(color, 0.8f), hexColor(color, 0.0f), {0.3f * k, 0.5f * k}, {1.5f * k, 2.8f * k},
            {0.45f, 0.8f}, 14, 0.25f, 0.1f * k, 2.0f, false};
}
Burst debris(float k, unsigned color) {
    return {"Debris", hexColor(color), hexColor(color, 0.6f), {0.1f * k, 0.18f * k}, {2.5f * k, 4.5f * k},
            {0.7f, 1.1f}, 12, 1.0f, 0.1f * k, 0.8f, false};
}

Burst spawnGlow() {
    return {"Glow", hexColor(0xbfe9ff), hexColor(0x5ad1ff, 0.0f), {0.8f, 1.1f}, {0.0f}, {0.2f, 0.3f}, 2, 0.0f, 0.0f,
            1.6f, true};
}

// What each explosion is made of, by ExplosionTypes value, with the tint of
// its flash light and how far that light reaches.
struct ExplosionLook {
    std::array<Burst, 5> bursts;
    int burstCount;
    Color light;
    float lightRange;
};

ExplosionLook lookOf(ET type) {
    switch (type) {
        case ET::BUILDING:
            return {{flash(1.6f), fire(1.6f), debris(1.8f, kConcrete), dust(1.8f, kConcrete), smoke(1.8f)}, 5,
                    hexColor(kOrange), 6.0f};
        case ET::BOX:
            return {{debris(1.0f, kWood), dust(0.9f), sparks(0.6f)}, 3, hexColor(kYellow), 2.5f};
        case ET::GRENADE:
            return {{flash(1.0f), fire(1.0f), sparks(1.0f), smoke(1.0f), dust(1.0f)}, 5, hexColor(kOrange), 4.0f};
        case ET::GRENADE_BIG:
            return {{flash(1.4f), fire(1.4f, 22), sparks(1.3f), smoke(1.4f), dust(1.3f)}, 5, hexColor(kOrange), 5.0f};
        case ET::MEDIUM:
            return {{flash(1.2f), fire(1.2f), sparks(1.1f), smoke(1.2f)}, 4, hexColor(kOrange), 4.5f};
        case ET::BIG:
            return {{flash(1.6f), fire(1.6f, 24), sparks(1.4f), smoke(1.7f), dust(1.5f)}, 5, hexColor(kOrange), 6.0f};
        case ET::HUGE:
            return {{flash(2.2f), fire(2.2f, 30), sparks(1.8f), smoke(2.3f), dust(2.0f)}, 5, hexColor(kOrange), 8.0f};
        case ET::NUKE:
            return {{flash(3.2f), fire(3.0f, 40), sparks(2.4f, kWhiteHot), smoke(3.2f), dust(3.0f)}, 5,
                    hexColor(kWhiteHot), 12.0f};
        case ET::FIREBALL:
            return {{flash(0.9f), fire(1.1f, 20), sparks(0.9f, kOrange)}, 3, hexColor(kRed), 3.5f};
        case ET::ENEMY_SPAWN:
            // Reinforcements land in a puff of blue signal smoke, not fire:
            // the player reads it as "here they come", not as a hit.
            return {{spawnGlow(), dust(1.0f, 0x8fd3ff), sparks(0.8f, 0x5ad1ff)}, 3, hexColor(0x5ad1ff), 3.0f};
    }
    return lookOf(ET::MEDIUM);
}

vk::MaterialPtr particleMaterial(const char* name, bool additive) {
    vk::MaterialPtr m = vk::makeMaterial(name, Color::white());
    m->unlit = true;
    m->blend = additive ? vk::BlendMode::Additive : vk::BlendMode::Transparent;
    return m;
}

// Colour over lifetime multiplies the start colour; this is the factor that
// turns one channel of it into the channel of the colour at death.
float ratio(float to, float from) { return from > 1e-3f ? to / from : 1.0f; }

vk::ParticleSystem& addBurst(vk::GameObject& parent, const Burst& b) {
    vk::GameObject& go = parent.scene().createObject(b.name, &parent.transform());
    go.transform().setLocalPosition({0.0f, b.height, 0.0f});
    auto* ps = go.addComponent<vk::ParticleSystem>();
    ps->looping = false;
    ps->duration = b.delay + 0.1f;
    ps->playOnAwake = true;
    ps->startLifetime = b.lifetime;
    ps->startSpeed = b.speed;
    ps->startSize = b.size;
    ps->startColor = b.color;
    ps->gravityModifier = b.gravity;
    ps->emission.rateOverTime = 0.0f;
    ps->emission.bursts.push_back({b.delay, b.count});
    ps->shape.type = b.radius > 0.0f ? vk::ParticleShape::Sphere : vk::ParticleShape::Point;
    ps->shape.radius = b.radius;
    ps->sizeOverLifetime = {true, 1.0f, b.growTo};
    ps->colorOverLifetime = {true, Color::white(), {ratio(b.fadeTo.r, b.color.r), ratio(b.fadeTo.g, b.color.g),
                                                    ratio(b.fadeTo.b, b.color.b), b.fadeTo.a}};
    ps->shadowCastingMode = vk::ShadowCastingMode::Off;
    ps->receiveShadows = false;
    ps->setSharedMaterial(particleMaterial(b.name, b.additive));
    return *ps;
}

vk::AudioSource& soundSlot(vk::GameObject& go) {
    auto* s = go.addComponent<vk::AudioSource>();
    s->playOnAwake = false;
    s->spatialBlend = 1.0f;
    s->maxDistance = 15.0f;
    return *s;
}

// The blast each explosion plays when the level asks for its sound, by size.
// A spawn has its own cue from the level, so its effect is silent.
const char* explosionClip(ET type) {
    switch (type) {
        case ET::BOX: return clips::kObstacleDestroy;
        case ET::GRENADE:
        case ET::MEDIUM: return clips::kExplosionMedium;
        case ET::BUILDING:
        case ET::GRENADE_BIG:
        case ET::BIG:
        case ET::FIREBALL: return clips::kExplosionBig;
        case ET::HUGE:
        case ET::NUKE: return clips::kExplosionHuge;
        case ET::ENEMY_SPAWN: return nullptr;
    }
    return nullptr;
}

vk::GameObject* buildExplosion(vk::Scene& scene, ET type) {
    const ExplosionLook look = lookOf(type);
    vk::GameObject& root = scene.createObject(std::string(levelEffects::explosionTemplate(type).name));
    root.addComponent<ExplosionEffect>();
    auto* effect = root.addComponent<Effect>();
    for (int i = 0; i < look.burstCount; ++i) {
        vk::ParticleSystem& ps = addBurst(root, look.bursts[static_cast<size_t>(i)]);
        effect->systems.emplace_back(&ps);
        if (i == 0) effect->mainEffect = &ps;
    }
    // The explosion's own flash, lit by the effect when it plays; the level
    // keeps it dark for the warm-up.
    vk::GameObject& lightObject = scene.createObject("Light", &root.transform());
    lightObject.transform().setLocalPosition({0.0f, 0.5f, 0.0f});
    auto* light = lightObject.addComponent<vk::Light>();
    light->type = vk::LightType::Point;
    light->color = look.light;
    light->intensity = 2.5f;
    light->range = look.lightRange;
    light->setEnabled(false);
    effect->light = light;
    effect->showLight = true;
    effect->tempLight = true;
    if (const char* clip = explosionClip(type)) soundSlot(root).clip = vk::AudioClip::load(clip);
    return &root;
}

// The flash that lights the ground round a blast (LARGE) or a muzzle
// (SMALL, WEAPON): a point light a little above the ground, switched on by
// the level and gone with its object.
vk::GameObject* buildLight(vk::Scene& scene, bool large) {
    vk::GameObject& root = scene.createObject(large ? "ExplosionLight" : "WeaponLight");
    vk::GameObject& lightObject = scene.createObject("Light", &root.transform());
    lightObject.transform().setLocalPosition({0.0f, large ? 0.8f : 0.4f, 0.0f});
    auto* light = lightObject.addComponent<vk::Light>();
    light->type = vk::LightType::Point;
    light->color = large ? hexColor(0xffa040) : hexColor(0xffe08a);
    light->intensity = large ? 4.0f : 2.0f;
    light->range = large ? 6.0f : 3.0f;
    light->shadows = vk::LightShadows::Soft;
    light->setEnabled(false);
    auto* flash = root.addComponent<ExplosionLight>();
    flash->lightComponent = light;
    return &root;
}

// Blood by kind: 1 the puff of a bullet hit, 2 a spray, 3 a kill's splat.
// Dark red that does not glow, dropping to the ground.
vk::GameObject* buildBlood(vk::Scene& scene, int kind) {
    vk::GameObject& root = scene.createObject("BloodExplosion" + std::to_string(kind));
    const float k = 0.8f + 0.35f * static_cast<float>(kind);
    // Sizes at the effect's own scale: the level shrinks a hit to about a
    // quarter and a kill's splat to about three quarters, so that a puff
    // stays smaller than the soldier and a splat about his size.
    Burst drops{"Drops", hexColor(0xb3121b), hexColor(0x6e0a10, 0.0f), {0.15f * k, 0.3f * k}, {4.0f * k, 8.0f * k},
                {0.3f, 0.55f}, 6 + 6 * kind, 2.5f, 0.1f, 0.7f, false};
    Burst mist{"Mist", hexColor(0xd0262c, 0.55f), hexColor(0x8a0f16, 0.0f), {0.4f * k, 0.6f * k}, {0.8f * k, 1.6f * k},
               {0.25f, 0.4f}, 2 + kind, 0.0f, 0.1f, 1.3f, false};
    addBurst(root, drops);
    addBurst(root, mist);
    return &root;
}

struct PickupLook {
    std::string_view path;
    Color color;
    Color glow;
    float rise;  // how fast the sparkles float up
};

// Coins glitter gold; a heal rises in green; a cool-down reset bursts in
// the ability buttons' blue; a bonus in the combo's pink.
const std::array<PickupLook, 4> kPickups{{
    {levelEffects::kCoinEffect, hexColor(0xffe45c), hexColor(0xfff6c0), 1.0f},
    {levelEffects::kHealEffect, hexColor(0x5cff7a), hexColor(0xc8ffd0), 1.6f},
    {levelEffects::kCooldownEffect, hexColor(0x5ad1ff), hexColor(0xd6f3ff), 1.3f},
    {levelEffects::kBonusEffect, hexColor(0xff5ab4), hexColor(0xffd6ee), 1.3f},
}};

vk::GameObject* buildPickup(vk::Scene& scene, const PickupLook& p) {
    std::string_view name = p.path.substr(p.path.rfind('/') + 1);
    vk::GameObject& root = scene.createObject(std::string(name));
    Burst ring{"Burst", p.color, {p.color.r, p.color.g, p.color.b, 0.0f}, {0.12f, 0.2f}, {1.2f, 2.2f},
               {0.35f, 0.6f}, 16, 0.0f, 0.15f, 0.3f, true};
    Burst glitter{"Glitter", p.glow, {p.color.r, p.color.g, p.color.b, 0.0f}, {0.06f, 0.12f}, {0.3f, 0.8f},
                  {0.7f, 1.3f}, 14, -0.06f * p.rise, 0.35f, 0.5f, true, 0.05f};
    Burst glow{"Glow", p.color, {p.color.r, p.color.g, p.color.b, 0.0f}, {0.7f, 0.9f}, {0.0f}, {0.25f, 0.3f}, 1,
               0.0f, 0.0f, 1.8f, true};
    addBurst(root, glow);
    addBurst(root, ring);
    addBurst(root, glitter);
    return &root;
}

constexpr std::array<ET, 10> kExplosionTypes{ET::BUILDING, ET::BOX,  ET::GRENADE,  ET::GRENADE_BIG, ET::MEDIUM,
                                             ET::BIG,      ET::HUGE, ET::NUKE,     ET::FIREBALL,    ET::ENEMY_SPAWN};

}  // namespace

std::vector<std::string> effectPrefabPaths() {
    std::vector<std::string> out;
    for (ET t : kExplosionTypes) out.push_back(levelEffects::explosionPath(t));
    out.push_back(levelEffects::lightPath(ExplosionLight::LightTypes::LARGE));
    out.push_back(levelEffects::lightPath(ExplosionLight::LightTypes::WEAPON));
    for (int kind = 1; kind <= levelEffects::kBloodKinds; ++kind) out.push_back(levelEffects::bloodPath(kind));
    for (const PickupLook& p : kPickups) out.emplace_back(p.path);
    return out;
}

void registerEffectPrefabs() {
    for (ET t : kExplosionTypes)
        vk::Resources::registerTemplate(levelEffects::explosionPath(t), [t](vk::Scene& s) { return buildExplosion(s, t); });
    vk::Resources::registerTemplate(levelEffects::lightPath(ExplosionLight::LightTypes::LARGE),
                                    [](vk::Scene& s) { return buildLight(s, true); });
    vk::Resources::registerTemplate(levelEffects::lightPath(ExplosionLight::LightTypes::WEAPON),
                                    [](vk::Scene& s) { return buildLight(s, false); });
    for (int kind = 1; kind <= levelEffects::kBloodKinds; ++kind)
        vk::Resources::registerTemplate(levelEffects::bloodPath(kind), [kind](vk::Scene& s) { return buildBlood(s, kind); });
    for (const PickupLook& p : kPickups)
        vk::Resources::registerTemplate(std::string(p.path), [&p](vk::Scene& s) { return buildPickup(s, p); });
}
