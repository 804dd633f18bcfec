// The game events of a body's gravity collider: bullets landing, enemies
// held still against the player, soldiers run over, and what the player's
// soldier reaches (crate areas, the rescue helicopter, breakable obstacles).
#include "planets/GravityHitbox.h"

#include <string>

#include <fmt/format.h>

#include "characters/PlayerCharacter.h"
#include "combat/CharacterHitbox.h"
#include "combat/DeathHitbox.h"
#include "combat/Helicopter.h"
#include "combat/Item.h"
#include "combat/Mine.h"
#include "combat/ObstacleHitbox.h"
#include "combat/Vehicle.h"
#include "level/CrateSpawningArea.h"
#include "level/LevelManager.h"
#include "planets/GravityObject.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"
#include "ui/UI_game.h"

namespace {

constexpr float kNoticeSeconds = 2.5f;
// A parked vehicle resting on its planet under the magnet's pull keeps a
// trace of velocity from the contact solver; below this it is standing still
// and runs nobody over.
constexpr float kMovingSpeed = 0.01f;

using Types = PlayerCharacter::CharacterTypes;

// A character without a vehicle counts as having no driver.
bool hasDriver(const PlayerCharacter& c) {
    const Vehicle* v = c.vehicle.get();
    return v && v->hasDriver;
}

}  // namespace

void GravityHitbox::start() {
    manager = LevelManager::instance ? LevelManager::instance.get() : gameObject().scene().findObjectOfType<LevelManager>();
    // A body assigned beforehand is kept; otherwise it is looked up from the collider on this
    // object.
    if (!gravityObject) gravityObject = GravityObject::bodyOfCollider(getComponent<vk::Collider>());
}

// Frees a body held by a vehicle once its driver is gone. The parked vehicle may go on touching
// the body, so waiting for onCollisionExit could hold it for good.
void GravityHitbox::update() {
    if (!isFrozen || !collidedVehicle) return;
    if (!hasDriver(*collidedVehicle.get())) unFreeze();
}

void GravityHitbox::onCollisionEnter(const vk::Collision& collision) {
    LevelManager* level = manager.get();
    GravityObject* body = gravityObject.get();
    if (!level || !body || !level->gameStarted) return;
    // Comes before the filters below, because a bullet also lands on things that are not gravity
    // bodies, such as the ground.
    if (body->objectType == GravityObject::GravityObjectType::BULLET) body->objectHasLanded();

    GravityObject* other = GravityObject::bodyOfCollider(collision.collider);
    // Only contact with the other body's gravity collider counts, not with some other collider
    // that belongs to it.
    if (!other || other == body || other->gravityCollider.get() != collision.collider) return;
    PlayerCharacter* self = body->playerCharacter.get();
    PlayerCharacter* otherCharacter = other->playerCharacter.get();
    if (!self || !otherCharacter) return;
    CharacterHitbox* hitbox = self->hitbox.get();
    if (!hitbox) hitbox = body->getComponentInChildren<CharacterHitbox>(true);
    if (!hitbox || self->isFollowingTarget) return;

    if (otherCharacter->isPlayer) {
        // Stops the body from being pushed along by the player, while its rotation stays free.
        // unFreeze lifts this again.
        if (vk::Rigidbody* rb = body->rb.get()) rb->setConstraints(vk::RigidbodyConstraints::FreezePosition);
        isFrozen = true;
        // Only a vehicle is remembered, since update watches it for a missing driver. For a player
        // on foot this is null and update does nothing.
        collidedVehicle = otherCharacter->characterType == Types::VEHICLE ? otherCharacter : nullptr;
    }
    if (!self->isPlayer) {
        // The player's own collider keeps its grip. For the others, unFreeze or onCollisionExit
        // puts gravityMaterial back.
        if (vk::Collider* ball = body->gravityCollider.get()) ball->setMaterial(level->slipperyMaterial);
    }
    // The length of the relative velocity is the speed of the impact: (3, 0, 4) gives 5.
    hitbox->collideWithCharacter(*otherCharacter, glm::length(collision.relativeVelocity));
}

