// A bullet's life: set-up after the shooter placed it, the per-frame reveal
// (trail, model, shooter vulnerability), the per-physics-step ageing and the
// alerts along its path, and the one explosion that ends it.
#include "combat/Bullet.h"

#include <algorithm>

#include "combat/BulletAudioSources.h"
#include "combat/BulletHitbox.h"
#include "combat/CharacterHitbox.h"
#include "combat/ObstacleHitbox.h"
#include "game/GAMERULES.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "level/LevelManager.h"
#include "planets/GravityObject.h"
#include "platform/audio/audio_source.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/light.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "ui/UI_game.h"
#include "visuals/Effect.h"

namespace {

// These ages are compared with lifeTime, which grows by one physics step at a time once the bullet
// is moving. With a step of 0.02 the model is due after the first step (0.02 >= 0.005) and the
// trail after the fourth (0.08 > 0.075).
constexpr float kTrailAge = 0.075f;
constexpr float kVisibleAge = 0.005f;
constexpr float kAlertAge = 0.1f;
// A body has reached speed once its ball moves faster than this.
constexpr float kStartSpeed = 1.0f;
// The path alert stands this far behind the bullet.
constexpr float kAlertBehind = 0.5f;
// Area damage is tested for cover from this far back along the flight when
// the bullet is not right on top of the character.
constexpr float kCoverStepBack = 0.5f;
constexpr float kCoverRadius = 0.2f;
// The blast is noticed further out than it hurts: an aoeEffect of 2 alerts enemies within 3.2.
constexpr float kAlertAreaFactor = 1.6f;

// Setup and setShooterVulnerable must both name the same pair of colliders, one to ignore the
// collision and the other to restore it, so both pick them here. Null means the body has none, and
// the callers then leave the physics pair alone.
vk::Collider* firstExtraCollider(GravityObject* body) {
    if (!body || body->extraColliders.empty()) return nullptr;
    return body->extraColliders.front().get();
}

}  // namespace

vk::Vec3 Bullet::physicsPosition() const {
    if (GravityObject* body = gravityObject.get())
        if (vk::Transform* physics = body->physicsTransform.get()) return physics->position();
    return transform().position();
}

// Looked up afresh on each call, because the shooter may be gone while its bullet is still flying;
// the result is null then, or when the shooter has no gravity body.
GravityObject* Bullet::shooterBody() const {
    vk::GameObject* shooter = shooterObject.get();
    return shooter ? shooter->getComponent<GravityObject>() : nullptr;
}

// Runs once, after shooterObject, gravityObject and any custom scale are set. fixedUpdate ignores
// the bullet until isSetup is true, and a second run would divide speed by the scale again.
void Bullet::setup() {
    manager = LevelManager::instance ? LevelManager::instance.get() : gameObject().scene().findObjectOfType<LevelManager>();
    LevelManager* level = manager.get();
    GravityObject* body = gravityObject.get();
    GravityObject* shooter = shooterBody();
    if (body) {
        body->objectType = GravityObject::GravityObjectType::BULLET;
        body->setup();
    }

    PlayerCharacter* shooterCharacter = shooter ? shooter->playerCharacter.get() : nullptr;
    isShooterPlayer = shooterCharacter && shooterCharacter->isPlayer;

    vk::Transform* aim = shooter ? shooter->aimRotationTransform.get() : nullptr;
    // The aim's right axis is used, not its forward one, because circling a planet is a turn about
    // the axis that lies across the line of flight.
    if (body && aim) body->pendingVelocityAngle = aim->right();

    for (Effect* e : {explodeParticles.get(), explodeMissParticles.get()})
        if (e) e->gameObject().setActive(false);

    if (body && aim)
        if (vk::Transform* graphics = body->graphicsTransform.get()) {
            // Only the heading comes from the aim. The up direction is the body's own, so the
            // model stays upright on the curve of the planet.
            vk::Transform* heading = body->rotationTransform.get();
            vk::Vec3 up = heading ? heading->up() : graphics->up();
            graphics->setRotation(vk::math::lookRotation(aim->forward(), up));
        }

    // A larger bullet flies slower: speed 4 at scale 2 becomes 2, which gives a spin of 500. The
    // zero check avoids a division by zero.
    if (customScaling != 0.0f) speed /= customScaling;
    if (body) body->movementSpeed = speed * kSpinPerSpeed;

    // The bullet starts at its shooter, so this pair is ignored until setShooterVulnerable turns
    // it back on.
    vk::Collider* own = firstExtraCollider(body);
    vk::Collider* theirs = firstExtraCollider(shooter);
    if (own && theirs) vk::Physics::ignoreCollision(*own, *theirs, true);
    collideWithShooter = false;

    if (vk::Light* l = light.get()) l->setEnabled(true);
    if (level && body) level->ignoreObstacleTriggers(*body);
    if (BulletAudioSources* sources = bulletAudioSources.get())
        if (vk::AudioSource* s = sources->explodeSound.get()) s->clip = explodeSound;

    movementStarted = false;
    if (vk::GameObject* model = bulletRenderer.get()) model->setActive(false);
    isSetup = true;
    isVisible = false;
    // Gives the first step's travel a real starting point instead of the world origin.
    lastPos = physicsPosition();
}

