// The body's life: set-up, the landing and knockback countdowns, keeping the
// graphics on the ball and upright on the planet, the physics step (surface
// glue, re-spin after a reflection, the dodge sweep) and the turning of the
// heading and the aim after each frame.
#include "planets/GravityObject.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "audio/CharacterAudioSources.h"
#include "characters/Movement.h"
#include "characters/PlayerCharacter.h"
#include "combat/Vehicle.h"
#include "game/GAMERULES.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "level/LevelManager.h"
#include "planets/AlignWithSurface.h"
#include "planets/Magnet.h"
#include "planets/StandOnPlanet.h"
#include "platform/audio/audio_source.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/renderer.h"

namespace {

constexpr float kLandingDelay = 0.075f;
constexpr float kKnockbackTime = 0.1f;
// Counted in fixedUpdate from the step that takes up rotationLocked; a further lock during the
// wait starts it again from zero.
constexpr float kRespinDelay = 1.0f;
// Above this ball speed the body is glued back onto the surface every step.
constexpr float kGlueSpeed = 4.0f;
// Length of the downward ray used for gluing. When the ray finds no planet, the ball keeps its
// position for that step.
constexpr float kGlueReach = 2.0f;
constexpr float kSurfaceReach = 10.0f;

// Up point heights above the body: the camera looks at it and jumps aim for it.
constexpr float kUpPointVehicle = 7.35f;
constexpr float kUpPointOther = 7.75f;
// Read once, in setup, so the height reflects the auto-aim setting at that moment: 7.35 + 0.85 =
// 8.2 for a vehicle, 7.75 + 0.85 = 8.6 for other characters.
constexpr float kUpPointAutoAimExtra = 0.85f;

// Stricter than equality of rotations: q and -q turn a thing the same way but differ here. Such a
// mismatch costs one needless write or recalculation and never a wrong result.
bool sameBits(const vk::Quat& a, const vk::Quat& b) { return std::memcmp(&a, &b, sizeof(vk::Quat)) == 0; }

// Setting a transform to the rotation it holds changes nothing, but makes
// everything under it (the whole figure) work out its world place again.
void turnTo(vk::Transform& t, const vk::Quat& q) {
    if (!sameBits(t.localRotation(), q)) t.setLocalRotation(q);
}

}  // namespace

// The returned reference points into the cache and is overwritten by the next miss, so lateUpdate
// copies it. Heading and aim have a cache each, because sharing one would make them push each
// other's entry out every frame.
const vk::Quat& GravityObject::YawTurn::of(const vk::Quat& rotation, float yaw) {
    // A body still turning misses, since its rotation differs from the stored one each frame. Hits
    // begin once both the rotation and the wanted angle hold still.
    if (known && sameBits(rotation, from) && std::memcmp(&yaw, &angle, sizeof(float)) == 0) return to;
    const vk::Vec3 e = vk::math::eulerAngles(rotation);
    from = rotation;
    angle = yaw;
    to = vk::math::euler(e.x, yaw, e.z);
    known = true;
    return to;
}


