/*
 * Turns calls such as setSpeed, beginAttack and playDeath into animator parameters at once, and
 * leaves whatever must end later to timers that update advances. The rules for speed, pose and
 * twist are pure functions; this code feeds them and applies their answers. setup must run first,
 * because it finds the animator, the level and the owner, though a figure lacking any of these
 * still works. isAttacking shuts out setSpeed and new idle animations until endAttack, and a false
 * isAlive leaves only the sinking of the body.
 */
#include "combat/HumanAnimator.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "level/LevelManager.h"
#include "planets/GravityObject.h"
#include "platform/anim/animator.h"
#include "platform/core/gameobject.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/log.h"
#include "platform/random.h"

namespace {

using Weapons = PlayerCharacter::HumanWeapons;

// The ids are worked out from the names at compile time, so the setters called each frame do no
// string work.
constexpr vk::AnimatorId kSpeedId = vk::animatorId(HumanAnimator::kSpeed);
constexpr vk::AnimatorId kAnimationId = vk::animatorId(HumanAnimator::kAnimation);
constexpr vk::AnimatorId kWeaponTypeId = vk::animatorId(HumanAnimator::kWeaponType);
constexpr vk::AnimatorId kHeadHorizontalId = vk::animatorId(HumanAnimator::kHeadHorizontal);
constexpr vk::AnimatorId kHeadVerticalId = vk::animatorId(HumanAnimator::kHeadVertical);
constexpr vk::AnimatorId kShootId = vk::animatorId(HumanAnimator::kShoot);
constexpr vk::AnimatorId kFullAutoId = vk::animatorId(HumanAnimator::kFullAuto);
constexpr vk::AnimatorId kDeathTypeId = vk::animatorId(HumanAnimator::kDeathType);
constexpr vk::AnimatorId kDeathId = vk::animatorId(HumanAnimator::kDeath);

// The throw pose; melee swings borrow it at a higher playback speed.
constexpr int kThrowPose = 10;
constexpr float kSinkDelay = 2.25f;
constexpr float kSinkSpeed = 0.75f;

// Bitwise comparison is stricter than ==: 0.0 and -0.0 count as different, so applyTwist skips
// work only for an identical turn.
bool sameBits(const vk::Quat& a, const vk::Quat& b) { return std::memcmp(&a, &b, sizeof(vk::Quat)) == 0; }
bool sameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

bool holdsLongGun(Weapons w) {
    return w == Weapons::ASSAULT_RIFLE || w == Weapons::RPG || w == Weapons::SNIPER || w == Weapons::MINI_GUN;
}

}  // namespace

vk::Animator* HumanAnimator::anim() const { return animator.get(); }

bool HumanAnimator::levelOver() const {
    LevelManager* m = manager.get();
    return m && m->isGameOver;
}

float HumanAnimator::ownerScaling() const {
    PlayerCharacter* pc = playerCharacter.get();
    return pc ? pc->customScaling : 1.0f;
}

// The owner may be null: scaling then counts as 1 and the character flags as false. A figure
// without an animator counts as standing still.
void HumanAnimator::setup(bool isPlayerFigure, PlayerCharacter* owner) {
    animator = getComponentInChildren<vk::Animator>(true);
    if (!animator) vk::log::warn("HumanAnimator: figure '{}' has no animator", gameObject().name);
    manager = LevelManager::instance;
    playerCharacter = owner;
    isAttacking = false;
    vk::Animator* a = anim();
    isStandingStill = !a || a->getFloat(kSpeedId) <= 0.0f;
    isPlayer = isPlayerFigure;
}

void HumanAnimator::setWeaponType(Weapons weapon) {
    currentWeapon = weapon;
    if (vk::Animator* a = anim()) a->setInteger(kWeaponTypeId, weaponTypeValue(weapon));
}

// Holstering goes through setWeaponType, so currentWeapon becomes NO_WEAPON too. That is what lets
// playIdleAnimation past its weapon check; the side arm has to be set again before an attack can
// show it.
void HumanAnimator::setupWeapon(Weapons weapon) {
    if (!isPlayer && !isAttacking && !holdsLongGun(weapon)) {
        // Side arms stay in the holster until the figure attacks, which
        // leaves its hands free to fidget.
        setWeaponType(Weapons::NO_WEAPON);
        randomizeAnimation = true;
    } else {
        setWeaponType(weapon);
        randomizeAnimation = false;
    }
    playIdleAnimation();
}

