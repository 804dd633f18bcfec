// What drives the body: the rolling spin from a stick, heading and aim,
// knockback and braking, backing away, and the probes around the ball. The
// ball only ever gets spin here, never a linear velocity: friction with the
// planet turns the spin into rolling along the surface.
#include <cmath>

#include "characters/Movement.h"
#include "characters/PlayerCharacter.h"
#include "combat/HumanAnimator.h"
#include "combat/Vehicle.h"
#include "game/GAMERULES.h"
#include "game/GameManager.h"
#include "level/LevelManager.h"
#include "planets/GravityHitbox.h"
#include "planets/GravityObject.h"
#include "planets/Magnet.h"
#include "planets/RayCaster.h"
#include "platform/core/gameobject.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace {

// Stick angles: atan2(x, y) in degrees, up 0 and right 90.
float stickAngle360(float x, float y) {
    // Moves the negative half up by a full turn: a stick pushed left, (-1, 0), gives -90 and
    // becomes 270.
    float a = vk::math::stickAngle(x, y);
    return a < 0.0f ? a + 360.0f : a;
}

float wrap360(float a) {
    // fmod keeps the sign of its input, so -450 leaves -90, which the next line turns into 270.
    a = std::fmod(a, 360.0f);
    return a < 0.0f ? a + 360.0f : a;
}

void setLocalYaw(vk::Transform& t, float yaw) {
    vk::Vec3 e = t.localEulerAngles();
    t.setLocalRotation(vk::math::euler(e.x, yaw, e.z));
}

// Braking by kind once input stops: soldiers stop dead, cars coast a little.
constexpr float kBrakeDrag = 2.5f;
// Angular drag does most of the stopping, since the body moves by rolling; the higher the value,
// the sooner the spin dies.
constexpr float kBrakeAngularHuman = 50.0f;
constexpr float kBrakeAngularTank = 10.0f;
constexpr float kBrakeAngularCar = 5.0f;
constexpr float kBrakeAngularOther = 20.0f;
// Stands in for movementSpeed during a dodge, so dodges are equally fast for slow and quick
// characters given the same input and scale.
constexpr float kDodgeSpin = 5.0f;

}  // namespace

// The stick gives only a wanted angle and a strength. The rolling direction comes from the heading
// as lateUpdate has turned it so far, so a body that turns gradually curves into a new direction
// and needs this call repeated while it does.
void GravityObject::setVelocity(float xVal, float yVal, bool lookInDirection, bool resetSpeed, bool isDodging,
                                bool isRunning) {
    vk::Rigidbody* body = rb.get();
    // Knockback shuts input out for its short countdown, whereas ignoreVelocity holds until setup
    // clears it.
    if (!body || ignoreVelocity || isKnockback) return;
    PlayerCharacter* pc = playerCharacter.get();
    using Types = PlayerCharacter::CharacterTypes;
    if (pc && pc->characterType == Types::VEHICLE) {
        Vehicle* v = pc->vehicle.get();
        // A disabled vehicle loses its gas but gets no braking here: spin and drag stay as they
        // were.
        if (v && v->isDisabled) {
            pc->characterGasValue = 0.0f;
            return;
        }
    }
    bool isPlayer = pc && pc->isPlayer;
    if (isPlayer) {
        isSneaking = pc->characterType == Types::HUMAN && !isRunning;
        vk::Transform* heading = rotationTransform.get();
        vk::Transform* aim = aimRotationTransform.get();
        if (heading && aim)
            isWalkingBackwards = std::abs(vk::math::signedAngle(heading->right(), aim->right(), heading->up())) > 85.0f;
    }

    if (lookInDirection) {
        bool autoAiming = false;
        if (isPlayer && (pc->POWER_autoAim || GameManager::isAutoAim)) {
            Movement* input = pc->movement.get();
            autoAiming = !input || input->movingTimer < GAMERULES::autoAimResetTimer;
        }
        setLookAngle(stickAngle360(xVal, yVal), autoAiming);
    }

    // The larger of the two parts, not the length, so a diagonal of (0.7, 0.7) gives 0.7.
    float magnitude = std::max(std::abs(xVal), std::abs(yVal));
    // A player has two speeds however far the stick is pushed: a push of 0.2 becomes 0.5 walking
    // or 1 running. Other characters keep their value up to 1, and a dodge is not capped at all.
    if (isPlayer && !isDodging && magnitude != 0.0f) magnitude = isRunning ? 1.0f : 0.5f;
    if (!isDodging) magnitude = std::min(magnitude, 1.0f);

    if (magnitude != 0.0f) {
        if (resetSpeed) {
            body->setVelocity(vk::Vec3(0.0f));
            body->setAngularVelocity(vk::Vec3(0.0f));
        }
        vk::Transform* heading = rotationTransform.get();
        vk::Vec3 axis = heading ? heading->right() : vk::math::kRight;
        float scale = pc ? scaleModifier : 1.0f;
        // Replaces the spin instead of adding to it, so repeated calls do not build up speed. A
        // strength of 0.8 on a ball of scale 2 with movementSpeed 6.25 gives 0.8 * 0.5 * 6.25 =
        // 2.5.
        body->setAngularVelocity(axis * magnitude * scale * (isDodging ? kDodgeSpin : movementSpeed));
        // Takes off the brakes that resetRigidbody may have left on; with them the new spin would
        // die away at once.
        body->drag = 0.0f;
        body->angularDrag = 0.0f;
    } else {
        resetRigidbody();
    }

    if (pc && pc->characterType == Types::HUMAN) {
        if (HumanAnimator* animator = pc->humanAnimator.get()) animator->setSpeed(magnitude);
    }
}

