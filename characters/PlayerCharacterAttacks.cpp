// The character's attacks: the shot from the weapon's muzzles (cool-down,
// bursts, ammunition, the point-blank and close-range tests), the knife, and
// the weapon switch. The abilities (grenade, dodge, vision, nuke, frost) and
// the cool-down ends are in PlayerCharacterAbilities.cpp.
#include <string>

#include "audio/CharacterAudioSources.h"
#include "characters/PlayerCharacter.h"
#include "characters/PlayerCharacterAim.h"
#include "combat/Bullet.h"
#include "combat/BulletHitbox.h"
#include "combat/CharacterHitbox.h"
#include "combat/GunPart.h"
#include "combat/HumanAnimator.h"
#include "combat/ObstacleHitbox.h"
#include "combat/Weapon.h"
#include "game/GameManager.h"
#include "level/GameArea.h"
#include "level/LevelManager.h"
#include "planets/GravityObject.h"
#include "platform/audio/audio_source.h"
#include "platform/core/gameobject.h"
#include "platform/core/resources.h"
#include "platform/core/scheduler.h"
#include "platform/core/transform.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/random.h"
#include "ui/AmmoPanel.h"
#include "ui/UI_game.h"

namespace {

using HumanWeapons = PlayerCharacter::HumanWeapons;
using character_aim::aimForward;
using character_aim::aimUp;
using character_aim::physicsPosition;

constexpr float kKnockbackTorque = 175.0f;
// How long the knockback flag stays set; the torque itself is applied once, at the shot.
constexpr float kKnockbackSeconds = 0.66f;
constexpr float kJumpForce = 100.0f;
constexpr float kJumpSeconds = 0.2f;

// The character a hit collider belongs to, through its hitbox.
PlayerCharacter* characterOf(const vk::RaycastHit& hit) {
    // A collider without a CharacterHitbox gives null, which lets the cast loops go on to try the
    // same hit as an obstacle.
    if (!hit.collider) return nullptr;
    CharacterHitbox* h = hit.collider->gameObject().getComponent<CharacterHitbox>();
    return h ? h->playerCharacter.get() : nullptr;
}

ObstacleHitbox* obstacleOf(const vk::RaycastHit& hit) {
    return hit.collider ? hit.collider->gameObject().getComponent<ObstacleHitbox>() : nullptr;
}

void playAtRandomPitch(vk::AudioSource* source, const std::shared_ptr<vk::AudioClip>& clip) {
    if (!source) return;
    // A null clip keeps whatever clip the source already holds; the knife's hit sound relies on
    // this.
    if (clip) source->clip = clip;
    source->pitch = vk::Random::range(0.9f, 1.1f);
    source->play();
}

bool isShell(Bullet::BulletTypes t) {
    return t == Bullet::BulletTypes::SHELL || t == Bullet::BulletTypes::SHELL_FIREBALL ||
           t == Bullet::BulletTypes::NUKE;
}

}  // namespace

// The cool-down is tested here as well as in attack(), because fireBigBullet creates its object
// before attack() runs.
void PlayerCharacter::primaryAttack() {
    LevelManager* m = manager.get();
    if (!m || attackCD || isDodging || !m->gameStarted) return;
    if (m->isArcadeRules() && POWER_bigBullets)
        fireBigBullet();
    else
        attack(true, nullptr, true, false);
}