// Ignored during an attack, so the zero speed and fast playback of a swing or throw survive the
// calls made every frame. Example: an enemy whose owner is not idle asks for 0.2; shownSpeed
// raises it to 0.4 and then settles it at 0.49, so the figure walks.
void HumanAnimator::setSpeed(float speed) {
    if (isAttacking) return;
    vk::Animator* a = anim();
    PlayerCharacter* pc = playerCharacter.get();
    SpeedInputs in;
    in.isPlayer = isPlayer;
    in.hasCharacter = pc != nullptr;
    in.characterIdle = pc && pc->isIdle;
    GravityObject* body = pc ? pc->gravityObject.get() : nullptr;
    in.walkingBackwards = body && body->isWalkingBackwards;
    in.customScaling = ownerScaling();
    in.levelOver = levelOver();
    in.dead = !isAlive;
    in.overrideSpeed = overrideSpeed;
    ShownSpeed shown = shownSpeed(speed, in);
    if (a && shown.setsPlayback) a->speed = shown.playback;
    if (a) a->setFloat(kSpeedId, shown.speed);

    // Walking cancels a running idle animation, but leaves a pending one armed for the next time
    // the figure stands.
    if (shown.speed > 0.0f) {
        isAnimating = false;
        if (a) a->setInteger(kAnimationId, 0);
        isStandingStill = false;
    } else {
        isStandingStill = true;
        playIdleAnimation();
    }

    bool twists = (isPlayer || isFollowingPlayer) && bodyTwist(currentWeapon) != 0.0f;
    applyTwist(twists ? bodyTwist(currentWeapon) : 0.0f);
    if (a) {
        a->setFloat(kHeadHorizontalId, twists ? -1.0f : 0.0f);
        lastAnimation = a->getInteger(kAnimationId);
    }
}

void HumanAnimator::applyTwist(float twist) {
    // Called with every speed, every frame: when the figure still holds the
    // turn the same twist gave it last time, working it out again through
    // Euler angles would give that turn once more, bit for bit.
    vk::Transform& t = transform();
    const vk::Quat now = t.localRotation();
    // Both stored turns must match, which means the last pass changed nothing. After a change from
    // 0 to 52 they differ, so the next call computes again, and skipping starts only once the
    // result has settled.
    if (twistKnown_ && sameBits(now, twistFrom_) && sameBits(now, twistTo_) && sameBits(twist, twistAngle_)) return;
    vk::Vec3 e = t.localEulerAngles();
    t.setLocalEulerAngles({e.x, twist, e.z});
    twistKnown_ = true;
    twistAngle_ = twist;
    twistFrom_ = now;
    twistTo_ = t.localRotation();
}

// Another shot during an attack sets the timer back to zero, so steady fire holds the recoil pose
// until 0.1 seconds after the last shot.
void HumanAnimator::beginAttack() {
    vk::Animator* a = anim();
    if (enumName(currentWeapon).find("MELEE") != std::string_view::npos) {
        attackTimerTarget = 0.5f;
        overrideSpeed = true;
        if (a) {
            a->speed = 4.0f;
            a->setFloat(kSpeedId, 0.0f);
            a->setInteger(kWeaponTypeId, kThrowPose);
        }
    } else {
        attackTimerTarget = 0.1f;
        // The recoil pose of the weapon in hand, for the length of the shot.
        if (a) a->setBool(kShootId, true);
    }
    attackTimer = 0.0f;
    isAttacking = true;
}

// currentWeapon is left alone, so endAttack can restore the right pose. 0.8 seconds at playback
// 2.5 covers 2 seconds of animation, the same as a melee swing's 0.5 seconds at 4.
void HumanAnimator::playGrenadeAnimation() {
    attackTimerTarget = 0.8f;
    if (vk::Animator* a = anim()) {
        a->speed = 2.5f;
        a->setFloat(kSpeedId, 0.0f);
        a->setInteger(kWeaponTypeId, kThrowPose);
    }
    attackTimer = 0.0f;
    isAttacking = true;
}

// isAttacking has to be cleared first, or playIdleAnimation at the end would normally return
// early. setWeaponType replaces the throw pose with that of the weapon in hand.
void HumanAnimator::endAttack() {
    isAttacking = false;
    vk::Animator* a = anim();
    if (a) {
        a->setBool(kShootId, false);
        a->setBool(kFullAutoId, false);
    }
    overrideSpeed = false;
    setWeaponType(currentWeapon);
    if (a) a->speed = 1.0f;
    idleTimer = 0.0f;
    if (isStandingStill) playIdleAnimation();
}

void HumanAnimator::playIdleAnimation() {
    if (!isAlive || isAnimating) return;
    if (isAttacking && !levelOver()) return;
    if (currentWeapon != Weapons::NO_WEAPON && currentWeapon != Weapons::MELEE_1) return;
    if (vk::Animator* a = anim()) a->setInteger(kAnimationId, 0);
    // setSpeed comes here every frame while the figure stands, so without the pending flag the
    // timer would restart each time and never run out. The upper bound is exclusive, giving waits
    // of 3 to 11 seconds.
    if (randomizeAnimation && !randomAnimationPending) {
        randomAnimationPending = true;
        idleTimer = 0.0f;
        idleTarget = static_cast<float>(vk::Random::range(3, 12));
    }
}