// Brakes through drag and leaves the present velocities to fade. A dodging character is skipped so
// that its roll is not cut short, and a body without a character gets no brakes.
void GravityObject::resetRigidbody() {
    isKnockback = false;
    PlayerCharacter* pc = playerCharacter.get();
    vk::Rigidbody* body = rb.get();
    if (!pc || !body || pc->isDodging) return;
    body->drag = kBrakeDrag;
    using Types = PlayerCharacter::CharacterTypes;
    if (pc->characterType == Types::HUMAN) {
        body->angularDrag = kBrakeAngularHuman;
    } else if (Vehicle* v = pc->vehicle.get()) {
        body->angularDrag = v->vehicleType == Vehicle::VehicleTypes::TANK ? kBrakeAngularTank : kBrakeAngularCar;
    } else {
        body->angularDrag = kBrakeAngularOther;
    }
}

// Stores the target only; lateUpdate does the turning. The aim is tied to the heading just under
// the TURN control setup, with no aim held and no auto-aim. Otherwise it keeps its own angle.
void GravityObject::setLookAngle(float angle, bool isAutoAiming) {
    lookAngle = angle;
    PlayerCharacter* pc = playerCharacter.get();
    Movement* input = pc ? pc->movement.get() : nullptr;
    bool aimHeld = input && input->aimValue > 0.0f;
    LevelManager* level = manager.get();
    bool turnControl = level && level->controlSetup == LevelManager::ControlSetups::TURN;
    if (!aimHeld && !isAutoAiming && turnControl) {
        // An angle of 90 with a modifier of 15 aims at 75; the result is not wrapped, so it may be
        // negative.
        aimAngle = angle - aimAngleModifier;
        isRotatingWithCharacter = true;
    } else {
        isRotatingWithCharacter = false;
    }
}

void GravityObject::setAim(float xVal, float yVal, bool isTemp) {
    if (isTemp) return;
    aimAngle = wrap360(vk::math::stickAngle(xVal, yVal) - aimAngleModifier);
    isRotatingWithCharacter = false;
}

// Writes the transforms at once as well as the targets, so lateUpdate finds nothing left to turn
// and the body does not swing round.
void GravityObject::forceRotation(float angle, bool setAim) {
    lookAngle = angle;
    vk::Transform* heading = rotationTransform.get();
    if (heading) setLocalYaw(*heading, angle);
    if (!setAim) return;
    aimAngle = angle;
    if (vk::Transform* aim = aimRotationTransform.get()) {
        // The aim takes its tilt from the heading, whose yaw has just been set, so both end up
        // with the same local angles.
        vk::Vec3 e = heading ? heading->localEulerAngles() : aim->localEulerAngles();
        aim->setLocalRotation(vk::math::euler(e.x, angle, e.z));
    }
}

void GravityObject::quickTurn(float xVal, float yVal) {
    // May pass 360, for example 270 + 180 = 450, which as a rotation is the same as 90. The aim is
    // left alone.
    lookAngle = stickAngle360(xVal, yVal) + 180.0f;
    if (vk::Transform* heading = rotationTransform.get()) setLocalYaw(*heading, lookAngle);
}

bool GravityObject::detectAimObstacle(float xVal, float yVal, const vk::Vec3& targetPos, bool isBox, float angleModifier,
                                      float radius) {
    RayCaster* caster = rayCasterFree.get();
    vk::Rigidbody* body = rb.get();
    if (!caster || !body) return false;
    // Worked out as in setAim, so the probe looks where the aim would go for this stick. The extra
    // modifier comes after the wrap and can take the angle outside 0 to 360.
    float angle = wrap360(vk::math::stickAngle(xVal, yVal) - aimAngleModifier) + angleModifier;
    PlayerCharacter* pc = playerCharacter.get();
    LevelManager* level = manager.get();
    vk::Transform* heading = rotationTransform.get();
    if (pc && pc->isPlayer && pc->rotateWeaponAim && level && heading)
        angle += level->playerStartRotation - heading->localEulerAngles().y;
    setLocalYaw(caster->transform(), angle);
    // The box probe has a fixed size of 0.15 and ignores the radius passed in.
    if (isBox) return caster->detectObstacle(body->position(), targetPos, true, nullptr, 0.15f, true, false);
    return caster->detectObstacle(body->position(), targetPos, false, pc, radius, false, false);
}

