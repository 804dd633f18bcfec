/*
 * Builds simple prefabs from primitive meshes and particle systems and registers a builder for
 * each under its resource path. Vehicles come from one table: the number in the path picks the
 * row, whose sizes and colour become a hull, a top and any barrels, placed relative to each other.
 * The power effects are one root whose component refers to its child objects, all made by the same
 * lambda. The path list and the registration build the vehicle paths separately, so they must
 * change together.
 */
#include "content/prefabs/placeholder_prefabs.h"

#include <array>
#include <string>

#include "characters/CharacterPowerEffects.h"
#include "platform/core/gameobject.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/render/mesh_kit.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "visuals/Effect.h"

namespace {

using vk::Color;
using vk::Vec3;
using vk::hexColor;

// A hull, a cabin or turret and a barrel per vehicle kind (JEEP, APC, TANK,
// TANK_LONG, TANK_DOUBLE), in the olive and sand of the enemy's motor pool.
struct VehicleLook {
    Vec3 hull;
    Vec3 top;
    float barrel;  // length, 0 for none
    int barrels;
    Color color;
};
// Row n - 1 is VEHICLE_n, so the order of rows is part of the prefab names. A sixth row also needs
// the array size and both loops over 1 to 5 raised.
constexpr std::array<VehicleLook, 5> kVehicles{{
    {{1.2f, 0.5f, 2.0f}, {1.0f, 0.45f, 0.8f}, 0.0f, 0, {0.55f, 0.6f, 0.36f, 1.0f}},
    {{1.4f, 0.8f, 2.4f}, {0.7f, 0.3f, 0.7f}, 0.6f, 1, {0.62f, 0.58f, 0.42f, 1.0f}},
    {{1.6f, 0.6f, 2.4f}, {1.0f, 0.45f, 1.1f}, 1.4f, 1, {0.42f, 0.5f, 0.3f, 1.0f}},
    {{1.6f, 0.6f, 3.0f}, {1.0f, 0.45f, 1.1f}, 2.0f, 1, {0.47f, 0.47f, 0.33f, 1.0f}},
    {{1.8f, 0.7f, 2.6f}, {1.2f, 0.5f, 1.2f}, 1.5f, 2, {0.38f, 0.44f, 0.34f, 1.0f}},
}};

vk::GameObject& piece(vk::GameObject& parent, const char* name, vk::MeshPtr mesh, const Vec3& at) {
    vk::GameObject& go = parent.scene().createObject(name, &parent.transform());
    go.transform().setLocalPosition(at);
    auto* r = go.addComponent<vk::MeshRenderer>();
    r->mesh = std::move(mesh);
    r->setMaterial(vk::makeMaterial(name, Color::white()));
    return go;
}

vk::GameObject* buildVehicle(vk::Scene& scene, int number) {
    // number counts from 1 and must stay within 1 to 5, since the index is not checked.
    const VehicleLook& v = kVehicles[static_cast<size_t>(number - 1)];
    vk::GameObject& go = scene.createObject("VEHICLE_" + std::to_string(number));
    Color dark{v.color.r * 0.75f, v.color.g * 0.75f, v.color.b * 0.75f, 1.0f};
    piece(go, "Hull", vk::meshkit::box(v.hull, {v.color, dark}), {0.0f, v.hull.y * 0.5f + 0.2f, 0.0f});
    // The hull floats 0.2 above the origin and the top rests on it: for the first row the hull
    // spans 0.2 to 0.7 and the top is centred at 0.7 + 0.225 = 0.925.
    float topY = v.hull.y + 0.2f + v.top.y * 0.5f;
    piece(go, "Top", vk::meshkit::box(v.top, {dark, v.color}), {0.0f, topY, -0.1f});
    for (int i = 0; i < v.barrels; ++i) {
        float x = v.barrels == 1 ? 0.0f : (i == 0 ? -0.2f : 0.2f);
        // The barrel's rear end meets the front face of the top, which sits 0.1 back: in the third
        // row that face is at 0.55 - 0.1 = 0.45, so the barrel's centre is at 0.45 + 0.7 = 1.15.
        vk::GameObject& b = piece(go, "Barrel", vk::meshkit::cylinder(0.07f, v.barrel, 8, {dark}),
                                  {x, topY, v.top.z * 0.5f + v.barrel * 0.5f - 0.1f});
        // Tips the upright cylinder over to lie along Z.
        b.transform().setLocalEulerAngles({90.0f, 0.0f, 0.0f});
    }
    return &go;
}

constexpr const char* kPowerEffectsPath = "prefabs/Effects/CharacterEffects/PlayerParticleSystems";

// One small burst per power, each an Effect over its own particle system,
// left switched off until a power turns it on.
vk::GameObject* buildPowerEffects(vk::Scene& scene) {
    vk::GameObject& root = scene.createObject("PlayerParticleSystems");
    auto* fx = root.addComponent<CharacterPowerEffects>();
    auto effect = [&](const char* name, const Color& color) -> vk::GameObject& {
        vk::GameObject& go = scene.createObject(name, &root.transform());
        auto* ps = go.addComponent<vk::ParticleSystem>();
        ps->startLifetime = {0.4f, 0.7f};
        ps->startSpeed = {0.6f, 1.2f};
        ps->startSize = {0.1f, 0.2f};
        ps->startColor = color;
        // With lifetimes of 0.4 to 0.7 s, 20 a second keeps about 8 to 14 particles alive.
        ps->emission.rateOverTime = 20.0f;
        ps->playOnAwake = false;
        auto mat = vk::makeMaterial(name, Color::white());
        mat->blend = vk::BlendMode::Additive;
        mat->unlit = true;
        ps->setSharedMaterial(mat);
        auto* e = go.addComponent<Effect>();
        // There is one system per effect, so it is both the whole list and the main one.
        e->systems.emplace_back(ps);
        e->mainEffect = ps;
        go.setActive(false);
        return go;
    };
    fx->speedEffect = effect("SpeedEffect", hexColor(0x5ad1ff));
    fx->comboEffect = effect("ComboEffect", hexColor(0xffd34a));
    fx->invincibilityEffect = effect("InvincibilityEffect", hexColor(0xffffff));
    fx->fireEffect = effect("FireEffect", hexColor(0xff7a2a));
    fx->dodgeEffect = effect("DodgeEffect", hexColor(0x9ad0ff));
    fx->bigBulletsEffect = effect("BigBulletsEffect", hexColor(0xff4fa0));
    fx->goThroughBulletsEffect = effect("GoThroughBulletsEffect", hexColor(0xb07aff));
    fx->aimEffect = effect("AimEffect", hexColor(0x7aff9a));
    // From here on the fields take the Effect component; the eight above take the object itself.
    fx->enemyAbilityEffect = effect("EnemyAbilityEffect", hexColor(0xff3b3b)).getComponent<Effect>();
    fx->fireDodgeEffect = effect("FireDodgeEffect", hexColor(0xff9a3b)).getComponent<Effect>();
    fx->activatePowerEffect = effect("ActivatePowerEffect", hexColor(0xfff07a)).getComponent<Effect>();
    fx->dodgeParticles1 = effect("DodgeParticles1", hexColor(0xcfe8ff)).getComponent<Effect>();
    fx->dodgeParticles2 = effect("DodgeParticles2", hexColor(0xcfe8ff)).getComponent<Effect>();
    fx->frostNova = effect("FrostNova", hexColor(0xa8f0ff)).getComponent<Effect>();
    return &root;
}

}  // namespace

std::vector<std::string> placeholderPrefabPaths() {
    std::vector<std::string> out;
    for (int i = 1; i <= 5; ++i) out.push_back("prefabs/Characters/Vehicles/VEHICLE_" + std::to_string(i));
    out.emplace_back(kPowerEffectsPath);
    return out;
}

void registerPlaceholderPrefabs() {
    // i is captured by value because the builder can run after the loop has ended.
    for (int i = 1; i <= 5; ++i)
        vk::Resources::registerTemplate("prefabs/Characters/Vehicles/VEHICLE_" + std::to_string(i),
                                        [i](vk::Scene& s) { return buildVehicle(s, i); });
    vk::Resources::registerTemplate(kPowerEffectsPath, buildPowerEffects);
}
