/*
 * Feeds one wheel's position to a TrailSystem from lateUpdate and keeps the returned section index
 * in lastTrail, which is what links separate marks into a strip. setup has to run first;
 * fixedUpdate only stamps the time from which lateUpdate works out how far the body has moved
 * since.
 */
#include "visuals/TrailMark.h"

#include "characters/PlayerCharacter.h"
#include "combat/Vehicle.h"
#include "level/LevelManager.h"
#include "planets/GravityObject.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/rigidbody.h"
#include "visuals/TrailSystem.h"

void TrailMark::setup(GravityObject* body, PlayerCharacter* character) {
    gravityParent = body;
    playerCharacter = character;
    // Lets lateUpdate tell a character that has since gone from one that was never given.
    forCharacter_ = character != nullptr;
    manager = LevelManager::instance ? LevelManager::instance.get()
                                     : gameObject().scene().findObjectOfType<LevelManager>();
    rb = body ? body->rb : vk::Ref<vk::Rigidbody>{};
    if (character) {
        LevelManager* m = manager.get();
        const Vehicle* v = character->vehicle.get();
        // A character without a vehicle counts as not a car and uses the tank trails.
        const bool car = v && v->vehicleType == Vehicle::VehicleTypes::CAR;
        if (m) trailController = car ? m->trailSystemVehicles : m->trailSystemTanks;
    }
    lastTrail = -1;
    lastFixedUpdateTime = vk::Time::time();
    isSetup = true;
}

void TrailMark::fixedUpdate() { lastFixedUpdateTime = vk::Time::time(); }

void TrailMark::lateUpdate() {
    if (!isSetup) return;
    TrailSystem* trails = trailController.get();
    if (!trails) return;
    if (PlayerCharacter* pc = playerCharacter.get()) {
        const LevelManager* m = manager.get();
        if (!m || !m->gameStarted) return;
        if (!pc->isAlive || pc->characterType == PlayerCharacter::CharacterTypes::AIR || pc->isDodging) return;
    } else if (forCharacter_) {
        return;  // the vehicle this wheel belonged to is gone
    }
    // For example, at 10 units per second and 0.01 seconds after the last fixedUpdate, the mark
    // shifts 0.1 along the velocity.
    vk::Vec3 at = transform().position();
    // The body moved on since the last physics step: lay the mark where the
    // wheel is drawn, not where physics last left it.
    if (const vk::Rigidbody* body = rb.get()) at += body->velocity() * (vk::Time::time() - lastFixedUpdateTime);
    lastTrail = trails->AddTrailMark(at, transform().up(), 1.0f, lastTrail);
}