// Has to succeed before the body does anything: update, fixedUpdate, lateUpdate and
// objectHasLanded all return while isSetup is false. The early exits below leave it false, so a
// body lacking a required part stays inert.
void GravityObject::setup() {
    vk::Transform* physics = physicsTransform.get();
    vk::Transform* graphics = graphicsTransform.get();
    vk::Collider* ball = gravityCollider.get();
    if (!physics || !graphics || !ball) {
        vk::log::error("GravityObject \"{}\": set-up needs the physics, graphics and gravity collider", gameObject().name);
        return;
    }
    if (!rb) rb = physics->getComponent<vk::Rigidbody>();
    vk::Rigidbody* body = rb.get();
    if (!body) {
        vk::log::error("GravityObject \"{}\": the physics ball has no rigid body", gameObject().name);
        return;
    }

    manager = LevelManager::instance ? LevelManager::instance.get() : gameObject().scene().findObjectOfType<LevelManager>();
    LevelManager* level = manager.get();
    // Emptied first, as are the renderers below, so that calling setup again does not list the
    // same parts twice.
    attachments.clear();
    for (AlignWithSurface* a : getComponentsInChildren<AlignWithSurface>(true)) attachments.emplace_back(a);
    // The level's default planet replaces a planet assigned earlier. Without a default, the
    // earlier one stays.
    if (level && level->defaultPlanet) {
        vk::Transform* planet = level->defaultPlanet.get();
        planetTransform = planet;
        planetMagnet = planet->getComponent<Magnet>();
    }
    renderers.clear();
    for (vk::Renderer* r : graphics->getComponentsInChildren<vk::Renderer>(true)) renderers.emplace_back(r);
    ignoreVelocity = false;

    // The body moves by spin alone, so a limit on spin would be a limit on walking and driving
    // speed. The huge value keeps it out of the way.
    body->maxAngularVelocity = 1e9f;
    defaultMovementSpeed = 6.25f;
    // Rolling speed is spin times radius, so a ball scaled up by 2 needs half the spin to cover
    // the same ground: 1 / 2 = 0.5, applied in setVelocity. A zero scale falls back to 1 rather
    // than dividing by zero.
    float sx = physics->localScale().x;
    scaleModifier = sx != 0.0f ? 1.0f / sx : 1.0f;
    // Half the height of the ball's bounds, which for a sphere is its radius. It is the height at
    // which the centre is set above the surface, here and in fixedUpdate.
    physicsRadius = ball->bounds().extents.y;

    if (auto* ownRenderer = physics->getComponent<vk::Renderer>()) ownRenderer->setEnabled(false);
    for (const auto& extra : extraColliders)
        if (vk::Collider* c = extra.get()) vk::Physics::ignoreCollision(*c, *ball);

    // Found before lookAtPlanet is called below, which asks for the character type to decide
    // whether the aim parent is stood up as well.
    playerCharacter = getComponent<PlayerCharacter>();
    if (PlayerCharacter* pc = playerCharacter.get()) {
        if (pc->characterType == PlayerCharacter::CharacterTypes::AIR) ignoreOtherGravityObjects = true;
        pc->updateMovementSpeed();
        if (vk::Transform* upPoint = upPointTransform.get()) {
            float h = pc->characterType == PlayerCharacter::CharacterTypes::VEHICLE ? kUpPointVehicle : kUpPointOther;
            if (GameManager::isAutoAim) h += kUpPointAutoAimExtra;
            vk::Vec3 p = upPoint->localPosition();
            upPoint->setLocalPosition(vk::Vec3(p.x, h, p.z));
        }
        gameObject().setLayer(vk::layers::kBodies);
        ball->gameObject().setLayer(vk::layers::kBodyHitboxes);
    } else {
        ignoreOtherGravityObjects = true;
        // With no character there is no updateMovementSpeed call, and movementSpeed starts at 0,
        // which would turn every spin computed from it into standing still.
        movementSpeed = defaultMovementSpeed;
    }

    if (level) level->ignoreGravityCollider(*this, false, false);

    // Sets the graphics' up direction, which the drop onto the surface further down uses for its
    // ray and its offset.
    lookAtPlanet();
    if (!aimRotationTransform) aimRotationTransform = rotationTransform;
    if (!aimRotationParentTransform) aimRotationParentTransform = rotationTransform;
    // Starting from the yaw the aim already has keeps the first lateUpdate from swinging it round
    // to 0.
    if (vk::Transform* aim = aimRotationTransform.get()) aimAngle = aim->localEulerAngles().y;
    // Holds the ball without spin during the landing delay; objectHasLanded lifts the constraint
    // before it applies the pending spin.
    if (infiniteGravity) body->setConstraints(vk::RigidbodyConstraints::FreezeRotation);

    // moveToSurface: drop the ball onto the planet below the graphics. It is
    // set down resting on the surface (its centre one radius above the hit),
    // not with its centre on the surface: half sunk into the planet it would
    // be pushed out over the first third of a second.
    vk::RaycastHit hit;
    // If no planet lies within 10 units below, the ball stays where it was placed.
    if (vk::Physics::raycast(body->position(), -graphics->up(), hit, kSurfaceReach, {vk::layers::kPlanetsMask}))
        body->setPosition(hit.point + graphics->up() * physicsRadius);

    for (const auto& a : attachments) {
        if (AlignWithSurface* attachment = a.get()) {
            attachment->transform().setParent(&transform(), true);
            attachment->setup();
        }
    }

    // The figure stays hidden until objectHasLanded shows these same renderers, so the settling on
    // the surface is not seen.
    for (const auto& r : renderers)
        if (vk::Renderer* renderer = r.get()) renderer->setEnabled(false);
    isLandingDelayed = true;
    landingDelayedTimer = 0.0f;
    isDisposed = false;
    hitRadius = ball->bounds().extents.y;
    // Taken after the drop, so the first step's travel does not include the jump down to the
    // surface.
    lastPos = body->position();
    isSetup = true;
}

