#include "content/scenes/skirmish.h"

#include "content/prefabs/level_prefabs.h"
#include "level/AlarmHitbox.h"
#include "level/AlarmTrigger.h"
#include "level/FollowTargetObject.h"
#include "level/GameArea.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/render/material.h"
#include "platform/render/mesh_kit.h"
#include "platform/render/mesh_renderer.h"

namespace {

using namespace placed;

using W = PlayerCharacter::HumanWeapons;


// Straight ahead from the start is azimuth 0: the soldier walks the great
// circle through +Z at about 1.6 units a second, 6 degrees of arc a second.
// The enemies stand by that line one behind the other, each patrolling a
// short beat, so a player who only walks forward meets the knife first, then
// the pistol, the rifle and the rocket launcher. The knife's beat runs
// towards the start, so he faces a player coming that way and sees him
// through the pine between them. Cover of every kind flanks the line;
// barrels stand in pairs so that one sets off the other.
LevelLayout makeLayout() {
    LevelLayout l;
    PlanetLayout planet;
    planet.centre = {0.0f, -kSurfaceBelowOrigin, 0.0f};
    planet.placements = {
        // Between the knife's beat and the way ahead: he sees through it and
        // must go round it.
        {TREE_PINE, 29.0f, 0.0f},
        {TREE_PINE, 24.0f, 60.0f},
        {TREE_ROUND, 24.0f, -70.0f},
        {BOX, 28.0f, 22.0f, 20.0f},
        {BOX, 31.0f, 32.0f, 50.0f, 0.9f},
        {ROCK, 36.0f, -20.0f, 40.0f},
        {BARREL, 48.0f, 16.0f},
        {BARREL, 50.0f, 23.0f},
        {HOUSE, 60.0f, -28.0f, 90.0f},
        {TREE_PINE, 66.0f, 26.0f, 0.0f, 1.2f},
        {BUNKER, 82.0f, 20.0f, 180.0f},
        {ROCK, 90.0f, -18.0f, 10.0f, 1.1f},
        {BOX, 100.0f, 16.0f},
        {TREE_ROUND, 108.0f, -22.0f},
        {BARREL, 116.0f, 12.0f},
        {BARREL, 118.0f, 19.0f},
        {HOUSE, 132.0f, 26.0f, 200.0f},
        {TREE_PINE, 140.0f, -24.0f},
        {ROCK, 160.0f, 30.0f},
        {TREE_ROUND, 165.0f, -40.0f},
        // Behind the start.
        {BUNKER, 40.0f, 180.0f, 0.0f},
        {TREE_PINE, 30.0f, 150.0f},
        {ROCK, 32.0f, 220.0f, 70.0f},
        {"prefabs/Level/REFLECTOR", 50.0f, 110.0f, 20.0f},
    };
    planet.enemies = {
        {42.0f, 6.0f, 180.0f, W::MELEE_1, {{34.0f, 4.0f, 1.0f}}, true},
        {70.0f, -6.0f, 180.0f, W::PISTOL, {{70.0f, 12.0f, 1.5f}}, true, true},
        {95.0f, 4.0f, 180.0f, W::ASSAULT_RIFLE, {{96.0f, -12.0f, 1.0f}, {102.0f, 6.0f, 0.5f}}, false},
        {125.0f, -4.0f, 180.0f, W::RPG, {{125.0f, 12.0f, 2.0f}}, true},
    };
    l.planets = {planet};
    l.look = {
        {0.3f, -0.8f, 0.5f},
        {1.0f, 0.94f, 0.84f, 1.0f},
        1.0f,
        {0.4f, 0.43f, 0.52f, 1.0f},
        {0.25f, 0.42f, 0.72f, 1.0f},
        {0.78f, 0.86f, 0.94f, 1.0f},
        {0.92f, 0.82f, 0.7f, 1.0f},
    };
    l.cameraPosition = {0.0f, 16.2f - kSurfaceBelowOrigin, -4.4f};
    l.cameraTarget = {0.0f, 7.6f - kSurfaceBelowOrigin, 1.8f};
    l.preset.isArcade = false;
    l.preset.gameType = LevelManager::GameTypes::CAMPAIGN;
    l.preset.levelID = kSkirmishLevelID;
    // Campaign rules spend bullets: enough for the four of them and some misses.
    l.preset.startAmmo = 120;
    l.preset.startAmmoSpecial = 6;
    return l;
}

// The zone lies off the way ahead, where a player who strays left walks in;
// it reaches the knife and the pistol, not the rifle or the rocket launcher.
// The button stands by the pistol's beat and reaches them all.
const std::vector<AlarmPlacement> kAlarms = {
    {"Alarm zone", 22.0f, -30.0f, 0.6f, 8.0f, false},
    {"Alarm button", 64.0f, 8.0f, 0.3f, 10.0f, true},
};

void placeAlarm(vk::Scene& scene, const AlarmPlacement& a, const vk::Vec3& centre, vk::Transform* parent) {
    vk::GameObject& go = scene.createObject(a.name, parent);
    go.transform().setPosition(centre + surfaceDirection(a.polar, a.azimuth) * kPlanetRadius);
    go.transform().setRotation(surfaceRotation(a.polar, a.azimuth, 0.0f));
    go.setLayer(vk::layers::kAlarmZones);
    auto* zone = go.addComponent<vk::SphereCollider>();
    zone->setRadius(a.radius);
    zone->setIsTrigger(true);
    auto* alarm = go.addComponent<AlarmTrigger>();
    alarm->alarmRange = a.range;
    alarm->customTrigger = a.enemiesOnly;
    auto* hitbox = go.addComponent<AlarmHitbox>();
    hitbox->alarmTrigger = alarm;
    if (a.enemiesOnly) {
        auto* marker = go.addComponent<FollowTargetObject>();
        marker->multipleFollowers = false;
        marker->targetGameObject = &go;
        // A post with the button on top, red at rest and yellow while lit.
        vk::GameObject& post = scene.createObject("Post", &go.transform());
        post.transform().setLocalPosition({0.0f, 0.25f, 0.0f});
        auto* r = post.addComponent<vk::MeshRenderer>();
        r->mesh = vk::meshkit::box({0.15f, 0.5f, 0.15f});
        alarm->buttonMaterialDefault = vk::makeMaterial("AlarmButton", vk::Color{0.8f, 0.15f, 0.12f, 1.0f});
        alarm->buttonMaterialAlerted = vk::makeMaterial("AlarmButtonLit", vk::Color{1.0f, 0.85f, 0.1f, 1.0f});
        r->setSharedMaterial(alarm->buttonMaterialDefault);
        alarm->buttonRenderer = r;
    }
}

void buildSkirmish(vk::Scene& scene) {
    buildLevelScene(scene, skirmishLayout());
    GameArea* area = scene.findObjectOfType<GameArea>(true);
    vk::Transform* parent = area ? &area->transform() : nullptr;
    for (const AlarmPlacement& a : kAlarms) placeAlarm(scene, a, skirmishLayout().planets[0].centre, parent);
}

}  // namespace

const std::vector<AlarmPlacement>& skirmishAlarms() { return kAlarms; }

const LevelLayout& skirmishLayout() {
    static const LevelLayout layout = makeLayout();
    return layout;
}

void registerSkirmishScene() {
    vk::SceneManager::registerScene(kSkirmishScene, buildSkirmish);
}