// Call this before setup, which reads customScaling to adjust the speed. A scale set later changes
// the size but not the speed.
void Bullet::setCustomScaling(float scaling) {
    customScaling = scaling;
    lifeTime *= scaling;
    transform().setLocalScale(vk::Vec3(scaling));
}

void Bullet::update() {
    if (!shooterObject) return;
    if (vk::ParticleSystem* trail = trailParticles.get(); trail && !trailParticlesVisible && lifeTime > kTrailAge) {
        trailParticlesVisible = true;
        trail->play();
    }
    if (!collideWithShooter && lifeTime > kShooterSafeTime) setShooterVulnerable();
    if (!isVisible && lifeTime >= kVisibleAge) {
        isVisible = true;
        if (vk::GameObject* model = bulletRenderer.get()) model->setActive(true);
    }
}

// Ageing waits until the body has landed and its ball is faster than kStartSpeed. The check is
// made only until it first passes, so a bullet that slows down later keeps ageing and still
// expires.
void Bullet::fixedUpdate() {
    GravityObject* body = gravityObject.get();
    if (!isSetup || !body || !body->hasLanded) return;
    if (!movementStarted) {
        vk::Rigidbody* rb = body->rb.get();
        if (!rb || glm::length(rb->velocity()) <= kStartSpeed) return;
        movementStarted = true;
    }
    lifeTime += vk::Time::fixedDeltaTime();
    if (lifeTime >= lifeTimeTarget && !hasExploded) {
        vk::GameObject* graphics = bulletGraphics.get();
        vk::Vec3 at = graphics ? graphics->transform().position() : physicsPosition();
        // explodeOnMiss decides how an expired bullet ends. When true, it counts as a hit, with
        // sound, the hit effect and area damage if aoeEffect is above zero. When false, it ends
        // silently with the miss effect and hurts nobody.
        explode(true, at, false, explodeOnMiss, explodeOnMiss, !explodeOnMiss, nullptr);
    }
    vk::Vec3 pos = physicsPosition();
    LevelManager* level = manager.get();
    if (!hasExploded && alertEnemies && lifeTime > kAlertAge && level) {
        vk::Vec3 travel = pos - lastPos;
        // A bullet that did not move since the last step has no direction, and normalizing a zero
        // vector would give NaN, so the offset is zero then.
        vk::Vec3 back = glm::dot(travel, travel) > 0.0f ? glm::normalize(travel) * kAlertBehind : vk::Vec3(0.0f);
        level->alertNearbyEnemies(lastPos - back, alertRange, false, false, true, true);
    }
    lastPos = pos;
}