void GravityObject::update() {
    if (!isSetup) return;
    float dt = vk::Time::deltaTime();
    if (isLandingDelayed) {
        landingDelayedTimer += dt;
        // At 60 frames a second the timer reads about 0.067 after four frames and 0.083 after
        // five, so the landing comes on the fifth.
        if (landingDelayedTimer >= kLandingDelay) {
            isLandingDelayed = false;
            objectHasLanded();
        }
    }
    if (isKnockback) {
        knockbackTimer += dt;
        // Until this point setVelocity refuses input. resetRigidbody then turns the brakes on, but
        // only for a body with a character that is not dodging, so the flag is cleared here in
        // every case.
        if (knockbackTimer >= kKnockbackTime) {
            isKnockback = false;
            resetRigidbody();
        }
    }

    vk::Transform* physics = physicsTransform.get();
    vk::Transform* graphics = graphicsTransform.get();
    if (!physics || !graphics) return;
    // Only the position is copied. The ball's own rotation is its rolling and must not reach the
    // figure, whose upright stance comes from lookAtPlanet in the physics step.
    vk::Vec3 p = physics->position();
    graphics->setPosition(p);
    if (vk::Transform* aimParent = aimRotationParentTransform.get()) {
        vk::Vec3 at = p;
        if (adjustRotationPosition) {
            vk::Transform* heading = rotationTransform.get();
            if (heading) {
                // The shift runs along the heading, so it swings round with the body: a value of 2
                // with FORWARD keeps the aim parent 2 units ahead whichever way the body faces.
                vk::Vec3 axis = adjustmentDirection == AdjustmentDirections::FORWARD ? heading->forward() : heading->right();
                at += axis * adjustmentValue;
            }
        }
        aimParent->setPosition(at);
    }
}

// Takes effect once; later calls fall out on hasLanded, so a landing that came before the
// countdown ended is not repeated by it.
void GravityObject::objectHasLanded() {
    if (!isSetup || hasLanded) return;
    for (const auto& r : renderers)
        if (vk::Renderer* renderer = r.get()) renderer->setEnabled(true);
    if (vk::Rigidbody* body = rb.get()) {
        body->setConstraints(vk::RigidbodyConstraints::None);
        body->setVelocity(vk::Vec3(0.0f));
        // pendingVelocityAngle acts as the spin axis, scaled by movementSpeed. Left at zero, the
        // body lands and stays put.
        body->setAngularVelocity(pendingVelocityAngle * movementSpeed);
    }
    hasLanded = true;
}

// Everything that treats the graphics' up as "away from the planet" depends on this having run:
// the drop in setup, the glue ray and the re-spin axis. Without a planet the old orientation
// stands.
void GravityObject::lookAtPlanet() {
    vk::Transform* graphics = graphicsTransform.get();
    vk::Transform* planet = planetTransform.get();
    if (!graphics || !planet) return;
    vk::Vec3 centre = planet->position();
    planets_detail::standOnPlanet(*graphics, centre, graphics->forward());
    PlayerCharacter* pc = playerCharacter.get();
    if (pc && pc->characterType == PlayerCharacter::CharacterTypes::VEHICLE) {
        if (vk::Transform* aimParent = aimRotationParentTransform.get())
            planets_detail::standOnPlanet(*aimParent, centre, aimParent->forward());
    }
}

// The order matters: the stance is refreshed before the ray that relies on it, and lastPos is
// stored last, because both the re-spin and the dodge sweep need the position from the end of the
// previous step.
void GravityObject::fixedUpdate() {
    if (!isSetup) return;
    vk::Rigidbody* body = rb.get();
    vk::Transform* graphics = graphicsTransform.get();
    if (!body || !graphics) return;

    lookAtPlanet();

    // forceGravity: a fast ball would leave the small planet's curve, so it
    // is put back onto the surface below it.
    if (glm::length(body->velocity()) > kGlueSpeed) {
        vk::RaycastHit hit;
        if (vk::Physics::raycast(body->position(), -graphics->up(), hit, kGlueReach, {vk::layers::kPlanetsMask}))
            body->setPosition(hit.point + graphics->up() * physicsRadius);
    }

    if (setSpeedPending) {
        setSpeedTimer += vk::Time::deltaTime();
        if (setSpeedTimer >= kRespinDelay) {
            setSpeedPending = false;
            // setSpeed: roll on along the way the body travelled last.
            body->setVelocity(vk::Vec3(0.0f));
            vk::Vec3 travel = body->position() - lastPos;
            // A body that has not moved since the last step gives no direction to look along, so
            // it keeps the way it faces and rolls on that way.
            if (glm::dot(travel, travel) > 0.0f)
                graphics->setRotation(vk::math::lookRotation(travel, graphics->up()) * vk::math::euler(0.0f, 0.0f, -90.0f));
            // The -90 roll above leaves the figure on its side. It has to be upright again before
            // its right axis is read as the axle to roll about.
            lookAtPlanet();
            body->setAngularVelocity(graphics->right() * movementSpeed);
        }
    }

    dodgeSweep();

    // Handled after the countdown block, so the wait begins to count on the next step.
    if (rotationLocked) {
        rotationLocked = false;
        setSpeedPending = true;
        setSpeedTimer = 0.0f;
    }
    lastPos = body->position();
}