void HumanAnimator::playRandomAnimation() {
    if (randomAnimations.empty()) return;
    const std::string& name = randomAnimations[static_cast<size_t>(vk::Random::range(0, static_cast<int>(randomAnimations.size())))];
    IdleAnimations type;
    if (!idleAnimationNamed(name, type)) {
        vk::log::warn("HumanAnimator: no idle animation named '{}'", name);
        return;
    }
    playAnimation(type);
}

// The parameter is the enum value plus one because 0 means none: SALUTE, 5, is sent as 6. ARMS and
// HIPS last 2 to 7 seconds, and everything from WATCH on lasts one.
void HumanAnimator::playAnimation(IdleAnimations animationType) {
    if (!isAlive || isAttacking) return;
    PlayerCharacter* pc = playerCharacter.get();
    if (isFollowingPlayer || (pc && (pc->isAvoidingHazard || pc->isFollowingPlayer))) return;
    if (vk::Animator* a = anim()) a->setInteger(kAnimationId, static_cast<int>(animationType) + 1);
    isAnimating = true;
    animationTimer = 0.0f;
    animationDuration = animationType >= IdleAnimations::WATCH ? 1.0f : static_cast<float>(vk::Random::range(2, 8));
}

void HumanAnimator::startSalute() { playAnimation(IdleAnimations::SALUTE); }

// isAnimating must be false before playIdleAnimation, which returns while it is set.
void HumanAnimator::animationComplete() {
    isAnimating = false;
    if (vk::Animator* a = anim()) a->setInteger(kAnimationId, 0);
    playIdleAnimation();
}

void HumanAnimator::resetDamage() {
    if (vk::Animator* a = anim()) a->setFloat(kHeadVerticalId, 0.0f);
}

// The order matters. Clearing isAlive makes setSpeed show zero and blocks new idle animations;
// endAttack must precede setSpeed, which ignores calls during an attack; and the weapon is emptied
// after endAttack, which would otherwise put its pose back.
void HumanAnimator::playDeath(bool hideBody) {
    isAlive = false;
    resetDamage();
    endAttack();
    setSpeed(0.0f);
    setWeaponType(Weapons::NO_WEAPON);
    isAnimating = false;
    if (vk::Animator* a = anim()) {
        a->setInteger(kAnimationId, 0);
        a->setInteger(kDeathTypeId, 1);
        a->setBool(kDeathId, true);
    }
    if (hideBody) {
        sinkTimer = 0.0f;
        sinkTimerReady = true;
    }
}

// Down is the figure's own down, so a body anywhere on a round planet sinks into the ground
// beneath it.
void HumanAnimator::sinkHumanBody() {
    vk::Transform& t = transform();
    t.setPosition(t.position() - t.up() * (kSinkSpeed * vk::Time::deltaTime()));
}

void HumanAnimator::update() {
    float dt = vk::Time::deltaTime();
    // The dead return early, before the last line of update, which would pull a sinking body back
    // to its parent's origin.
    if (!isAlive) {
        if (isBodySinking) {
            sinkHumanBody();
        } else if (sinkTimerReady) {
            sinkTimer += dt;
            if (sinkTimer >= kSinkDelay) {
                isBodySinking = true;
                LevelManager* m = manager.get();
                PlayerCharacter* pc = playerCharacter.get();
                if (pc && m && m->isArcade && m->arcadeType == LevelManager::ArcadeTypes::SNIPER)
                    pc->initGraphicsLayer(1, false);
            }
        }
        return;
    }
    if (isAttacking) {
        attackTimer += dt;
        if (attackTimer >= attackTimerTarget) endAttack();
    }
    // The wait advances only while the figure stands, so walking pauses it, whereas endAttack
    // starts it over.
    if (isStandingStill && randomizeAnimation && !isAttacking) {
        idleTimer += dt;
        if (idleTimer >= idleTarget && randomAnimationPending) {
            randomAnimationPending = false;
            playRandomAnimation();
        }
    }
    if (isAnimating) {
        animationTimer += dt;
        if (animationTimer >= animationDuration) {
            isAnimating = false;
            if (vk::Animator* a = anim()) a->setInteger(kAnimationId, 0);
            playIdleAnimation();
        }
    }
    if (!isAttacking && !freezePosition) transform().setLocalPosition(vk::Vec3(0.0f));
}