// resetCD starts the cool-down and alerts enemies. forceAttack skips just the two cool-down tests;
// a frozen, dodging or unarmed character still can't attack.
void PlayerCharacter::attack(bool resetCD, vk::GameObject* customBullet, bool playSound, bool forceAttack) {
    LevelManager* m = manager.get();
    Weapon* w = weapon.get();
    if (!m || !w || !hasWeapon || isDodging || !m->gameStarted || isFrozen) return;
    if (!forceAttack && (attackCD || attackBurstCD)) return;

    const vk::Vec3 forward = aimForward(*this);
    const vk::Vec3 up = aimUp(*this);
    // Point-blank: an obstacle against the muzzle takes the shot right there.
    const bool muzzleBlocked = obstacleInFront(forward, 0.05f, 0.05f, false);

    // This runs before the ammunition test, so pulling the trigger on an empty weapon also starts
    // the cool-down.
    if (resetCD) {
        w->startAnimation();
        attackPending = false;
        attackCD = true;
        attackTimer = 0.0f;
        if (isPlayer && w->alertRange > 0.0f)
            m->alertNearbyEnemies(physicsPosition(*this), w->alertRange, false, false, true, true);
    }

    if (w->weaponBulletType == Weapon::WeaponType::RANGED) {
        // A reference to the pool the weapon draws on: with 12 normal rounds and 0 special ones, a
        // special weapon counts as empty.
        int32_t& counter = w->hasSpecialAmmo ? numBulletsSpecial : numBullets;
        if (m->isTutorial || m->isArcadeRules()) useBullets = false;
        // A numBullets of -1 turns counting off, and the same test covers the special pool.
        const bool outOfAmmo = useBullets && numBullets != -1 && counter <= 0;
        if (!outOfAmmo) {
            fireBullets(*m, *w, customBullet, playSound, muzzleBlocked, forward, up);
            if (HumanAnimator* a = humanAnimator.get()) a->beginAttack();
            if (GunPart* g = weaponGunPart.get()) g->beginFire();
            // One round goes per attack, however many muzzles fired: three muzzles make three
            // bullets and cost one round. It is spent after firing because the last round triggers
            // a weapon change, while fireBullets reads its values from w.
            if (useBullets && numBullets != -1) spendBullet(*m, *w);
        }
    } else if (w->weaponBulletType == Weapon::WeaponType::MELEE) {
        // An obstacle at the muzzle stops the swing altogether, though a cool-down started above
        // keeps running.
        if (!muzzleBlocked) {
            if (isPlayer) {
                // The knife strikes now; a miss gets one more try when the swing ends.
                isMeleeCancelled = false;
                attackMeleeDelayed(true);
                // attackMeleeDelayed sets this flag when it strikes a character. A swing that met
                // only obstacles leaves it false, so the second try is armed then too.
                if (!isMeleeCancelled) {
                    isMeleeDelayed = true;
                    meleeDelayedTimer = 0.0f;
                }
            } else {
                // Other characters don't strike at once; they just arm the delay, which leaves
                // time between the start of the swing and the hit.
                isMeleeDelayed = true;
                meleeDelayedTimer = 0.0f;
            }
            if (HumanAnimator* a = humanAnimator.get()) a->beginAttack();
        }
    }

    if (w->hasKnockback) {
        GravityObject* body = gravityObject.get();
        vk::Rigidbody* rb = body ? body->rb.get() : nullptr;
        vk::Transform* aim = aimTransform ? aimTransform.get() : character_aim::aimTransformOf(*this);
        if (rb && aim) {
            // Existing motion is cleared first so that the kick doesn't add to the speed or spin
            // the body already had.
            rb->setVelocity({0.0f, 0.0f, 0.0f});
            rb->setAngularVelocity({0.0f, 0.0f, 0.0f});
            rb->addTorque(kKnockbackTorque * -aim->right());
        }
        knockback = true;
        vk::after(*this, kKnockbackSeconds, [self = vk::Ref<PlayerCharacter>(this)] {
            // The reference is tested when the timer fires, since the character may be gone by
            // then.
            if (PlayerCharacter* c = self.get()) c->delayKnockback();
        });
    }
}