// Sweeps a sphere from the ball's present position back to where the last step ended, so a fast
// dodge cannot skip over a body that lay between the two. It works only for a dodging character
// under arcade rules.
void GravityObject::dodgeSweep() {
    LevelManager* level = manager.get();
    PlayerCharacter* dodger = playerCharacter.get();
    vk::Rigidbody* body = rb.get();
    vk::Collider* ball = gravityCollider.get();
    if (!level || !dodger || !body || !ball || !dodger->isDodging || !level->isArcadeRules()) return;

    vk::Vec3 pos = body->position();
    vk::Vec3 back = lastPos - pos;
    float dist = glm::length(back);
    // Without movement there is no direction to sweep in, and the division below would be by zero.
    if (dist <= 0.0f) return;
    vk::QueryFilter filter{vk::layers::kBodyHitboxesMask, true, {ball}};
    // The sphere is half as wide again as the ball: a hit radius of 0.5 sweeps with 0.75, so near
    // misses count.
    auto hits = vk::Physics::sphereCastAll(pos, hitRadius * 1.5f, back / dist, dist, filter);
    for (const vk::RaycastHit& hit : hits) {
        GravityObject* other = bodyOfCollider(hit.collider);
        PlayerCharacter* victim = other ? other->playerCharacter.get() : nullptr;
        if (!victim || victim == dodger || !victim->isAlive) continue;
        auto& list = dodger->abilityCharactersHit;
        // A victim stays in contact over several steps, but is hurt once while it is on the
        // dodger's list. This function only adds to that list, so it must be emptied elsewhere
        // before a new dodge can hit the same character.
        if (std::any_of(list.begin(), list.end(), [&](const vk::Ref<PlayerCharacter>& r) { return r.get() == victim; }))
            continue;
        list.emplace_back(victim);
        bool showBlood = victim->characterType == PlayerCharacter::CharacterTypes::HUMAN;
        if (dodger->isPlayer) {
            float damage = GAMERULES::dodgeDamagePlayer * GAMERULES::getUpgradeEffect(level->getCharacterUpgrades().abilityEffect);
            victim->damagePlayer(damage, false, false, showBlood, -1.0f, true, false, nullptr);
            // Comes after the damage, so isAlive tells whether this very hit was the kill.
            level->increaseDodgeMultiplier(!victim->isAlive);
        } else {
            victim->damagePlayer(GAMERULES::dodgeDamageEnemy, false, false, showBlood, -1.0f, false, false, nullptr);
        }
        // Without player data the sound counts as not muted.
        bool muted = GameManager::playerData && GameManager::playerData->settingsData.soundMuted;
        CharacterAudioSources* sources = dodger->audioSources.get();
        vk::AudioSource* voice2 = sources ? sources->voice2Sound.get() : nullptr;
        if (!muted && voice2 && sources->dodgeFireShortClip) voice2->playOneShot(sources->dodgeFireShortClip);
    }
}

GravityObject* GravityObject::bodyOfCollider(vk::Collider* c) {
    if (!c) return nullptr;
    vk::GameObject* owner = c->gameObject().parentObject();
    if (GravityObject* g = owner ? owner->getComponent<GravityObject>() : nullptr) return g;
    return c->gameObject().getComponent<GravityObject>();
}

