// The few operations of the level controller, the character, the figure and
// the HUD that the planet tests reach, as weak definitions that behave the
// way their descriptions say. Once the owners' real definitions are linked
// into this program they take the place of these (a strong definition
// always wins over a weak one), and the tests keep passing on them.
#include <algorithm>
#include <string>

#include "characters/Movement.h"
#include "characters/PlayerCharacter.h"
#include "combat/HumanAnimator.h"
#include "game/PlayerData.h"
#include "level/LevelManager.h"
#include "planets/GravityObject.h"
#include "planets/Magnet.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "ui/UI_game.h"

#define PLANET_TEST_FALLBACK __attribute__((weak))

PLANET_TEST_FALLBACK void LevelManager::awake() {}
PLANET_TEST_FALLBACK void LevelManager::update() {}
PLANET_TEST_FALLBACK void LevelManager::lateUpdate() {}
PLANET_TEST_FALLBACK void LevelManager::fixedUpdate() {}
PLANET_TEST_FALLBACK void LevelManager::onDestroy() {}
PLANET_TEST_FALLBACK void LevelManager::onApplicationFocus(bool) {}

PLANET_TEST_FALLBACK bool LevelManager::isArcadeRules() const { return isArcade || levelType == LevelTypes::WAVES; }

PLANET_TEST_FALLBACK CharacterUpgrades& LevelManager::getCharacterUpgrades() const {
    static CharacterUpgrades upgrades;
    return upgrades;
}

PLANET_TEST_FALLBACK void LevelManager::ignoreGravityCollider(GravityObject& body, bool, bool isDisposed) {
    if (isGameOver) return;
    for (const auto& r : gravityColliders)
        if (r.get() == &body) return;
    vk::Collider* ball = body.gravityCollider.get();
    if (!ball) return;
    for (const auto& r : gravityColliders) {
        GravityObject* other = r.get();
        vk::Collider* otherBall = other ? other->gravityCollider.get() : nullptr;
        if (!otherBall) continue;
        if (isDisposed || body.ignoreOtherGravityObjects || other->ignoreOtherGravityObjects)
            vk::Physics::ignoreCollision(*otherBall, *ball);
    }
    if (!isDisposed) gravityColliders.emplace_back(body);
}

PLANET_TEST_FALLBACK Magnet* LevelManager::getClosestPlanet(const vk::Vec3& pos) const {
    Magnet* best = nullptr;
    float bestDistance = 0.0f;
    for (const auto& m : magnetsOnLevel) {
        Magnet* magnet = m.get();
        if (!magnet) continue;
        float d = glm::distance(magnet->transform().position(), pos);
        if (!best || d < bestDistance) {
            best = magnet;
            bestDistance = d;
        }
    }
    return best;
}

PLANET_TEST_FALLBACK void LevelManager::increaseDodgeMultiplier(bool) {}
PLANET_TEST_FALLBACK void LevelManager::gameOver(bool, bool) { isGameOver = true; }

PLANET_TEST_FALLBACK void PlayerCharacter::awake() {}
PLANET_TEST_FALLBACK void PlayerCharacter::updateMovementSpeed() {
    if (GravityObject* body = gravityObject.get())
        body->movementSpeed = speedMultiplier * body->defaultMovementSpeed * movementSpeed;
}

PLANET_TEST_FALLBACK void HumanAnimator::setSpeed(float) {}

// Their frame hooks carry the type information that the sanitizer build's
// checked member accesses look up.
PLANET_TEST_FALLBACK void HumanAnimator::update() {}
PLANET_TEST_FALLBACK void Movement::update() {}
PLANET_TEST_FALLBACK void UI_game::update() {}

PLANET_TEST_FALLBACK void UI_game::showFeedback(const std::string&, float) {}
PLANET_TEST_FALLBACK void UI_game::notifyVehicleButton(bool) {}
PLANET_TEST_FALLBACK void UI_game::cancelNotifyVehicle(bool) {}