void GravityHitbox::onCollisionExit(const vk::Collision& collision) {
    GravityObject* other = GravityObject::bodyOfCollider(collision.collider);
    PlayerCharacter* otherCharacter = other ? other->playerCharacter.get() : nullptr;
    if (!otherCharacter) return;
    // Losing touch with the player undoes the hold and the slippery material together, through
    // unFreeze.
    if (otherCharacter->isPlayer) {
        unFreeze();
        return;
    }
    // Two soldiers slide off each other while they touch; once apart, the
    // ball needs its grip again: a rolling ball without friction spins on
    // the spot, and a soldier who bumped a comrade but never the player
    // would stand there for the rest of the run, holding up the wave.
    if (isFrozen) return;
    // Reached only by bodies that are not frozen. One still held against the player gets its grip
    // back from unFreeze instead.
    GravityObject* body = gravityObject.get();
    LevelManager* level = manager.get();
    vk::Collider* ball = body ? body->gravityCollider.get() : nullptr;
    if (level && ball && other->gravityCollider.get() == collision.collider) ball->setMaterial(level->gravityMaterial);
}

// Undoes what onCollisionEnter did to this body. It clears every constraint, not just the position
// freeze, so a constraint set elsewhere would be lost too. collidedVehicle may keep its old value,
// because update checks isFrozen first.
void GravityHitbox::unFreeze() {
    isFrozen = false;
    GravityObject* body = gravityObject.get();
    if (!body) return;
    if (vk::Rigidbody* rb = body->rb.get()) rb->setConstraints(vk::RigidbodyConstraints::None);
    LevelManager* level = manager.get();
    vk::Collider* ball = body->gravityCollider.get();
    if (level && ball) ball->setMaterial(level->gravityMaterial);
}

void GravityHitbox::onTriggerEnter(vk::Collider& other) {
    GravityObject* body = gravityObject.get();
    PlayerCharacter* self = body ? body->playerCharacter.get() : nullptr;
    if (!self || self->characterType != Types::VEHICLE) return;
    // Searches the parents as well, so a collider on a child of the mine sets it off. Characters
    // that are not vehicles have already returned.
    if (Mine* mine = other.gameObject().getComponentInParent<Mine>()) mine->triggerMine();
}

// Handles contact that lasts, not just its first moment: a vehicle that already touches a soldier
// and then drives off still runs him over. Whatever is done here must therefore bear being
// repeated while the overlap goes on.
void GravityHitbox::onTriggerStay(vk::Collider& other) {
    GravityObject* body = gravityObject.get();
    PlayerCharacter* self = body ? body->playerCharacter.get() : nullptr;
    LevelManager* level = manager.get();
    if (!self || !level) return;

    if (DeathHitbox* death = other.gameObject().getComponent<DeathHitbox>();
        death && death->deathType == DeathHitbox::DeathTypes::VEHICLE) {
        // In arcade modes other than TANK nobody is run over.
        bool nonTankArcade = level->isArcade && level->arcadeType != LevelManager::ArcadeTypes::TANK;
        PlayerCharacter* driver = death->playerCharacter.get();
        // Here self is the victim and the driver belongs to the vehicle. One of the two must be
        // the player, so computer-driven vehicles do not run over computer-controlled soldiers.
        if (!nonTankArcade && driver && self->characterType == Types::HUMAN && self->canBeRunOver &&
            !driver->isDodging && driver != self && hasDriver(*driver) && (driver->isPlayer || self->isPlayer)) {
            GravityObject* vehicleBody = driver->gravityObject.get();
            vk::Rigidbody* vehicleRb = vehicleBody ? vehicleBody->rb.get() : nullptr;
            // A leftover speed of 0.005 from resting contact does no harm, while 0.02 already
            // counts as driving.
            if (vehicleRb && glm::length(vehicleRb->velocity()) > kMovingSpeed)
                self->damagePlayer(1.0f, false, false, true, -1.0f, driver->isPlayer, false, nullptr);
        }
    }

    // The rest concerns the player's body alone. The checks go from crate area to helicopter to
    // obstacle, and the first two return on a match.
    if (!self->isPlayer) return;
    if (CrateSpawningArea* area = other.gameObject().getComponentInParent<CrateSpawningArea>()) {
        area->playerEnter();
        return;
    }
    Helicopter* helicopter = other.gameObject().getComponentInParent<Helicopter>();
    // Any other helicopter falls through to the obstacle check.
    if (helicopter && level->rescueHelicopter.get() == helicopter) {
        reachRescueHelicopter(*helicopter);
        return;
    }
    if (ObstacleHitbox* obstacle = other.gameObject().getComponent<ObstacleHitbox>()) {
        // Obstacles that explode or are a main objective do not break by touch. The isDestroyed
        // test keeps a lasting overlap from destroying the same one again.
        if (obstacle->isDestructable && !obstacle->isExplodable && !obstacle->isMainObjective && !obstacle->isDestroyed)
            obstacle->destroyObstacle();
    }
}