// Makes or takes one bullet per muzzle, fills it from the weapon, places it, sets it up, then
// settles any contact at the muzzle. A custom bullet skips the weapon's values and keeps its own
// damage, speed and type.
void PlayerCharacter::fireBullets(LevelManager& m, Weapon& w, vk::GameObject* customBullet, bool playSound,
                                  bool muzzleBlocked, const vk::Vec3& forward, const vk::Vec3& up) {
    if (playSound && !GameManager::soundMuted() && !w.noSound) {
        CharacterAudioSources* audio = audioSources.get();
        vk::AudioSource* source = audio ? audio->weaponSound.get() : nullptr;
        if (source) source->volume = w.weaponVolume;
        playAtRandomPitch(source, w.weaponSound);
    }
    if (!customBullet) w.showLight();

    std::vector<vk::Transform*> muzzles;
    if (customBullet) {
        // There is a single custom object, so it uses the first muzzle even on a weapon with
        // several. A null entry falls back to a point above the body.
        muzzles.push_back(w.bulletSpawnTransforms.empty() ? nullptr : w.bulletSpawnTransforms.front().get());
    } else {
        for (const auto& t : w.bulletSpawnTransforms) muzzles.push_back(t.get());
        // A model without muzzle points still fires one bullet from the body.
        if (muzzles.empty()) muzzles.push_back(nullptr);
    }

    for (vk::Transform* muzzle : muzzles) {
        vk::GameObject* obj = customBullet;
        if (!obj) {
            const std::string path = std::string("prefabs/BULLETS/") + std::string(enumName(w.bulletType));
            obj = vk::Resources::instantiate(path).get();
            if (!obj) {
                vk::log::error("character: no bullet template {}", path);
                continue;
            }
        }
        Bullet* bullet = obj->getComponent<Bullet>();
        if (!bullet) {
            vk::log::error("character: {} carries no Bullet", obj->name);
            continue;
        }
        if (!isPlayer) bullet->alertEnemies = false;
        if (GravityObject* bulletBody = bullet->gravityObject.get()) bulletBody->ignoreObstacles = true;
        if (!customBullet) {
            // A target of -1 means no bursts. The counter counts bullets, not attacks: from 0, a
            // target of 5 with two muzzles goes 2, 4, 6 and trips on the third attack. The
            // remaining muzzles of that attack still fire, because the burst cool-down is tested
            // in attack().
            if (w.burstBulletTarget != -1) {
                ++burstCounter;
                if (burstCounter >= w.burstBulletTarget) {
                    burstTimer = 0.0f;
                    attackBurstCD = true;
                }
            }
            bullet->alertRange = w.weaponBulletAlertRange;
            bullet->damage = w.weaponDamage * w.weaponDamageModifier;
            bullet->penetrateArmor = w.penetrateArmor;
            // A non-zero value on the bullet template wins over the weapon's, here and for the
            // life time below.
            if (bullet->aoeEffect == 0.0f) bullet->aoeEffect = w.aoeEffect;
            if (bullet->lifeTimeTarget == 0.0f) bullet->lifeTimeTarget = w.bulletLifeTime;
            // The template's speed also wins, but the multiplier and scaling apply either way.
            // With multiplier 1.5 and scaling 2, a template speed of 0 and a weapon speed of 20
            // give 60; a template speed of 10 gives 30.
            bullet->speed = (bullet->speed != 0.0f ? bullet->speed : w.bulletSpeed) * w.bulletSpeedMultiplier *
                            customScaling;
            bullet->weaponType = w.weaponType;
            // A fireball shell keeps its own type; other bullets take the weapon's. isShell reads
            // the result below if the muzzle is blocked.
            if (bullet->bulletType != Bullet::BulletTypes::SHELL_FIREBALL) bullet->bulletType = w.weaponBulletTypeRanged;
            bullet->setCustomScaling(customScaling);
        }

        // customBulletPoint overrides the muzzles, so with it set all bullets of the attack start
        // from the same point.
        const vk::Vec3 muzzlePos = customBulletPoint ? customBulletPoint->position()
                                   : muzzle          ? muzzle->position()
                                                     : physicsPosition(*this) + 0.5f * up;
        obj->transform().setPosition(muzzlePos);
        if (GameArea* area = m.gameArea.get()) obj->transform().setParent(&area->transform(), true);
        bullet->shooterObject = &gameObject();
        if (GravityObject* bulletBody = bullet->gravityObject.get()) bulletBody->rotationLockedForced = true;
        // The weapon's values, position, parent and shooter are all in place before setup runs;
        // keep new assignments that setup may need above this call.
        bullet->setup();
        // The power-up is tested first, so a sniper shot with it gets the true form of the call
        // rather than the false one.
        if (POWER_goThroughBullets)
            bullet->enableGoThrough(true);
        else if (w.weaponType == HumanWeapons::SNIPER)
            bullet->enableGoThrough(false);

        // A blocked bullet is used up here, so the close-range test is skipped.
        if (muzzleBlocked) {
            bullet->explode(true, muzzlePos, true, true, isShell(bullet->bulletType), false, nullptr);
            continue;
        }
        closeRangeHit(m, *bullet, forward, up);
    }
}

