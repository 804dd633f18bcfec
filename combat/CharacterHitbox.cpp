/*
 * Turns contacts into damage, knockback and alerts for one character. Trigger and collision events
 * pass through bulletContact, which finds the bullet and hands it to collideWithBullet; the
 * bullet's own sweep calls that method directly, so one bullet can arrive by several routes and
 * the checks there must hold for each. Contacts between characters take a separate path, which
 * acts only when this character is the living player and may end in dodgeDamage.
 */
#include "combat/CharacterHitbox.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "characters/PlayerCharacter.h"
#include "combat/Bullet.h"
#include "game/GAMERULES.h"
#include "game/PlayerData.h"
#include "level/LevelManager.h"
#include "planets/GravityObject.h"
#include "platform/core/gameobject.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"

namespace {

using Types = PlayerCharacter::CharacterTypes;
using BulletKind = Bullet::BulletTypes;

bool isHeavyShot(BulletKind k) {
    return k == BulletKind::SHELL || k == BulletKind::SHELL_FIREBALL || k == BulletKind::NUKE;
}

// A bullet's position is its body's physics transform, its orientation the
// body's graphics transform; a bullet without a body uses its own.
vk::Transform& physicsOf(Bullet& b) {
    GravityObject* body = b.gravityObject.get();
    vk::Transform* t = body ? body->physicsTransform.get() : nullptr;
    return t ? *t : b.transform();
}
vk::Transform& graphicsOf(Bullet& b) {
    GravityObject* body = b.gravityObject.get();
    vk::Transform* t = body ? body->graphicsTransform.get() : nullptr;
    return t ? *t : b.transform();
}

// Falls back to the shared instance when the character holds no manager; the result can still be
// null, so callers test it.
LevelManager* levelOf(const PlayerCharacter& pc) {
    LevelManager* m = pc.manager.get();
    return m ? m : LevelManager::instance.get();
}

}  // namespace

void CharacterHitbox::onTriggerEnter(vk::Collider& other) { bulletContact(other); }

void CharacterHitbox::onCollisionEnter(const vk::Collision& collision) {
    if (collision.collider) bulletContact(*collision.collider);
}

void CharacterHitbox::bulletContact(vk::Collider& other) {
    // The bullet component may sit on a parent of the collider that was touched.
    Bullet* bullet = other.gameObject().getComponentInParent<Bullet>();
    if (!bullet) return;
    // The bullet's own ball rolls along with it; only its hit detector counts.
    GravityObject* body = bullet->gravityObject.get();
    if (body && body->gravityCollider.get() == &other) return;
    collideWithBullet(*bullet);
}

