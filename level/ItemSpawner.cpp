/*
 * Buzzes the pad once when the player's body comes near a drop that has vibration set; setup has
 * to find the controller and that body first, as update does nothing without them.
 */
#include "level/ItemSpawner.h"

#include <glm/geometric.hpp>

#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "level/LevelManager.h"
#include "planets/GravityObject.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"

namespace {

// A light tap on the pad: a hidden item says it is there, once.
constexpr int kVibrationMilliseconds = 150;

}  // namespace

void ItemSpawner::setup() {
    LevelManager* m = LevelManager::instance.get();
    if (!m) m = gameObject().scene().findObjectOfType<LevelManager>();
    manager = m;
    PlayerCharacter* pc = m ? m->playerCharacterClass.get() : nullptr;
    GravityObject* body = pc ? pc->gravityObject.get() : nullptr;
    // Taken once: if the controller's character changes later, the distance is still measured to
    // this body until setup runs again.
    playerTransform = body ? body->physicsTransform.get() : nullptr;
    // The player's setting can only switch the buzz off, never on.
    if (GameManager::playerData && GameManager::playerData->settingsData.vibrateOnSecretsDisabled) vibration = false;
}

void ItemSpawner::update() {
    if (!vibration || hasVibrated) return;
    vk::Transform* target = playerTransform.get();
    LevelManager* m = manager.get();
    if (!target || !m) return;
    // Strictly nearer: with the default 1.0, a distance of 0.9 buzzes and exactly 1.0 does not.
    if (glm::distance(target->position(), transform().position()) < vibrationDistance) {
        hasVibrated = true;
        m->vibrate(kVibrationMilliseconds, 0);
    }
}