// The sphere starts 0.2 ahead of the body, travels 0.7 and has a radius of 0.1, so it reaches
// about 1.0 unit forward. The first valid hit, in the order the cast returns them, ends the
// search, so one bullet strikes at most one target here.
void PlayerCharacter::closeRangeHit(LevelManager& m, Bullet& bullet, const vk::Vec3& forward, const vk::Vec3& up) {
    // A target in contact with the shooter is hit at once, even where the
    // bullet would spawn inside it.
    const vk::Vec3 origin = physicsPosition(*this) + 0.2f * forward + 0.5f * up;
    for (const vk::RaycastHit& hit : vk::Physics::sphereCastAll(origin, 0.1f, forward, 0.7f)) {
        if (PlayerCharacter* other = characterOf(hit)) {
            if (other == this || !other->isAlive) continue;
            // Something standing between the two shields this target, but the loop goes on to the
            // remaining hits.
            if (m.obstacleBetweenPoints(origin, physicsPosition(*other), 0.2f, false, false, false, nullptr, false))
                continue;
            if (CharacterHitbox* h = other->hitbox.get()) h->collideWithBullet(bullet);
            return;
        }
        if (ObstacleHitbox* o = obstacleOf(hit)) {
            if (BulletHitbox* bh = bullet.bulletHitbox.get()) bh->collideWithObstacle(*o, true);
            return;
        }
    }
}

// Expects a counted shot with at least one round left, as attack() ensures. Going from 1 to 0
// leads to noBulletsSpecial for special ammunition or to the knife for a human; otherwise the
// player's stats and ammunition panel are refreshed.
void PlayerCharacter::spendBullet(LevelManager& m, Weapon& w) {
    int32_t& counter = w.hasSpecialAmmo ? numBulletsSpecial : numBullets;
    --counter;
    if (w.hasSpecialAmmo && counter <= 0) {
        noBulletsSpecial();
    } else if (!w.hasSpecialAmmo && counter <= 0 && characterType == CharacterTypes::HUMAN) {
        setupHumanWeapon(HumanWeapons::MELEE_1, false, true, false, false);
    } else if (isPlayer) {
        m.playerStats.numBullets = numBullets;
        m.playerStats.numBulletsSpecial = numBulletsSpecial;
        ::UI_game* hud = m.UI_game.get();
        if (AmmoPanel* panel = hud ? hud->ammoPanel.get() : nullptr) panel->initBullets(counter);
    }
}

void PlayerCharacter::attackMeleeDelayed(bool playSound) {
    LevelManager* m = manager.get();
    // The state is tested again because a delayed strike runs after the swing began, when the
    // attacker may have died or the game may have ended.
    if (!m || !m->gameStarted || m->isGameOver || !isAlive) return;
    CharacterAudioSources* audio = audioSources.get();
    Weapon* w = weapon.get();
    if (playSound && !GameManager::soundMuted() && audio && w) playAtRandomPitch(audio->weaponSound.get(), w->weaponSound);

    const vk::Vec3 forward = aimForward(*this);
    const vk::Vec3 up = aimUp(*this);
    const float radius = isPlayer ? 0.35f : 0.33f;
    const vk::Vec3 origin = physicsPosition(*this) + forward * (isPlayer ? 0.375f : 0.275f) + up * 0.5f;
    // The cast moves just 0.01, so it is in effect an overlap test around the origin. Forward
    // reach is about 0.375 + 0.35 + 0.01 = 0.735 for the player and 0.275 + 0.33 + 0.01 = 0.615
    // for others.
    for (const vk::RaycastHit& hit : vk::Physics::sphereCastAll(origin, radius, forward, 0.01f)) {
        if (PlayerCharacter* other = characterOf(hit)) {
            if (other == this || !other->isAlive || other->characterType != CharacterTypes::HUMAN) continue;
            // Characters other than the player can hurt only the player with the knife, not each
            // other.
            if (!isPlayer && !other->isPlayer) continue;
            if (m->obstacleBetweenPoints(physicsPosition(*this), physicsPosition(*other), 0.2f, false, false, false,
                                         nullptr, false))
                continue;
            other->damagePlayer(1.0f, false, false, true, -1.0f, false, isPlayer, nullptr);
            if (isPlayer) {
                // Tells attack() that the strike landed and disarms a pending second try, so one
                // swing doesn't hurt twice.
                isMeleeCancelled = true;
                isMeleeDelayed = false;
                if (w) playAtRandomPitch(w->getComponent<vk::AudioSource>(), nullptr);
            }
            // One swing hurts one character.
            return;
        }
        if (!isPlayer) continue;
        // There is no return here: the player's swing damages each obstacle it meets until a
        // character is struck.
        if (ObstacleHitbox* o = obstacleOf(hit)) o->damageObstacle(1.0f, true);
    }
}