// Ends the level when the objectives are met and the player is on foot; otherwise it shows what is
// still to be done. Once the game is over it does nothing, which matters because the overlap can
// go on.
void GravityHitbox::reachRescueHelicopter(Helicopter& helicopter) {
    LevelManager* level = manager.get();
    GravityObject* body = gravityObject.get();
    PlayerCharacter* self = body ? body->playerCharacter.get() : nullptr;
    if (!level || !self || level->isGameOver) return;
    ::UI_game* hud = level->UI_game.get();
    if (level->numMainObjectiveCompleted >= level->mainObjectiveTarget) {
        // The player has to board on foot, so a vehicle gets the hint and the button notice, and
        // onTriggerExit takes that notice back.
        if (self->characterType == Types::VEHICLE) {
            if (hud) {
                hud->showFeedback("Exit vehicle", kNoticeSeconds);
                hud->notifyVehicleButton(true);
            }
            return;
        }
        helicopter.fly();
        // Hides only the graphics of the soldier as the helicopter leaves; the body object itself
        // stays active.
        if (vk::Transform* graphics = body->graphicsTransform.get()) graphics->gameObject().setActive(false);
        level->gameOver(false, true);
        return;
    }
    if (!hud) return;
    bool targets = level->mainObjective == LevelManager::MainObjectiveTypes::TARGETS;
    // The difference is above zero here, because the case of enough objectives has returned. A
    // target of 5 with 3 completed leaves 2.
    hud->showFeedback(rescueReminder(targets, level->mainObjectiveTarget - level->numMainObjectiveCompleted),
                      kNoticeSeconds);
}

// The noun is plural only above 1: with 1 missing it is "target" or "hostage", with 3 it is
// "targets" or "hostages".
std::string GravityHitbox::rescueReminder(bool targets, float missing) {
    bool plural = missing > 1.0f;
    std::string noun = targets ? (plural ? "targets" : "target") : (plural ? "hostages" : "hostage");
    return std::string(targets ? "Destroy " : "Rescue ") + fmt::format("{}", missing) + " more " + noun;
}

void GravityHitbox::onTriggerExit(vk::Collider& other) {
    GravityObject* body = gravityObject.get();
    PlayerCharacter* self = body ? body->playerCharacter.get() : nullptr;
    LevelManager* level = manager.get();
    if (!self || !self->isPlayer || !level) return;
    // Closes the playerEnter calls made while the player was inside the area.
    if (CrateSpawningArea* area = other.gameObject().getComponentInParent<CrateSpawningArea>()) {
        area->playerExit();
        return;
    }
    if (self->characterType != Types::VEHICLE) return;
    Helicopter* helicopter = other.gameObject().getComponentInParent<Helicopter>();
    bool rescue = helicopter && level->rescueHelicopter.get() == helicopter;
    // Leaving the rescue helicopter or an item clears the vehicle button notice. On foot the
    // method has already returned.
    if (rescue || other.gameObject().getComponentInParent<Item>()) {
        if (::UI_game* hud = level->UI_game.get()) hud->cancelNotifyVehicle(true);
    }
}
