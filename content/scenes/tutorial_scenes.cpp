#include "content/scenes/tutorial_scenes.h"

#include <array>
#include <vector>

#include "content/prefabs/level_prefabs.h"
#include "content/scenes/arcade_rifle.h"
#include "level/GameArea.h"
#include "level/LevelManager.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "platform/core/transform.h"

namespace {

using namespace placed;

using W = PlayerCharacter::HumanWeapons;
using A = LevelManager::ArcadeTypes;


// Faces an enemy standing on the way out from the start back towards it.
constexpr float kFacingStart = 180.0f;

// The cover every tutorial planet shares. The start sits on the top (polar
// 0) with the camera looking along azimuth 0: nothing stands nearer than 32
// degrees, so the move step has room in every direction; the fire step's
// targets stand ahead (azimuth -40 to 40) with nothing before them up to 42
// degrees; and the ability line (azimuth 90, where the nuke flies and the
// tank turns) is open from azimuth 55 to 125 up to 50 degrees, so that the
// nuke meets the enemies and not a box. Farther out the planet is dotted
// with the arcade's cover, and the spawn points ring the equator and the far
// side for the arcade run a level without the tutorial becomes.
std::vector<SurfacePlacement> sharedPlacements() {
    return {
        // Round the cap, off the tutorial lines.
        {TREE_PINE, 34.0f, 150.0f},
        {TREE_ROUND, 36.0f, 205.0f, 0.0f, 0.9f},
        {ROCK, 38.0f, 250.0f, 40.0f},
        {BOX, 33.0f, 300.0f, 20.0f},
        {CRATE, 36.0f, 318.0f, 55.0f},
        // Behind the fire step's targets and beyond the ability line.
        {HOUSE, 52.0f, 0.0f, 180.0f},
        {TREE_PINE, 47.0f, -32.0f, 0.0f, 1.1f},
        {TREE_ROUND, 48.0f, 33.0f},
        {BUNKER, 64.0f, 90.0f, 270.0f},
        {ROCK, 56.0f, 135.0f, 10.0f, 1.2f},
        {TREE_PINE, 60.0f, 172.0f},
        {BARREL, 62.0f, 222.0f},
        {BARREL, 65.0f, 228.0f},
        {HOUSE, 58.0f, 280.0f, 60.0f},
        // The equator.
        {TREE_PINE, 80.0f, 30.0f, 0.0f, 1.2f},
        {ROCK, 88.0f, 118.0f, 0.0f, 1.3f},
        {BUNKER, 84.0f, 205.0f, 180.0f},
        {TREE_ROUND, 92.0f, 252.0f},
        {HOUSE, 86.0f, 318.0f, 110.0f},
        // The far side.
        {HOUSE, 120.0f, 62.0f, 250.0f},
        {TREE_PINE, 128.0f, 168.0f},
        {ROCK, 124.0f, 282.0f, 20.0f},
        {BOX, 150.0f, 12.0f},
        {TREE_ROUND, 158.0f, 205.0f, 0.0f, 1.1f},
        // Enemy spawn points.
        {SPAWN, 100.0f, 0.0f},
        {SPAWN, 100.0f, 60.0f},
        {SPAWN, 102.0f, 150.0f},
        {SPAWN, 100.0f, 180.0f},
        {SPAWN, 103.0f, 240.0f},
        {SPAWN, 100.0f, 290.0f},
        {SPAWN, 137.0f, 40.0f},
        {SPAWN, 135.0f, 120.0f},
        {SPAWN, 138.0f, 235.0f},
        {SPAWN, 160.0f, 320.0f},
    };
}

EnemyPlacement target(float polar, float azimuth, W weapon, EnemyHolder holder) {
    return {polar, azimuth, kFacingStart, weapon, {}, false, false, holder};
}

LevelLayout baseLayout(A type, const LevelLook& look) {
    LevelLayout l;
    PlanetLayout planet;
    planet.centre = {0.0f, -kSurfaceBelowOrigin, 0.0f};
    planet.placements = sharedPlacements();
    l.planets = {planet};
    l.look = look;
    l.cameraPosition = {0.0f, 16.2f - kSurfaceBelowOrigin, -4.4f};
    l.cameraTarget = {0.0f, 7.6f - kSurfaceBelowOrigin, 1.8f};
    l.preset.isArcade = true;
    l.preset.arcadeType = type;
    l.preset.gameType = LevelManager::GameTypes::ARCADE;
    return l;
}

// Rifle: three soldiers ahead to shoot at in the fire step; three on the
// ability line for the nuke, the nearest right where a nuke fired from the
// start at the ability aim flies into him, the others within its blast.
LevelLayout makeRifle() {
    // The rifle arcade's own light and colours.
    LevelLayout l = baseLayout(A::RIFLE, arcadeRifleLayout().look);
    l.preset.levelID = "R0";
    l.preset.levelWeaponStart = W::ASSAULT_RIFLE;
    l.planets[0].enemies = {
        target(23.0f, -16.0f, W::ASSAULT_RIFLE, EnemyHolder::Tutorial1),
        target(25.0f, 0.0f, W::PISTOL, EnemyHolder::Tutorial1),
        target(23.0f, 16.0f, W::ASSAULT_RIFLE, EnemyHolder::Tutorial1),
        target(20.0f, kTutorialAbilityAim, W::ASSAULT_RIFLE, EnemyHolder::Tutorial2),
        target(25.0f, kTutorialAbilityAim - 9.0f, W::PISTOL, EnemyHolder::Tutorial2),
        target(25.0f, kTutorialAbilityAim + 9.0f, W::PISTOL, EnemyHolder::Tutorial2),
    };
    return l;
}

// Tank: soldiers ahead for the first steps, and a column on the ability line
// for the flamestrike to drive through once the tank turns that way.
LevelLayout makeTank() {
    LevelLayout l = baseLayout(A::TANK, {
                                            {0.45f, -0.75f, 0.45f},
                                            {1.0f, 0.9f, 0.76f, 1.0f},
                                            1.05f,
                                            {0.45f, 0.42f, 0.4f, 1.0f},
                                            {0.36f, 0.5f, 0.72f, 1.0f},
                                            {0.9f, 0.85f, 0.74f, 1.0f},
                                            {0.86f, 0.72f, 0.52f, 1.0f},
                                        });
    l.preset.levelID = "T0";
    l.preset.levelWeaponStart = W::ASSAULT_RIFLE;
    l.planets[0].enemies = {
        target(22.0f, -20.0f, W::ASSAULT_RIFLE, EnemyHolder::Tutorial1),
        target(25.0f, 0.0f, W::ASSAULT_RIFLE, EnemyHolder::Tutorial1),
        target(22.0f, 20.0f, W::PISTOL, EnemyHolder::Tutorial1),
        target(20.0f, kTutorialAbilityAim, W::PISTOL, EnemyHolder::Tutorial2),
        target(26.0f, kTutorialAbilityAim + 4.0f, W::ASSAULT_RIFLE, EnemyHolder::Tutorial2),
        target(32.0f, kTutorialAbilityAim - 4.0f, W::PISTOL, EnemyHolder::Tutorial2),
        target(38.0f, kTutorialAbilityAim, W::ASSAULT_RIFLE, EnemyHolder::Tutorial2),
    };
    return l;
}

// Sniper: targets spread wider across the top of the view for the long
// rifle, and for the time vision soldiers who walk their beats across the
// view, to be seen slowed down.
LevelLayout makeSniper() {
    LevelLayout l = baseLayout(A::SNIPER, {
                                              {0.25f, -0.6f, 0.75f},
                                              {1.0f, 0.82f, 0.66f, 1.0f},
                                              0.9f,
                                              {0.36f, 0.38f, 0.5f, 1.0f},
                                              {0.16f, 0.26f, 0.52f, 1.0f},
                                              {0.9f, 0.7f, 0.56f, 1.0f},
                                              {0.7f, 0.58f, 0.5f, 1.0f},
                                          });
    l.preset.levelID = "S0";
    l.preset.levelWeaponStart = W::SNIPER;
    l.planets[0].enemies = {
        target(26.0f, -22.0f, W::ASSAULT_RIFLE, EnemyHolder::Tutorial1),
        target(27.0f, 4.0f, W::PISTOL, EnemyHolder::Tutorial1),
        target(25.0f, 26.0f, W::ASSAULT_RIFLE, EnemyHolder::Tutorial1),
        {22.0f, -40.0f, 90.0f, W::ASSAULT_RIFLE, {{22.0f, 40.0f, 1.0f}}, false, false, EnemyHolder::Tutorial2},
        {26.0f, 34.0f, 270.0f, W::PISTOL, {{26.0f, -34.0f, 1.0f}}, false, false, EnemyHolder::Tutorial2},
        {18.0f, 70.0f, 270.0f, W::PISTOL, {{18.0f, 20.0f, 0.5f}}, false, false, EnemyHolder::Tutorial2},
    };
    return l;
}

const std::array<TutorialScene, 3> kScenes{{
    {kTutorialRifleScene, A::RIFLE, "R0", tutorialRifleLayout},
    {kTutorialTankScene, A::TANK, "T0", tutorialTankLayout},
    {kTutorialSniperScene, A::SNIPER, "S0", tutorialSniperLayout},
}};

// The level and the hand-over of its tutorial holders: a level that is no
// tutorial (its record has the basic tutorial done) hides both, so that it
// plays as a plain arcade level without the tutorial's idle soldiers.
void buildTutorial(vk::Scene& scene, const LevelLayout& layout) {
    buildLevelScene(scene, layout);
    GameArea* area = scene.findObjectOfType<GameArea>(true);
    LevelManager* lm = scene.findObjectOfType<LevelManager>(true);
    if (!area || !lm) return;
    for (const vk::Ref<vk::Transform>& holder : {area->tutorialObjects1, area->tutorialObjects2})
        if (vk::Transform* t = holder.get()) lm->tutorialExtraObjects.emplace_back(&t->gameObject());
}

}  // namespace

std::span<const TutorialScene> tutorialScenes() { return kScenes; }

const LevelLayout& tutorialRifleLayout() {
    static const LevelLayout layout = makeRifle();
    return layout;
}

const LevelLayout& tutorialTankLayout() {
    static const LevelLayout layout = makeTank();
    return layout;
}

const LevelLayout& tutorialSniperLayout() {
    static const LevelLayout layout = makeSniper();
    return layout;
}

void registerTutorialScenes() {
    for (const TutorialScene& s : kScenes) {
        const LevelLayout& (*layout)() = s.layout;
        vk::SceneManager::registerScene(s.name, [layout](vk::Scene& scene) { buildTutorial(scene, layout()); });
    }
}