// Compares the shooter with the level's current player object, whereas isShooterPlayer is a flag
// fixed during setup. The fallback to the global instance lets it answer before setup has filled
// manager.
bool Bullet::playerFired() const {
    LevelManager* level = manager.get();
    if (!level) level = LevelManager::instance.get();
    PlayerCharacter* player = level ? level->playerCharacterClass.get() : nullptr;
    vk::GameObject* shooter = shooterObject.get();
    return player && shooter && &player->gameObject() == shooter;
}

void Bullet::setShooterVulnerable() {
    vk::Collider* own = firstExtraCollider(gravityObject.get());
    vk::Collider* theirs = firstExtraCollider(shooterBody());
    if (own && theirs) vk::Physics::ignoreCollision(*own, *theirs, false);
    collideWithShooter = true;
}

// Call after setup: without manager the collider step is skipped, though goThrough and the colour
// still change.
void Bullet::enableGoThrough(bool changeColor) {
    goThrough = true;
    if (changeColor)
        if (vk::Renderer* r = renderer.get()) r->material()->color = vk::Color{0.0f, 0.0f, 1.0f, 1.0f};
    if (LevelManager* level = manager.get())
        if (GravityObject* body = gravityObject.get()) level->ignoreGravityCollider(*body, true, false);
}

// Ends the bullet once; later calls return at once. The unnamed flag is ignored, as area damage
// depends on aoeEffect and isExpired. The effect is placed at pos, but damage, alert and sound use
// the body's physics position.
void Bullet::explode(bool animate, const vk::Vec3& pos, bool /*isAreaOfEffect*/, bool playSound, bool hitTarget,
                     bool isExpired, PlayerCharacter* characterHit) {
    if (hasExploded) return;
    for (vk::Collider* c : getComponentsInChildren<vk::Collider>(true)) c->setEnabled(false);
    if (vk::ParticleSystem* trail = trailParticles.get()) trail->stop();
    if (vk::Light* l = light.get()) l->setEnabled(false);

    const vk::Vec3 at = physicsPosition();
    BulletAudioSources* sources = bulletAudioSources.get();
    if (sources) sources->transform().setPosition(at);
    // Set before any damage is dealt, so that a call back into explode while victims are being
    // hurt does nothing.
    hasExploded = true;
    vk::destroy(gameObject(), kDestroyDelay);

    if (animate) {
        Effect* shown = explodeMissParticles.get();
        if (aoeEffect > 0.0f && !isExpired) {
            bool someoneHit = false;
            areaDamage(characterHit, someoneHit);
            if (LevelManager* level = manager.get())
                level->alertNearbyEnemies(at, aoeEffect * kAlertAreaFactor, false, false, true, true);
            // Only hurt characters set someoneHit. A blast that breaks just an obstacle keeps the
            // miss effect unless the caller passed hitTarget.
            if (someoneHit || hitTarget) shown = explodeParticles.get();
        } else if (hitTarget) {
            shown = explodeParticles.get();
        }
        // The sound follows the effect: a round that hurt nothing may sound
        // duller than one that struck home.
        if (playSound && !GameManager::soundMuted() && sources)
            if (vk::AudioSource* s = sources->explodeSound.get()) {
                const bool missed = shown && shown == explodeMissParticles.get();
                s->clip = missed && missSound ? missSound : explodeSound;
                s->play();
            }
        if (shown) {
            vk::GameObject& fx = shown->gameObject();
            fx.setActive(true);
            fx.transform().setPosition(pos);
            if (GravityObject* body = gravityObject.get())
                if (vk::Transform* graphics = body->graphicsTransform.get())
                    fx.transform().setEulerAngles(graphics->eulerAngles());
            shown->PlayEffects();
        }
    }

    if (bulletType == BulletTypes::NUKE) {
        if (LevelManager* level = manager.get()) {
            // Cleared after areaDamage has run, and also when the explosion is not animated.
            level->nukeCombo = 0;
            // The nuke step of a tutorial ends when the nuke hits someone; one
            // that lands on open ground has still been fired as asked, and the
            // player would otherwise wait on the step for good.
            if (level->isTutorialAnimating)
                if (UI_game* hud = level->UI_game.get()) hud->endArcadeTutorial();
        }
    }
    // Disposed last, because the position and the graphics transform used above are read from this
    // body.
    if (GravityObject* body = gravityObject.get()) body->dispose(true);
}