void CharacterHitbox::collideWithBullet(Bullet& bullet) {
    PlayerCharacter* pc = playerCharacter.get();
    if (!pc || !bullet.isSetup) return;
    // Tested before the ignore list is touched: a shot that may not yet hit its shooter is not
    // recorded, so it can still hit on a later pass.
    if (bullet.shooterObject.get() == &pc->gameObject() && !bullet.collideWithShooter) return;
    // A bullet that goes through does not explode here, so the list is what keeps it from hurting
    // this character again on every further contact.
    if (bullet.goThrough) {
        auto seen = std::find_if(bulletIgnoreList.begin(), bulletIgnoreList.end(),
                                 [&](const vk::Ref<Bullet>& b) { return b.get() == &bullet; });
        if (seen != bulletIgnoreList.end()) return;
        bulletIgnoreList.emplace_back(&bullet);
    }
    if (bullet.hasExploded || bullet.isDisabled) return;

    LevelManager* m = levelOf(*pc);
    const bool byPlayer = bullet.playerFired();
    const bool human = pc->characterType == Types::HUMAN;

    float damage = bullet.damage;
    float age = -1.0f;
    bool splat = false;
    if (human || bullet.penetrateArmor) {
        splat = true;
        // Must be worked out before damagePlayer is called; damage equal to the remaining
        // hitpoints already counts as a kill.
        const bool kills = pc->hitpoints - damage <= 0.0f;
        if (!(kills && isHeavyShot(bullet.bulletType))) {
            splat = false;
            if (human && !pc->hasArmor && m) {
                vk::Transform& graphics = graphicsOf(bullet);
                // Damage of 1 gives scale 1, damage of 1.5 gives 1.5, and damage of 3 gives 2.
                const float scale = damage > 2.0f ? 2.0f : damage > 1.0f ? 1.5f : 1.0f;
                m->showEffectBlood(physicsOf(bullet).position() + graphics.up() * 0.4f, 1, scale);
            }
        }
        if (byPlayer) age = bullet.lifeTime;
    } else {
        // Armour plating: a machine shrugs off most of a plain bullet.
        damage = bullet.damage * 0.15f;
    }

    pc->damagePlayer(damage, false, false, false, age, byPlayer, splat, &bullet);

    if (byPlayer) {
        pc->followPlayer(true, false, true);
        // Checked after the damage, so a character killed by this hit is not pushed.
        if (pc->isAlive) {
            const bool vehicle = pc->characterType == Types::VEHICLE;
            float force = GAMERULES::knockbackForce;
            if (isHeavyShot(bullet.bulletType))
                force *= vehicle ? 0.75f : 2.0f;
            else if (bullet.bulletType == BulletKind::BULLET && vehicle)
                force = 0.0f;
            // Doubles whatever was chosen above: a heavy shot then pushes a human with 4 times the
            // base force and a vehicle with 1.5 times, while a plain bullet on a vehicle stays at
            // 0.
            if (m && m->isArcade && m->arcadeType == LevelManager::ArcadeTypes::SNIPER) force *= 2.0f;
            if (force > 0.0f)
                if (GravityObject* victim = pc->gravityObject.get()) victim->knockback(graphicsOf(bullet).right(), force);
        }
    }

    // The bullet flies on to further targets; any other kind ends at this character.
    if (bullet.goThrough) return;
    bullet.explode(!human || bullet.explodeOnHitHumans, graphicsOf(bullet).position(), false, true, true, false, pc);
}

void CharacterHitbox::collideWithCharacter(PlayerCharacter& otherCharacter, float impact) {
    PlayerCharacter* self = playerCharacter.get();
    if (!self || !self->isPlayer || !self->isAlive || !otherCharacter.isAlive || self == &otherCharacter) return;
    LevelManager* m = levelOf(*self);
    const bool arcadeDodge = m && m->isArcade && self->isDodging;
    PlayerCharacter& other = otherCharacter;

    if (self->characterType == Types::HUMAN && other.characterType == Types::HUMAN) {
        other.followPlayer(true, false, true);
    } else if (other.characterType == Types::VEHICLE) {
        if (arcadeDodge)
            dodgeDamage(*self, other, false);
        else
            other.followPlayer(true, false, true);
    } else if (self->characterType == Types::VEHICLE) {
        if (arcadeDodge) {
            dodgeDamage(*self, other, true);
            return;
        }
        GravityObject* body = self->gravityObject.get();
        vk::Rigidbody* rb = body ? body->rb.get() : nullptr;
        // Without a rigidbody the speed counts as 0, so the ram only alerts. With a movementSpeed
        // of 2, the body must move faster than 6 and the impact exceed 5 to do damage; the test
        // for a positive movementSpeed also guards the division.
        const float speed = rb ? glm::length(rb->velocity()) : 0.0f;
        // A fast ram flattens whatever it meets; a nudge only gets noticed.
        if (impact > 5.0f && self->movementSpeed > 0.0f && speed / self->movementSpeed > 3.0f)
            other.damagePlayer(1.0f, true, false, false, -1.0f, false, false, nullptr);
        else
            other.followPlayer(true, false, true);
    }
}

// Scales the base dodge damage by the ability upgrade, using level 0 when there is no manager. The
// multiplier is raised after the damage because it needs to know whether the other character died
// of it.
void CharacterHitbox::dodgeDamage(PlayerCharacter& self, PlayerCharacter& other, bool showBlood) {
    LevelManager* m = levelOf(self);
    const int level = m ? m->getCharacterUpgrades().abilityEffect : 0;
    const float damage = GAMERULES::dodgeDamagePlayer * GAMERULES::getUpgradeEffect(level);
    other.damagePlayer(damage, false, false, showBlood, -1.0f, self.isPlayer, false, nullptr);
    if (m) m->increaseDodgeMultiplier(!other.isAlive);
}
