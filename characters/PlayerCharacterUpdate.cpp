/*
 * Runs a character's per-frame logic in three passes. The first advances delayed events such as
 * reactions, melee strikes, freezing and hazard checks; the fixed pass decides whether an enemy
 * notices or gives up on the player, runs cool-downs and fires pending attacks; the late pass
 * turns and rolls path followers. The passes talk through member flags: steering raises
 * attackPending and attackSecondaryPending, and the fixed pass acts on them once hasReacted is
 * set. Most waits are a flag plus a timer fed by the frame time, so an early return also holds the
 * timers behind it.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "audio/CharacterAudioSources.h"
#include "characters/CharacterBody.h"
#include "characters/PlayerCharacter.h"
#include "combat/CharacterHitbox.h"
#include "combat/HazardObject.h"
#include "combat/HumanAnimator.h"
#include "combat/Vehicle.h"
#include "combat/Weapon.h"
#include "game/GAMERULES.h"
#include "level/AlarmHitbox.h"
#include "level/AlarmTrigger.h"
#include "level/FollowTargetObject.h"
#include "level/LevelManager.h"
#include "planets/AstarAI.h"
#include "planets/GravityObject.h"
#include "planets/RayCaster.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/gameobject.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/ui/text.h"
#include "ui/PowerButton.h"
#include "ui/UI_game.h"

namespace {

using character_body::physicsPosition;
using character_body::graphicsUp;
using character_body::setAnimationSpeed;

using CharacterTypes = PlayerCharacter::CharacterTypes;
using SecondaryAttacks = PlayerCharacter::SecondaryAttacks;
using HumanWeapons = PlayerCharacter::HumanWeapons;

// Hazard checks run on this interval, not each frame; with 0.02 s frames that is one check in
// nine.
constexpr float kHazardCheckSeconds = 0.175f;
constexpr float kReactionSeconds = 0.3f;
constexpr float kMeleeDelaySeconds = 0.4f;
constexpr float kIgnoreVelocitySeconds = 0.3f;
// Both the shortest gap between damage ticks and the divisor that scales a late tick, so changing
// it also changes the damage per second.
constexpr float kDotTickSeconds = 0.05f;
constexpr float kDotReach = 0.5f;
constexpr float kVehicleCheckSeconds = 0.15f;
constexpr float kVehicleReach = 0.75f;
constexpr float kAimResetSeconds = 0.5f;
constexpr float kBoostHintSeconds = 3.0f;
constexpr float kBackingAwayAnimation = 0.49f;
// Share of full speed for a character following neither the player nor a target; the same number
// drives the roll and the animation, which keeps the two in step.
constexpr float kPatrolWalk = 0.499f;

// Only the volumes drop to zero; the sources are not stopped, so whatever is playing goes on
// unheard. Either source may be absent.
void silenceEngine(PlayerCharacter& c) {
    if (CharacterAudioSources* audio = c.audioSources.get()) {
        if (vk::AudioSource* s = audio->engineSound.get()) s->volume = 0.0f;
        if (vk::AudioSource* s = audio->engineIdleSound.get()) s->volume = 0.0f;
    }
}

std::string numberText(float v) { return fmt::format("{}", v); }

// The player's cool-down shown on its button: seconds left, whole.
void showCooldown(PowerButton* button, float target, float timer) {
    if (!button) return;
    button->disable();
    // Only the elapsed time is floored, so the number changes once per full second: with a target
    // of 10 and a timer of 3.7 it shows 10 - 3 = 7.
    std::string text = numberText(target - std::floor(timer));
    if (vk::ui::Text* t = button->extraText.get()) t->text = text;
    if (vk::ui::Text* t = button->extraTextShadow.get()) t->text = text;
}

}  // namespace

// Order matters here: the game-over return comes first and so freezes every timer below it, and
// pending damage is dealt before the isAlive checks, so a character killed by it skips the steps
// meant for the living in the same frame.
void PlayerCharacter::update() {
    LevelManager* m = manager.get();
    if (!m) return;
    const float dt = vk::Time::deltaTime();
    if (m->isGameOver) {
        silenceEngine(*this);
        stopMovement(false, false);
        return;
    }
    const bool wasGameOver = m->isGameOver;

    if (damagePending) {
        damageDelayTimer += dt;
        if (damageDelayTimer >= damageDelayTarget) {
            // Cleared before the call so that the hit lands once, and a new delay requested during
            // the call would not be wiped afterwards.
            damagePending = false;
            damagePlayer(2.0f, false, true, true, -1.0f, false, false, nullptr);
        }
    }

    // The hint waits three seconds of started play. Under arcade rules the flag is then spent
    // whether or not the arcade type has a hint. Otherwise the hint is held back while an enemy
    // follows the player, and since the timer was zeroed it is tried again three seconds later.
    if (boostTutorialPending && m->gameStarted) {
        boostTutorialTimer += dt;
        if (boostTutorialTimer >= kBoostHintSeconds) {
            boostTutorialTimer = 0.0f;
            ::UI_game* hud = m->UI_game.get();
            if (m->isArcadeRules()) {
                boostTutorialPending = false;
                if (hud) {
                    switch (m->arcadeType) {
                        case LevelManager::ArcadeTypes::TANK: hud->startTutorialBoost2(); break;
                        case LevelManager::ArcadeTypes::SNIPER: hud->startTutorialSniper(); break;
                        case LevelManager::ArcadeTypes::RIFLE: hud->startTutorialNuke(); break;
                    }
                }
            } else if (!m->isEnemyFollowingPlayer()) {
                boostTutorialPending = false;
                if (hud) hud->startTutorialBoost();
            }
        }
    }

    GravityObject* body = gravityObject.get();
    if (!isPlayer && isAlive) {
        // steerOnPath() arms this when the aim is blocked or the character drives on; half a
        // second later the aim swings back to straight ahead. A fresh clear aim cancels it by
        // dropping the flag.
        if (aimResetPending) {
            aimResetTimer += dt;
            if (aimResetTimer >= kAimResetSeconds) {
                if (body) body->aimAngle = 0.0f;
                aimResetPending = false;
            }
        }
        // The burst pause length belongs to the weapon, so a character without one stays in the
        // pause until it holds a weapon again.
        if (attackBurstCD) {
            burstTimer += dt;
            Weapon* w = weapon.get();
            if (w && burstTimer >= w->burstTimerTarget) {
                burstCounter = 0;
                attackBurstCD = false;
            }
        }
    }

    if (!m->isArcadeRules() && characterType == CharacterTypes::HUMAN && !m->enemyHazards.empty()) {
        if (!isDetectingHazards) {
            isDetectingHazards = true;
            // Starts past the interval so the first check runs at once.
            detectHazardsTimer = 5.0f;
        }
        detectHazardsTimer += dt;
        if (detectHazardsTimer >= kHazardCheckSeconds) {
            detectHazardsTimer = 0.0f;
            if (checkForHazard()) {
                // A character standing idle is first set following, because backing away only
                // makes sense for one already under way; one that is still turning towards its
                // path gets neither and is checked again on the next interval.
                if (!isFollowingPlayer && !isFollowingPath)
                    followPlayer(true, false, true);
                else if (followingStarted)
                    isAvoidingHazard = true;
            }
        }
    } else {
        // Dropping the flag makes the next hazard period begin with an immediate check instead of
        // a leftover timer.
        isDetectingHazards = false;
    }

    if (isFrozen) {
        freezeTimer += dt;
        if (freezeTimer >= freezeTimerTarget) unFreeze();
    }

    // Avoidance lasts as long as the hazard is active, not just while the character is near it.
    // Inside distanceEffect it backs off; outside it is released to move again, yet
    // isAvoidingHazard stays set, so walking back in starts another retreat.
    if (isAvoidingHazard) {
        HazardObject* hazard = targetHazard.get();
        vk::Transform* at = hazard ? hazard->objectTransform.get() : nullptr;
        if (hazard && hazard->isActive && at) {
            float dist = glm::length(physicsPosition(*this) - at->position());
            if (dist <= hazard->distanceEffect) {
                // hazardAvoidStarted makes the retreat begin once per entry; without it
                // moveBackwards() would be called every frame inside the reach.
                if (!hazardAvoidStarted && body) {
                    body->moveBackwards();
                    setAnimationSpeed(*this, kBackingAwayAnimation);
                    hazardAvoidStarted = true;
                }
            } else if (hazardAvoidStarted) {
                isIdle = false;
                hazardAvoidStarted = false;
                movementPaused = false;
                if (body) body->ignoreVelocity = false;
                stopMovement(false, false);
            }
        } else {
            // The hazard is gone or spent, so every hold the retreat may have placed is lifted
            // here; leaving movementPaused set would keep lateUpdate() from steering this
            // character.
            isAvoidingHazard = false;
            hazardAvoidStarted = false;
            isIdle = false;
            movementPaused = false;
            if (body) body->ignoreVelocity = false;
        }
    }

    if (isFollowDelayed && isAlive) {
        followDelayedTimer += dt;
        if (followDelayedTimer >= kReactionSeconds) {
            // Until this is set, fixedUpdate() fires no pending attack, which gives an enemy its
            // 0.3 s of reaction time.
            hasReacted = true;
            // The alert sound waits for the sound work; the flag is spent all the same.
            alertSoundPending = false;
            isFollowDelayed = false;
            followDelayed();
        }
    }

    // A frozen character keeps its pending ability: the timer stands still and carries on after
    // the thaw.
    if (abilityDelayPending && !isFrozen) {
        abilityDelayTimer += dt;
        if (abilityDelayTimer > abilityDelayTimerTarget) {
            abilityDelayPending = false;
            if (secondaryAttackType == SecondaryAttacks::DODGE)
                dodgeDelayed();
            else
                throwGrenadeDelayed();
        }
    }

    if (isMeleeDelayed) {
        meleeDelayedTimer += dt;
        if (meleeDelayedTimer >= kMeleeDelaySeconds) {
            isMeleeDelayed = false;
            attackMeleeDelayed(!isPlayer);
        }
    }

    if (isIgnoringVelocity) {
        ignoreVelocityTimer += dt;
        if (ignoreVelocityTimer >= kIgnoreVelocitySeconds) {
            isIgnoringVelocity = false;
            if (body) body->ignoreVelocity = false;
        }
    }
    if (isIgnoringObstacles) {
        ignoreObstaclesTimer += dt;
        if (ignoreObstaclesTimer >= ignoreObstaclesTimerTarget) resetIgnoreObstacles();
    }

    // Contact damage from the player dodging into this character. It goes on tick by tick while
    // the player is still dodging within 0.5, and the first tick that finds otherwise ends it.
    if (dodgeDamageActive) {
        DOTtimer += dt;
        if (DOTtimer >= kDotTickSeconds) {
            PlayerCharacter* player = m->playerCharacterClass.get();
            bool inReach = player && player->isDodging &&
                           glm::length(physicsPosition(*player) - physicsPosition(*this)) <= kDotReach;
            if (inReach) {
                // Scaled by the time really elapsed so that slow frames deal the same damage per
                // second: with DOTdamage 2 and a timer of 0.06, the tick deals 2 * 0.06 / 0.05 =
                // 2.4.
                doDamageOverTime(DOTdamage * DOTtimer / kDotTickSeconds);
                DOTtimer = 0.0f;
            } else {
                dodgeDamageActive = false;
            }
        }
    }

    if (vehicleCheckCD) {
        vehicleCheckCDtimer += dt;
        if (vehicleCheckCDtimer >= kVehicleCheckSeconds) vehicleCheckCD = false;
    }
    // The cool-down is armed again before the search, so the sphere query and its line-of-sight
    // tests run at most once per 0.15 s, and only for a player on foot.
    if (!vehicleCheckCD && isPlayer && characterType == CharacterTypes::HUMAN && m->gameStarted) {
        vehicleCheckCD = true;
        vehicleCheckCDtimer = 0.0f;
        findBoardableVehicle(*m);
    }

    if (characterType == CharacterTypes::TURRET && isAlive) wakeTurret(*m);

    if (!engineMuted) {
        // The rev state is worked out anew each frame from the gas value steerOnPath() leaves: 1
        // when chasing, 0.7 on other paths, 0 when halted to attack.
        if (characterGasValue > 0.0f && isAlive)
            revEngine();
        else
            stopRevEngine(true);
        updateRev();
    }

    if (isAlive) {
        // Game over was ruled out at the top, so this catches a game that ended during this very
        // frame; from the next frame on the early return takes over.
        if (!wasGameOver && m->isGameOver) setAnimationSpeed(*this, 0.0f);
        releaseIgnoredCharacters(*m);
    }
}

// Tells the level manager on every call whether a vehicle is in reach, so a prompt is also
// withdrawn when the player walks away. Candidates must be driverless, have hitpoints left and not
// be behind an obstacle.
void PlayerCharacter::findBoardableVehicle(LevelManager& m) {
    // Only a character with a vehicle part qualifies; with none anywhere
    // (every level without vehicles) the sphere query would find nothing.
    if (Vehicle::count() == 0) {
        m.vehicleOutOfRange();
        return;
    }
    const vk::Vec3 pos = physicsPosition(*this);
    PlayerCharacter* found = nullptr;
    for (vk::Collider* c : vk::Physics::overlapSphere(pos, kVehicleReach)) {
        CharacterHitbox* hb = c->getComponent<CharacterHitbox>();
        PlayerCharacter* other = hb ? hb->playerCharacter.get() : nullptr;
        // One character can own several colliders and the sphere also finds the player's own, so
        // hits are reduced to other characters of the vehicle type; the same vehicle may still
        // come up more than once.
        if (!other || other == this || other->characterType != CharacterTypes::VEHICLE) continue;
        Vehicle* v = other->vehicle.get();
        if (!v || v->hasDriver || other->hitpoints <= 0.0f) continue;
        if (m.obstacleBetweenPoints(pos, physicsPosition(*other), 0.2f, false, false, true, nullptr, false)) continue;
        // A later vehicle replaces an earlier one only while it is close enough.
        if (found && glm::length(physicsPosition(*other) - pos) > closestDistance) continue;
        found = other;
    }
    if (found)
        m.vehicleInRange(*found);
    else
        m.vehicleOutOfRange();
}

// Has three outcomes: player in range and visible wakes the turret and starts it following; out of
// range puts it to sleep; in range but hidden changes nothing, so a turret already awake stays
// awake behind a brief obstruction.
void PlayerCharacter::wakeTurret(LevelManager& m) {
    PlayerCharacter* player = m.playerCharacterClass.get();
    Weapon* w = weapon.get();
    if (!player || !w) return;
    const vk::Vec3 from = physicsPosition(*this);
    const vk::Vec3 to = physicsPosition(*player);
    float dist = glm::length(to - from);
    GravityObject* body = gravityObject.get();
    if (dist <= w->weaponVisionRange) {
        if (!m.obstacleBetweenPoints(from, to, 0.2f, false, true, true, nullptr, false)) {
            if (AstarAI* path = ai.get()) path->setEnabled(true);
            movementPaused = false;
            isIdle = false;
            if (body) body->ignoreVelocity = false;
            followPlayer(false, false, true);
        }
    } else {
        isFollowingPlayer = false;
        // A shot queued by steering must not outlive the contact, or fixedUpdate() could still
        // fire it after the player has left.
        attackPending = false;
        stopMovement(false, false);
        if (AstarAI* path = ai.get()) path->setEnabled(false);
    }
}

// Goes through the characters whose collisions with this one are being ignored and rebuilds the
// list with those still alive and close. Building a second list avoids erasing from the one being
// walked.
void PlayerCharacter::releaseIgnoredCharacters(LevelManager& m) {
    if (playerCollidersIgnored.empty()) return;
    bool onlyDestroyed = true;
    std::vector<vk::Ref<PlayerCharacter>> kept;
    GravityObject* body = gravityObject.get();
    for (const vk::Ref<PlayerCharacter>& ref : playerCollidersIgnored) {
        PlayerCharacter* other = ref.get();
        if (!other) {
            vk::log::debug("null char");
            continue;
        }
        onlyDestroyed = false;
        // The dead are dropped from the list without a setPlayerColliders() call; only living
        // characters that moved apart get one.
        if (!other->isAlive) continue;
        GravityObject* otherBody = other->gravityObject.get();
        // The larger radius decides: with radii 0.3 and 0.5 the pair is released once the centres
        // are more than 0.5 apart. A missing body counts as radius 0.
        float reach = std::max(body ? body->physicsRadius : 0.0f, otherBody ? otherBody->physicsRadius : 0.0f);
        if (glm::length(physicsPosition(*other) - physicsPosition(*this)) > reach) {
            m.setPlayerColliders(*this, *other, false);
            continue;
        }
        kept.push_back(ref);
    }
    playerCollidersIgnored = onlyDestroyed ? std::vector<vk::Ref<PlayerCharacter>>{} : std::move(kept);
}

void PlayerCharacter::fixedUpdate() {
    if (!isSetup || !isAlive) return;
    LevelManager* m = manager.get();
    if (!m) return;
    const float dt = vk::Time::deltaTime();
    GravityObject* body = gravityObject.get();
    const vk::Vec3 pos = physicsPosition(*this);

    if (CharacterAudioSources* audio = audioSources.get()) audio->transform().setPosition(pos);

    if (!isPlayer) {
        PlayerCharacter* player = m->playerCharacterClass.get();
        vk::Rigidbody* rb = body ? body->rb.get() : nullptr;
        // A guard with a single waypoint that is back at its post but still rolling is brought to
        // rest here; otherwise it would drift around the spot.
        if (!isFollowingPlayer && !isFollowingTarget && waypoints.size() == 1 &&
            glm::length(pos - startPosition) <= 0.3f && rb && glm::length(rb->angularVelocity()) > 0.0f) {
            stopMovement(false, true);
            followingStarted = false;
        }
        if (!m->isArcadeRules() && isFollowingPlayer && body && body->movementSpeed > 0.0f && player) {
            float dist = glm::length(physicsPosition(*player) - pos);
            // A character sent after the player from far away is exempt from the leash until it
            // has once come within 3.5; from then on, falling too far behind ends the chase.
            if (dist < 3.5f) ignoreFollowDistance = false;
            Weapon* w = weapon.get();
            // Vision beyond 12.5 stretches the leash by 4 past what the weapon sees: a range of 15
            // gives 19, while a range of 10, or no weapon, gives 12.5.
            float leash = (w && w->weaponVisionRange > 12.5f) ? w->weaponVisionRange + 4.0f : 12.5f;
            if (dist > leash && !ignoreFollowDistance && !isFollowDelayed) followClosestWaypoint();
        }
        if (waypointPending && !isFollowingPlayer) startWaypoint();
        if (!attackTarget && player) {
            const vk::Vec3 target = physicsPosition(*player);
            // A wall between them hides the player, and holds this enemy's clocks too.
            if (m->obstacleBetweenPoints(pos, target, 0.2f, false, true, false, nullptr, false)) return;
            // Sight is limited by distance and by direction. A lookDistance of 2 gives 6.25, and
            // the player must also be more than 0.3 ahead along the aim's own forward axis, so
            // sneaking up from behind goes unnoticed.
            if (glm::length(target - pos) <= 3.125f * lookDistance) {
                vk::Transform* aim = aimTransform.get();
                if (aim && aim->inverseTransformPoint(target).z > 0.3f) followPlayer(true, false, true);
            }
        }
    }

    if (attackCD) {
        attackTimer += dt;
        Weapon* w = weapon.get();
        // The rate is in attacks per second: 2 with a fireMultiplier of 1.5 gives 3, hence a wait
        // of 1/3 s. A rate of zero would divide by zero, so the test skips it and the cool-down
        // simply holds.
        float rate = (w ? w->weaponAttackRate : 1.0f) * fireMultiplier;
        if (rate > 0.0f && attackTimer >= 1.0f / rate) {
            attackTimer = 0.0f;
            attackCD = false;
        }
    }

    ::UI_game* hud = m->UI_game.get();
    // Both buttons stay null for enemies, whose cool-downs run through the same code below without
    // touching the player's HUD.
    PowerButton* button2 = (isPlayer && hud) ? hud->powerButton2.get() : nullptr;
    PowerButton* button1 = (isPlayer && hud) ? hud->powerButton1.get() : nullptr;
    if (secondaryCD) {
        secondaryCDTimer += dt;
        showCooldown(button2, secondaryTimerTarget, secondaryCDTimer);
        if (secondaryCDTimer >= secondaryTimerTarget) resetSecondaryCD(false);
    } else if (button2 && !button2->isButtonEnabled && m->gameStarted) {
        button2->enable();
    }
    if (extraCD) {
        extraCDTimer += dt;
        showCooldown(button1, extraTimerTarget, extraCDTimer);
        if (extraCDTimer >= extraTimerTarget) resetExtraCD(false);
    } else if (button1 && !button1->isButtonEnabled && m->gameStarted) {
        button1->enable();
    }

    if (hasReacted && !isAvoidingObstacle) {
        Weapon* w = weapon.get();
        // A knife counts too: its strike is the 0.4 s delayed one the attack
        // sets up, and without this an enemy's knife would never strike at all.
        bool attackReady = attackPending && !attackCD && w;
        bool secondaryReady = attackSecondaryPending && !secondaryCD;
        // Both readiness flags are taken before either attack runs, so starting the primary does
        // not cancel a secondary that was ready in the same step. An ally in the line of fire
        // holds back both, and the pending flags survive for a later step.
        if ((attackReady || secondaryReady) && !enemyInFront(false)) {
            if (attackReady) attack(true, nullptr, true, false);
            if (secondaryReady) secondaryAttack();
        }
    }

    // Dodge and vision each have their own timer but share abilityDurationTarget, so a change to
    // that value affects both.
    if (isDodging) {
        dodgeTimer += dt;
        if (dodgeTimer >= abilityDurationTarget) resetDodge();
    }
    if (visionActive) {
        visionTimer += dt;
        if (visionTimer >= abilityDurationTarget) resetVision();
    }
}

void PlayerCharacter::lateUpdate() {
    LevelManager* m = manager.get();
    if (!m || !m->gameStarted) return;
    if (!isAlive || m->isGameOver) {
        muteEngine();
        return;
    }
    const float dt = vk::Time::deltaTime();
    GravityObject* body = gravityObject.get();
    if (!body) return;

    // A pause ends here only if it is a waypoint stop with a timer. A pause set for another reason
    // lasts until whoever set it clears movementPaused, and no steering happens meanwhile.
    if (movementPaused) {
        if (waypointPaused) {
            waypointTimer += dt;
            if (waypointTimer >= waypointTimerTarget) {
                isIdle = false;
                waypointPaused = false;
                movementPaused = false;
                body->ignoreVelocity = false;
            }
        }
        return;
    }

    Weapon* w = weapon.get();
    bool longRange = w && w->weaponVisionRange >= GAMERULES::customAimRange;
    // The free ray caster is turned along the aim only for characters that need it. For enemies
    // this is the exact opposite of the shortRange test in steerOnPath(), which relies on the
    // caster being aimed for all others; change the two together.
    if (isPlayer || rotateWeaponAim || longRange || secondaryAttackRange >= GAMERULES::customAimRange) {
        RayCaster* caster = body->rayCasterFree.get();
        vk::Transform* aim = body->aimRotationTransform ? body->aimRotationTransform.get() : body->rotationTransform.get();
        if (caster && aim) caster->transform().setRotation(vk::math::lookRotation(aim->forward(), graphicsUp(*this)));
    }

    if (isPlayer) {
        trackAutoAim();
        return;
    }
    if (isFollowingPath) steerOnPath(*m, *body);
}

// Steers one enemy for one frame: choose the point to head for, turn towards it, decide on
// attacks, then roll forward or halt. It needs a player to exist even on patrol, since distance
// and aim are measured against it.
void PlayerCharacter::steerOnPath(LevelManager& m, GravityObject& body) {
    PlayerCharacter* player = m.playerCharacterClass.get();
    if (!player) return;
    const float dt = vk::Time::deltaTime();
    const vk::Vec3 pos = physicsPosition(*this);
    const vk::Vec3 playerPos = physicsPosition(*player);
    const float dist = glm::length(playerPos - pos);
    const vk::Vec3 dir = vk::math::normalizeSafe(playerPos - pos);
    Weapon* w = weapon.get();
    const vk::Vec3 up = graphicsUp(*this);
    vk::Transform* graphics = body.graphicsTransform.get();
    vk::Transform* rotation = body.rotationTransform.get();

    float engageRange = 5.0f;
    if (w && w->weaponBulletType == Weapon::WeaponType::RANGED) engageRange = w->weaponVisionRange + 0.1f;
    // With a clear line at close range the path finder's point is replaced by the target's own
    // position, so the enemy heads straight in. Flyers do so at any distance. A ranged weapon
    // seeing 8 widens the range from 5 to 8.1.
    bool directLine = characterType == CharacterTypes::AIR ||
                      (dist < engageRange && isFollowingPlayer && !isAvoidingObstacle &&
                       !obstacleInFront(dir, dist, 0.3f, false));
    if (directLine)
        if (vk::Transform* t = followTarget.get()) pathPosition = t->position();

    // Flyers have their arrival checked here, by distance to the point they head for; the frame
    // ends there because pathPosition is out of date once the next waypoint is chosen.
    if (characterType == CharacterTypes::AIR && glm::length(pathPosition - pos) <= 0.35f && !waypointPending) {
        followNextWaypoint(false);
        return;
    }

    if (isFollowingTarget) {
        vk::Transform* t = followTarget.get();
        if (t && glm::length(t->position() - pos) <= 0.5f) {
            if (FollowTargetObject* target = currentTargetObject.get();
                target && target->targetType == FollowTargetObject::TargetTypes::ALARM) {
                vk::GameObject* zone = target->targetGameObject.get();
                AlarmHitbox* hitbox = zone ? zone->getComponent<AlarmHitbox>() : nullptr;
                if (AlarmTrigger* alarm = hitbox ? hitbox->alarmTrigger.get() : nullptr) {
                    m.triggerAlarm(*alarm);
                    alarm->activateTrigger();
                }
                // The object is released and marked used before the chase starts, and
                // isFollowingTarget is cleared first so that followPlayer() does not find the
                // character still bound to its old errand.
                target->isTargeted = false;
                target->isActivated = true;
            }
            currentTargetObject = nullptr;
            isFollowingTarget = false;
            followPlayer(false, true, false);
            return;
        }
    }

    vk::Quat current = graphics ? graphics->rotation() : transform().rotation();
    vk::Vec3 toPath = pathPosition - pos;
    // A zero vector has no direction to look along, so a character exactly on its point keeps the
    // rotation it has.
    vk::Quat wanted = glm::length(toPath) > 0.0f ? vk::math::lookRotation(toPath, up) : current;
    float aimSpeed = w ? w->weaponAimSpeed : 1.0f;
    vk::Quat applied = current;
    if (!(rotateWeaponAim && isIdle)) {
        // Turning is quicker while lining up on the player: at a frame time of 0.02 with both
        // speed factors at 1, the step is 3.4 instead of 2. Before the level starts, and on the
        // first path, the character snaps round at once.
        float rate = (!followingStarted && isFollowingPlayer) ? 170.0f : 100.0f;
        if (!m.levelStarted || firstPath)
            applied = wanted;
        else
            applied = vk::math::rotateTowards(current, wanted, aimSpeed * rate * dt * turnAimSpeed);
        if (graphics) graphics->setRotation(applied);
    } else if (vk::Camera* cam = tempCamera.get()) {
        // A vehicle standing still aims its turret on screen instead of turning its hull.
        vk::Vec3 a = cam->worldToScreenPoint(pos);
        vk::Vec3 b = cam->worldToScreenPoint(pathPosition);
        // The aim is taken from the screen positions of the character and its path point, as a
        // flat direction like a stick input, which is the form setAutoAim() receives.
        vk::Vec2 offset = vk::math::normalizeSafe(vk::Vec3{b.x - a.x, b.y - a.y, 0.0f});
        if (!body.detectAimObstacle(offset.x, offset.y, pathPosition, false, 0.0f, 0.15f * customScaling)) {
            aimResetPending = false;
            setAutoAim(offset.x, offset.y, false, 0.0f);
        } else {
            // Something blocks the aim, so the queued shot is dropped and update() swings the
            // turret back after half a second unless a clear aim comes first.
            aimResetPending = true;
            aimResetTimer = 0.0f;
            attackPending = false;
        }
    }

    float angle = vk::math::angle(wanted, applied);
    float base = dist < 2.0f ? 38.0f : (turnAimSpeed > 1.5f ? 10.0f : 15.0f);
    // Every planet has the radius surface alignment assumes (7.5), so the
    // planet's share of the tolerance is 1 until planets of other sizes exist.
    constexpr float planetScale = 1.0f;
    // The allowed error grows with distance but does not fall below the base: at distance 5 with
    // base 15 it is 15 * 5 / 2.5 = 30, at distance 1 with base 38 the product is 15.2 and 38
    // stands. customScaling then multiplies the result.
    float tolerance = std::max(base, base * dist / (2.5f * planetScale)) * customScaling;

    bool stopForAttack = false;
    // Movement has two stages: the character first turns on the spot until it faces its path
    // closely enough, and only from the following frame on does it accelerate and consider
    // attacking.
    if (!followingStarted) {
        if (angle < tolerance) followingStarted = true;
    } else {
        characterGasValue = isFollowingPlayer ? 1.0f : 0.7f;
        if (attackTarget && !isAvoidingObstacle) {
            // Minus one stands for no weapon: no distance is that small, so the primary attack can
            // then not be queued while the secondary still can.
            float attackRange = w ? w->weaponVisionRange : -1.0f;
            // A grenade that cannot pierce armour is only worth throwing at a vehicle from close by.
            if (!m.isArcadeRules() && w && w->weaponType == HumanWeapons::GRENADE && !w->penetrateArmor &&
                player->characterType == CharacterTypes::VEHICLE)
                attackRange = 2.75f;
            float secondaryRange = secondaryAttackRange;
            if (dist <= std::max(attackRange, secondaryRange) + 0.75f && enemyInFront(true)) sideStepBlocker(m);
            if (dist > attackRange) attackPending = false;
            bool withSecondary = secondaryAttackType != SecondaryAttacks::UNSET;
            if (dist <= attackRange || (dist <= secondaryRange && withSecondary)) {
                bool shortRange = !rotateWeaponAim && (w ? w->weaponVisionRange : 0.0f) < GAMERULES::customAimRange &&
                                  secondaryRange < GAMERULES::customAimRange;
                bool clear = false;
                if (shortRange) {
                    vk::Quat look = vk::math::lookRotation(playerPos - getScalingPosition(), up);
                    float radius = (w ? w->bulletRadius : body.physicsRadius * 0.5f) * customScaling;
                    // Short-range attackers aim with the whole body, so both the facing and a free
                    // corridor as wide as the bullet are required; without a weapon half the
                    // body's radius serves as the width.
                    clear = vk::math::angle(look, applied) < tolerance &&
                            !m.obstacleBetweenPoints(pos, playerPos, radius, false, false, true, nullptr, true);
                } else if (RayCaster* caster = body.rayCasterFree.get()) {
                    float radius = secondaryAttackType == SecondaryAttacks::DODGE ? 0.1f : 0.2f;
                    clear = caster->detectCharacter(getScalingPosition(), playerPos, this, true, radius) == player;
                }
                if (!clear) {
                    attackPending = false;
                } else {
                    if (dist <= attackRange && w) attackPending = true;
                    if (dist <= secondaryRange && withSecondary) attackSecondaryPending = true;
                    // Halting takes a direct line. An armed enemy halts only within primary range,
                    // so a secondary attack from further off is made on the move; an unarmed one
                    // halts for its secondary.
                    stopForAttack = directLine && !isAvoidingObstacle &&
                                    ((w && dist <= attackRange) || (!w && withSecondary));
                }
            }
        }
    }

    body.lookAtPlanet();
    if (characterType == CharacterTypes::VEHICLE && rotation)
        if (Vehicle* v = vehicle.get()) v->turnWheels(rotation->inverseTransformPoint(pathPosition).x, 0.75f);

    if (!followingStarted || !m.levelStarted) return;
    firstPath = false;
    vk::Rigidbody* rb = body.rb.get();
    if (rb) rb->angularDrag = 0.0f;
    Vehicle* v = vehicle.get();
    // Outside arcade rules, a vehicle able to run people over does not brake to shoot at a player
    // on foot; it keeps driving at them while its attacks stay queued.
    bool neverStops = !m.isArcadeRules() && characterType == CharacterTypes::VEHICLE && v && v->canRunOverHumans &&
                      player->characterType == CharacterTypes::HUMAN;
    if (!neverStops && isFollowingPlayer && stopForAttack) {
        characterGasValue = 0.0f;
        body.setVelocity(0.0f, 0.0f, false, false, false, false);
        // Being idle also switches the next frame's steering to aiming the turret for characters
        // with rotateWeaponAim, instead of turning the hull.
        isIdle = true;
        return;
    }
    // Returning here leaves out the forward roll below, which would otherwise push a retreating
    // character back towards the hazard.
    if (hazardAvoidStarted) {
        setAnimationSpeed(*this, kBackingAwayAnimation);
        return;
    }
    isIdle = false;
    if (!aimResetPending) {
        aimResetTimer = 0.0f;
        aimResetPending = true;
    }
    float k = (isFollowingPlayer || isFollowingTarget) ? 1.0f : kPatrolWalk;
    vk::Vec3 right = graphics ? graphics->right() : transform().right();
    // The body moves by rolling, so speed is a spin about the graphics' right axis and the heading
    // follows the way the character faces. On patrol with movementSpeed 2 and scaleModifier 1 the
    // spin is 0.499 * 2 = 0.998.
    if (rb) rb->setAngularVelocity(right * k * body.movementSpeed * body.scaleModifier);
    setAnimationSpeed(*this, k);
}
