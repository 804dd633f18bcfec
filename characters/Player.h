// The controller on the scene object named "Player": it owns the player's
// current character (the soldier or the vehicle he drives) and swaps it on
// boarding and leaving.
#pragma once

#include "characters/PlayerCharacter.h"
#include "level/WaveManager.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace vk {
class GameObject;
class Rigidbody;
}  // namespace vk

class GravityObject;
class LevelManager;
class Movement;

class Player : public vk::Component {
public:
    vk::Ref<vk::GameObject> characterObject;
    vk::Ref<PlayerCharacter> characterClass;
    vk::Ref<vk::Rigidbody> rb;
    vk::Ref<Movement> movement;
    vk::Ref<LevelManager> manager;
    bool inited = false;

    void setup();
    void setupNewCharacter(PlayerCharacter::CharacterTypes characterType, WaveManager::vehicleTypes vehicleType,
                           bool newCharacter, const vk::Vec3& spawnPoint, GravityObject* oldGravityObject);
    void setupCharacterClass(PlayerCharacter& character);
};
