/*
 * Puts a character under the player object and points the shared references characterObject,
 * characterClass and rb at it. setup reads the starting character and vehicle type from the level
 * and builds the character through setupNewCharacter, which loads a template. setupCharacterClass
 * instead adopts a character that already exists: it copies the soldier's stance to it, then
 * disposes of the soldier. When either path succeeds, the three references describe the same
 * character.
 */
#include "characters/Player.h"

#include <string>

#include "characters/Movement.h"
#include "game/GameManager.h"
#include "level/LevelManager.h"
#include "planets/GravityObject.h"
#include "platform/core/gameobject.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/log.h"

namespace {

constexpr std::string_view kSoldierTemplate = "prefabs/characters/humans/HUMAN";

}  // namespace

void Player::setup() {
    manager = LevelManager::instance;
    LevelManager* m = manager.get();
    if (!m) {
        vk::log::error("Player: no level controller to set the player up in");
        return;
    }
    // The input first: the character's set-up inside takes its input from
    // here, and without it the aim of the mouse and the right stick would be
    // turned back to the walking direction every frame.
    movement = getComponent<Movement>();
    setupNewCharacter(m->levelCharacterStart, m->vehicleType, false, vk::Vec3{0.0f}, nullptr);
    inited = true;
}

void Player::setupNewCharacter(PlayerCharacter::CharacterTypes characterType, WaveManager::vehicleTypes vehicleType,
                               bool newCharacter, const vk::Vec3& spawnPoint, GravityObject* oldGravityObject) {
    LevelManager* m = manager.get();
    // Only a first set-up can start in a vehicle. With newCharacter true the soldier template is
    // loaded whatever characterType says, so VEHICLE together with newCharacter still gives the
    // soldier.
    std::string path = (characterType != PlayerCharacter::CharacterTypes::HUMAN && !newCharacter)
                           ? GameManager::getVehiclePath(vehicleType)
                           : std::string(kSoldierTemplate);
    vk::GameObject* obj = vk::Resources::instantiate(path).get();
    if (!obj) {
        vk::log::error("Player: the character template \"{}\" is missing", path);
        return;
    }
    PlayerCharacter* character = obj->getComponent<PlayerCharacter>();
    if (!character) {
        vk::log::error("Player: the template \"{}\" carries no character", path);
        vk::destroy(*obj);
        return;
    }
    GravityObject* body = character->gravityObject.get();
    if (!body) body = obj->getComponentInChildren<GravityObject>(true);
    if (m && m->isArcadeRules() && body) body->setup();
    if (newCharacter) {
        obj->transform().setPosition(spawnPoint);
        if (body) {
            body->setup();
            if (oldGravityObject) body->cloneAngles(*oldGravityObject, true);
        }
    } else {
        obj->transform().setPosition(vk::Vec3{0.0f});
    }
    obj->transform().setParent(&transform());
    characterObject = obj;
    characterClass = character;
    // isPlayer has to be set before init below, since the character picks its branches by it.
    character->isPlayer = true;
    // Emptied when there is no body, so that the previous character's rigidbody is not kept.
    rb = body ? body->rb : vk::Ref<vk::Rigidbody>();
    if (!newCharacter) character->init();
}

void Player::setupCharacterClass(PlayerCharacter& character) {
    GravityObject* vehicleBody = character.gravityObject.get();
    if (vk::GameObject* soldierObj = characterObject.get()) {
        PlayerCharacter* soldier = characterClass.get();
        GravityObject* soldierBody = soldier ? soldier->gravityObject.get() : nullptr;
        if (vehicleBody && soldierBody) {
            // The vehicle keeps its heading and takes the rest of the soldier's stance.
            float kept = vehicleBody->lookAngle;
            vehicleBody->cloneAngles(*soldierBody, true);
            // The heading lives in two places, the yaw of the rotation transform and lookAngle.
            // Both are put back, as restoring one alone would leave them disagreeing.
            if (vk::Transform* rot = vehicleBody->rotationTransform.get()) rot->setLocalEulerAngles({0.0f, kept, 0.0f});
            vehicleBody->lookAngle = kept;
        }
        if (soldierBody) soldierBody->dispose(true);
        // If the adopted character is already the current one, destroying characterObject would
        // destroy the object stored below.
        if (soldierObj != &character.gameObject()) vk::destroy(*soldierObj);
    }
    characterObject = &character.gameObject();
    characterClass = character;
    rb = vehicleBody ? vehicleBody->rb : vk::Ref<vk::Rigidbody>();
    character.transform().setParent(&transform());
}