// Hurts characters within aoeEffect who are not behind cover, then breaks obstacles. someoneHit is
// only ever raised here, so the caller must start it at false.
void Bullet::areaDamage(PlayerCharacter* characterHit, bool& someoneHit) {
    const vk::Vec3 at = physicsPosition();
    GravityObject* shooter = shooterBody();
    PlayerCharacter* shooterCharacter = shooter ? shooter->playerCharacter.get() : nullptr;
    LevelManager* level = manager.get();
    GravityObject* body = gravityObject.get();
    vk::Transform* graphics = body ? body->graphicsTransform.get() : nullptr;
    const bool byPlayer = playerFired();

    // Characters first: damagePlayer may destroy things, so the victims are
    // gathered by reference before anyone is hurt.
    std::vector<vk::Ref<PlayerCharacter>> victims;
    std::vector<vk::Ref<ObstacleHitbox>> obstacles;
    for (vk::Collider* c : vk::Physics::overlapSphere(at, aoeEffect)) {
        vk::GameObject& owner = c->gameObject();
        if (CharacterHitbox* hb = owner.getComponent<CharacterHitbox>()) {
            PlayerCharacter* victim = hb->playerCharacter.get();
            // The character struck directly and the shooter take no area damage.
            if (!victim || victim == characterHit || victim == shooterCharacter) continue;
            if (victim->characterType != PlayerCharacter::CharacterTypes::HUMAN && !penetrateArmor) continue;
            // One character can own several hitbox colliders inside the sphere, and without this
            // check would be hurt once for each.
            if (std::any_of(victims.begin(), victims.end(), [&](const auto& r) { return r.get() == victim; })) continue;
            victims.emplace_back(victim);
        } else if (ObstacleHitbox* ob = owner.getComponent<ObstacleHitbox>()) {
            if (ob->isMainObjective || !destroyObstacles) continue;
            if (std::any_of(obstacles.begin(), obstacles.end(), [&](const auto& r) { return r.get() == ob; })) continue;
            obstacles.emplace_back(ob);
        }
    }

    for (const auto& ref : victims) {
        PlayerCharacter* victim = ref.get();
        if (!victim) continue;
        GravityObject* victimBody = victim->gravityObject.get();
        vk::Transform* victimPhysics = victimBody ? victimBody->physicsTransform.get() : nullptr;
        vk::Vec3 target = victimPhysics ? victimPhysics->position() : victim->transform().position();
        vk::Vec3 start = at;
        // For a target 2 away the cover test starts 0.5 back along the flight; for one 0.4 away it
        // starts at the bullet itself.
        if (glm::distance(start, target) > kCoverStepBack && graphics) start -= graphics->forward() * kCoverStepBack;
        if (level && level->obstacleBetweenPoints(start, target, kCoverRadius, false, true, false, nullptr, false))
            continue;
        victim->damagePlayer(damage, false, false, true, -1.0f, byPlayer, true, this);
        someoneHit = true;
        // Read the reference again, since the damage may have destroyed the victim. Knockback is
        // only for survivors.
        victim = ref.get();
        if (victim && victim->isAlive && victimBody) {
            vk::Vec3 away = at - victimBody->transform().position();
            if (glm::dot(away, away) > 0.0f) away = glm::normalize(away);
            float force = GAMERULES::knockbackForce * (bulletType == BulletTypes::NUKE ? 2.0f : 1.0f);
            victimBody->knockback(away, force);
        }
    }
    // Obstacles go last, so one that shields a character still counts as cover against the blast
    // that destroys it.
    for (const auto& ref : obstacles)
        if (ObstacleHitbox* ob = ref.get()) ob->destroyObstacle(true);
}
