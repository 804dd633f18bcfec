#include "content/scenes/level_wiring.h"

#include "characters/Joystick.h"
#include "characters/Movement.h"
#include "content/prefabs/level_prefabs.h"
#include "content/scenes/level_scene.h"
#include "content/waves/wave_tables.h"
#include "level/LevelManager.h"
#include "level/WaveCollection.h"
#include "level/WaveManager.h"
#include "planets/AstarSystem.h"
#include "planets/Magnet.h"
#include "planets/PlanetHitbox.h"
#include "platform/core/gameobject.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "ui/LevelHud.h"
#include "ui/UI_game.h"

void wirePlanet(vk::GameObject& planet, vk::GameObject& hitbox, const PlanetPull& pull) {
    auto* magnet = planet.addComponent<Magnet>();
    magnet->magnetForce = pull.magnetForce;
    magnet->innerRadius = pull.innerRadius;
    magnet->outerRadius = pull.outerRadius;
    hitbox.addComponent<PlanetHitbox>();
}

void wirePlayerInput(vk::GameObject& player) { player.addComponent<Movement>(); }

// The HUD canvas of the level, with the touch sticks' input component.
vk::GameObject* buildLevelHudCanvas(vk::Scene& scene) {
    UI_game* hud = ui::buildLevelHud(scene, [](vk::GameObject& stick) { return stick.addComponent<Joystick>(); });
    return hud ? &hud->gameObject() : nullptr;
}

// The level's preset fields; a slippery material for obstacles so
// bodies slide along walls instead of sticking, and a grippy one for the
// balls so their spin turns into travel.
void wireController(const LevelSceneParts& parts, const LevelPreset& preset) {
    if (!parts.controller) return;
    auto* lm = parts.controller->addComponent<LevelManager>();
    // The enemies' paths: the graph over the planets is laid at set-up.
    lm->aiSystem = parts.controller->addComponent<AstarSystem>();
    lm->garbageObjects = parts.garbageObjects;
    lm->camera = parts.camera;
    if (parts.defaultPlanet) lm->defaultPlanet = *parts.defaultPlanet;
    for (vk::GameObject* go : parts.tutorialExtraObjects) lm->tutorialExtraObjects.emplace_back(go);
    lm->isArcade = preset.isArcade;
    lm->arcadeType = preset.arcadeType;
    lm->gameType = preset.gameType;
    lm->levelID = preset.levelID;
    lm->levelWeaponStart = preset.levelWeaponStart;
    lm->levelCharacterStart = PlayerCharacter::CharacterTypes::HUMAN;
    lm->playerStartRotation = 0.0f;
    lm->startAmmo = preset.startAmmo;
    lm->startAmmoSpecial = preset.startAmmoSpecial;
    lm->cameraZoom = LevelManager::CameraZoom::DEFAULT;
    lm->slipperyMaterial = {0.0f, 0.0f, 0.0f, vk::PhysicMaterialCombine::Minimum, vk::PhysicMaterialCombine::Minimum};
    lm->gravityMaterial = {0.9f, 0.9f, 0.0f, vk::PhysicMaterialCombine::Maximum, vk::PhysicMaterialCombine::Average};
    if (parts.ui) {
        lm->UI = parts.ui;
        lm->UI_game = parts.ui->getComponent<UI_game>();
    }
    wireWaves(*lm);
}

// The wave manager with the three arcade tables under it; a wave level loads
// its own table at its start.
void wireWaves(LevelManager& lm) {
    vk::GameObject& holder = lm.gameObject().scene().createObject("WaveManager", &lm.transform());
    auto* waves = holder.addComponent<WaveManager>();
    auto table = [&](const char* path) -> WaveCollection* {
        vk::GameObject* made = vk::Resources::instantiate(path, vk::Vec3(0.0f), vk::math::kIdentity, &holder.transform()).get();
        return made ? made->getComponent<WaveCollection>() : nullptr;
    };
    waves->arcadeRifleWaves = table(kArcadeRifleWaves);
    waves->arcadeTankWaves = table(kArcadeTankWaves);
    waves->arcadeSniperWaves = table(kArcadeSniperWaves);
    lm.waveManager = waves;
}