void GravityObject::lateUpdate() {
    PlayerCharacter* pc = playerCharacter.get();
    // Bodies without a character, such as bullets, are not turned here. A forced lock, a joystick
    // lock or death freezes heading and aim alike.
    if (!isSetup || rotationLockedForced || rotationLockedJoystick || !pc || !pc->isAlive) return;
    vk::Transform* heading = rotationTransform.get();
    if (!heading) return;
    float dt = vk::Time::deltaTime();
    using Types = PlayerCharacter::CharacterTypes;
    bool human = pc->characterType == Types::HUMAN;
    float kind = human ? 1.0f : 0.35f;
    // Degrees per second. With a turnSpeed of 1 a human turns at 600 and anything else at 600 *
    // 0.35 = 210.
    float base = pc->turnSpeed * 600.0f * kind;

    const vk::Quat headingTarget = headingTurn_.of(heading->localRotation(), lookAngle);
    // The player's soldier snaps to the stick at once; everyone else swings round at the limited
    // rate.
    if (pc->isPlayer && human)
        turnTo(*heading, headingTarget);
    else
        turnTo(*heading, vk::math::rotateTowards(heading->localRotation(), headingTarget, base * dt));

    if (pc->isPlayer && pc->characterType == Types::VEHICLE) {
        // The shortest way round is used, so going from 350 to 10 steers the wheels by 20 and not
        // by -340.
        if (Vehicle* v = pc->vehicle.get()) v->turnWheels(vk::math::deltaAngle(lastLookAngle, lookAngle), 2.5f);
        lastLookAngle = lookAngle;
    }

    vk::Transform* aim = aimRotationTransform.get();
    if (!aim) return;
    const vk::Quat aimTarget = aimTurn_.of(aim->localRotation(), aimAngle);
    float remaining = vk::math::angle(aim->localRotation(), aimTarget);
    float rate = base;
    // While the aim is tied to the heading it keeps the base rate. Otherwise fixed rates may
    // replace it: an auto-aiming player soldier gets 400, a player vehicle 0.35 * 600 = 210,
    // whatever their turnSpeed.
    if (!isRotatingWithCharacter) {
        bool autoAim = pc->POWER_autoAim || GameManager::isAutoAim;
        float chosen = base;
        if (pc->isPlayer) {
            if (human && autoAim)
                chosen = 400.0f;
            else if (pc->characterType == Types::VEHICLE)
                chosen = 600.0f;
        } else if (pc->rotateWeaponAim) {
            chosen = 175.0f;
        }
        rate = kind * chosen;
        // The boost starts above 12 degrees and lasts until 10 or less remain, so the rate does
        // not flicker around one threshold. At 11 degrees it stays as it was. A player vehicle
        // goes from 210 to 357.
        if (!autoAim && (remaining > 12.0f || aimSpeedFast)) {
            aimSpeedFast = true;
            rate *= 1.7f;
        }
    }
    turnTo(*aim, vk::math::rotateTowards(aim->localRotation(), aimTarget, rate * dt));
    // Uses the angle measured before this frame's turn, so it reports how the frame began.
    inAim = remaining <= 10.0f;
    if (inAim) aimSpeedFast = false;
}

// Takes the body out of play without destroying it. Nothing happens without a level, not even
// isDisposed being set. isSetup stays true, so the graphics go on following the stopped ball.
void GravityObject::dispose(bool hideGraphics) {
    LevelManager* level = manager.get();
    if (!level) return;
    level->ignoreGravityCollider(*this, false, true);
    auto& list = level->gravityColliders;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const vk::Ref<GravityObject>& r) { return r.get() == this; }),
               list.end());
    if (vk::Collider* ball = gravityCollider.get()) ball->setEnabled(false);
    if (hideGraphics) {
        if (vk::GameObject* avatar = avatarGraphics.get()) avatar->setActive(false);
        if (vk::Transform* aimParent = aimRotationParentTransform.get()) aimParent->gameObject().setActive(false);
        PlayerCharacter* pc = playerCharacter.get();
        // A character that is not destroyed on its kill keeps its attachments visible even when
        // the rest is hidden.
        if (!pc || pc->destroyOnKill) {
            for (const auto& att : attachments)
                if (AlignWithSurface* s = att.get()) s->gameObject().setActive(false);
        }
    }
    if (vk::Rigidbody* body = rb.get()) {
        body->setVelocity(vk::Vec3(0.0f));
        body->setAngularVelocity(vk::Vec3(0.0f));
    }
    isDisposed = true;
}

// setup overwrites the planet when the level has a default one, so a different planet has to be
// set after it. The extra colliders stop touching the new planet; the ball itself still rolls on
// it.
void GravityObject::setPlanetTransform(vk::Transform& planet) {
    planetTransform = planet;
    if (auto* planetCollider = planet.getComponent<vk::Collider>()) {
        for (const auto& extra : extraColliders)
            if (vk::Collider* c = extra.get()) vk::Physics::ignoreCollision(*c, *planetCollider);
    }
    planetMagnet = planet.getComponent<Magnet>();
}