std::vector<vk::RaycastHit> GravityObject::getRayCasts(float distance, const vk::Vec3& forwardDirection, float radius,
                                                       bool (*keep)(const vk::Collider&)) {
    vk::Rigidbody* body = rb.get();
    vk::Transform* graphics = graphicsTransform.get();
    if (!body || !graphics) return {};
    // Starting slightly behind the ball catches things already touching it. With a unit direction
    // and a distance of 5, the 5.5 long sweep begins 0.1 behind and ends 5.4 ahead of the ball's
    // centre.
    vk::Vec3 origin = body->position() - 0.1f * forwardDirection + 0.5f * graphics->up();
    vk::QueryFilter filter;
    filter.keep = keep;
    return vk::Physics::sphereCastAll(origin, radius, forwardDirection, distance + 0.5f, filter);
}

bool GravityObject::IsGroundedDown() {
    vk::Rigidbody* body = rb.get();
    if (!body) return false;
    // Whatever carries a Magnet counts as ground. The sphere reaches 0.1 past the ball on all
    // sides, so contact from the side counts too.
    for (vk::Collider* c : vk::Physics::overlapSphere(body->position(), physicsRadius + 0.1f))
        if (c->gameObject().getComponent<Magnet>()) return true;
    return false;
}

void GravityObject::knockback(const vk::Vec3& direction, float force) {
    PlayerCharacter* pc = playerCharacter.get();
    vk::Rigidbody* body = rb.get();
    if (!body || (pc && pc->isFrozen)) return;
    GravityHitbox* hitbox = pc ? pc->gravityHitbox.get() : nullptr;
    if (!hitbox && gravityCollider) hitbox = gravityCollider->getComponent<GravityHitbox>();
    // A frozen body is released first, while a character marked frozen has already been turned
    // away above.
    if (hitbox && hitbox->isFrozen) hitbox->unFreeze();
    // The old rolling is cleared so that the knock has the same strength whether the body stood or
    // ran.
    body->setVelocity(vk::Vec3(0.0f));
    body->setAngularVelocity(vk::Vec3(0.0f));
    body->drag = 0.0f;
    body->angularDrag = 0.0f;
    float multiplier = pc ? pc->knockbackMultiplier : 1.0f;
    float scaling = pc && pc->customScaling != 0.0f ? pc->customScaling : 1.0f;
    // The direction is the axis of a torque, not the way the body flies. Force 10, multiplier 1.5
    // and scaling 2 give 7.5; a scaling of 0 counts as 1 to avoid dividing by zero.
    body->addTorque(direction * force * multiplier / scaling);
    isKnockback = true;
    // A second knock during the first starts the countdown afresh.
    knockbackTimer = 0.0f;
}

// Input stays shut out afterwards through ignoreVelocity, so this roll is not overridden by the
// next stick value. At a movementSpeed of 6.25 the spin is 28.125.
void GravityObject::moveBackwards() {
    ignoreVelocity = true;
    vk::Rigidbody* body = rb.get();
    vk::Transform* graphics = graphicsTransform.get();
    if (!body || !graphics) return;
    body->setVelocity(vk::Vec3(0.0f));
    body->drag = 0.0f;
    body->angularDrag = 0.0f;
    body->setAngularVelocity(-graphics->right() * movementSpeed * 4.5f);
}

void GravityObject::moveOppositeDirection(const vk::Vec3& pos) {
    ignoreVelocity = true;
    vk::Rigidbody* body = rb.get();
    if (!body) return;
    body->drag = 0.0f;
    body->angularDrag = 0.0f;
    body->setAngularVelocity(-vk::math::normalizeSafe(body->position() - pos) * movementSpeed * 4.0f);
}

void GravityObject::cloneAngles(GravityObject& otherObject, bool cloneAll) {
    vk::Transform* heading = rotationTransform.get();
    vk::Transform* otherHeading = otherObject.rotationTransform.get();
    if (cloneAll && heading && otherHeading) {
        heading->setLocalEulerAngles(otherHeading->localEulerAngles());
        vk::Transform* graphics = graphicsTransform.get();
        vk::Transform* otherGraphics = otherObject.graphicsTransform.get();
        if (graphics && otherGraphics) {
            graphics->setRotation(otherGraphics->rotation());
            graphics->setLocalEulerAngles(otherGraphics->localEulerAngles());
        }
        // Writes to the other body as well: its target is set to the yaw it has now, so it stops
        // turning.
        otherObject.lookAngle = otherHeading->localEulerAngles().y;
    }
    if (playerCharacter && otherHeading)
        lookAngle = otherHeading->localEulerAngles().y;
    else
        lookAngle = std::atan2(pendingVelocityAngle.y, pendingVelocityAngle.x) * vk::math::kRad2Deg;
    // Without a character the yaw comes from the pending spin axis, (0, 1) giving 90, and replaces
    // the yaw copied above while the copied X and Z angles stay.
    if (heading) setLocalYaw(*heading, lookAngle);
}