void PlayerCharacter::fireBigBullet() {
    Weapon* w = weapon.get();
    if (!w) return;
    vk::GameObject* obj = vk::Resources::instantiate("prefabs/BULLETS/BULLET_BIG").get();
    Bullet* bullet = obj ? obj->getComponent<Bullet>() : nullptr;
    if (!bullet) {
        vk::log::error("character: no big bullet template");
        return;
    }
    // Set before attack(), which leaves a custom bullet's damage alone. Weapon damage 2 with
    // modifier 1 gives 3.
    bullet->damage = w->weaponDamage * w->weaponDamageModifier * 1.5f;
    attack(true, obj, true, false);
}

// Cycles from the gun to the first special weapon, through the other specials, to the knife and
// back to the gun. Guns without ammunition are passed over, and the no-ammo sound plays when there
// is nothing to change to.
void PlayerCharacter::toggleWeapon() {
    LevelManager* m = manager.get();
    if (!m || m->isArcadeRules()) return;
    CharacterAudioSources* audio = audioSources.get();
    auto playClip = [&](const std::shared_ptr<vk::AudioClip>& clip) {
        vk::AudioSource* s = audio ? audio->weaponSound2.get() : nullptr;
        if (!s || !clip || GameManager::soundMuted()) return;
        s->clip = clip;
        s->play();
    };
    const std::shared_ptr<vk::AudioClip> noAmmo = audio ? audio->noAmmoClip : nullptr;

    const std::vector<HumanWeapons> specials = getSpecialWeapons();
    const Weapon* w = weapon.get();
    const bool specialInHand = w && w->hasSpecialAmmo;
    // Empty hands count as holding the knife, so the next step looks for a gun.
    const bool knifeInHand = !w || !hasWeapon || humanWeapon == HumanWeapons::MELEE_1 ||
                             humanWeapon == HumanWeapons::NO_WEAPON;
    HumanWeapons candidate = humanWeapon;
    if (specialInHand) {
        // The size test comes first and guards the index. With three specials, ID 0 moves to index
        // 1, while ID 2 is the last and leads to the knife.
        if (specials.size() > 1 && specialWeaponID < static_cast<int32_t>(specials.size()) - 1) {
            candidate = specials[static_cast<size_t>(specialWeaponID) + 1];
            // An empty slot ends the switch with the weapon unchanged; later slots aren't
            // searched.
            if (candidate == HumanWeapons::NO_WEAPON) {
                playClip(noAmmo);
                return;
            }
        } else {
            candidate = getMeleeWeapon();
        }
    } else if (!knifeInHand) {
        candidate = (!specials.empty() && numBulletsSpecial > 0) ? specials.front() : getMeleeWeapon();
    } else {
        // -1 stands for uncounted ammunition, so it must pass as well as positive counts.
        if (numBullets > 0 || numBullets == -1)
            candidate = getBulletWeapon();
        else if (!specials.empty() && numBulletsSpecial > 0)
            candidate = specials.front();
        else {
            playClip(noAmmo);
            return;
        }
    }
    // The choice can come back to the weapon already held, for example when the melee weapon is
    // the current one; setting it up again is avoided.
    if (candidate == humanWeapon) {
        playClip(noAmmo);
        return;
    }
    playClip(audio ? audio->changeWeaponClip : nullptr);
    setupHumanWeapon(candidate, false, true, false, true);
}

void PlayerCharacter::jump() {
    GravityObject* body = gravityObject.get();
    vk::Rigidbody* rb = body ? body->rb.get() : nullptr;
    vk::Transform* upPoint = body ? body->upPointTransform.get() : nullptr;
    if (!rb || !upPoint || jumpCD || !body->IsGroundedDown()) return;
    // The offset isn't normalised, so its length scales the push: an up point 1 unit from the body
    // gives a force of 100, one at 0.5 gives 50.
    rb->addForce(kJumpForce * (upPoint->position() - physicsPosition(*this)));
    // The body can still count as grounded just after the push, so without this flag repeated
    // calls would stack the force.
    jumpCD = true;
    vk::after(*this, kJumpSeconds, [self = vk::Ref<PlayerCharacter>(this)] {
        if (PlayerCharacter* c = self.get()) c->resetJump();
    });
}

// Runs after the fixed delay whether or not the body has landed; the ground test in jump() then
// prevents a jump in mid-air.
void PlayerCharacter::resetJump() { jumpCD = false; }
void PlayerCharacter::delayKnockback() { knockback = false; }
