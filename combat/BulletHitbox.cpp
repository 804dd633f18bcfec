// The bullet's hit sweep and its contacts: characters go to their hitbox,
// obstacles are hit (and broken) here, shields and surface objects end the
// bullet.
#include "combat/BulletHitbox.h"

#include <algorithm>

#include "combat/CharacterHitbox.h"
#include "combat/ObstacleHitbox.h"
#include "combat/ReflectHitbox.h"
#include "game/GameManager.h"
#include "level/LevelManager.h"
#include "planets/AlignWithSurface.h"
#include "planets/GravityObject.h"
#include "platform/core/gameobject.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics.h"

namespace {

// What each of the two sweeps hands on; the rest (the planet under the
// bullet, its pull, the scenery) is left out before any exact test.
bool isCharacterHitbox(const vk::Collider& c) { return c.gameObject().getComponent<CharacterHitbox>() != nullptr; }
bool isSolidObstacle(const vk::Collider& c) {
    return !c.isTrigger() && c.gameObject().getComponent<ObstacleHitbox>() != nullptr;
}
bool isCharacterOrObstacle(const vk::Collider& c) { return isCharacterHitbox(c) || isSolidObstacle(c); }

// The hits of the current sweep: one list for all bullets, read before any
// hit is handed on, so it keeps its room from step to step.
std::vector<vk::RaycastHit>& sweepHits() {
    thread_local std::vector<vk::RaycastHit> hits;
    return hits;
}

}  // namespace

float BulletHitbox::aimedHitRadius(Bullet::BulletTypes type) {
    switch (type) {
        case Bullet::BulletTypes::BULLET: return 0.2f;
        case Bullet::BulletTypes::SHELL: return 0.3f;
        case Bullet::BulletTypes::SHELL_FIREBALL:
        case Bullet::BulletTypes::NUKE: return 0.4f;
    }
    return 0.2f;
}

void BulletHitbox::start() {
    if (!bullet) bullet = getComponentInParent<Bullet>();
    lastPos = transform().position();
}

bool BulletHitbox::ready() const {
    const Bullet* b = bullet.get();
    if (!b || b->hasExploded || !b->isSetup) return false;
    const GravityObject* body = b->gravityObject.get();
    return body && body->hasLanded;
}

void BulletHitbox::measureHitRadius() {
    Bullet* b = bullet.get();
    // The hit trigger (the body's extra collider) carries the bullet's size;
    // the ball below it is the same small one for every kind.
    GravityObject* body = b ? b->gravityObject.get() : nullptr;
    vk::Collider* own = body && !body->extraColliders.empty() ? body->extraColliders.front().get() : nullptr;
    if (!own) own = getComponent<vk::Collider>();
    float half = own ? own->bounds().extents.y : 0.0f;
    hitRadius = hitRadiusObstacles = half;
    if (!b) return;
    LevelManager* level = b->manager.get();
    bool arcade = level && level->isArcade;
    if (b->playerFired() && (arcade || !GameManager::isAutoAim)) hitRadius = aimedHitRadius(b->bulletType);
}

void BulletHitbox::fixedUpdate() {
    if (!ready()) return;
    if (hitRadius == -1.0f) measureHitRadius();
    Bullet* b = bullet.get();

    const vk::Vec3 p = transform().position();
    vk::Vec3 back = lastPos - p;
    float distance = glm::length(back);
    vk::Vec3 dir = distance > 0.0f ? back / distance : vk::Vec3(0.0f, 0.0f, 1.0f);

    // The bullet's own colliders never count; the shooter's only once the
    // bullet may hit it (after its first second), so that a shot that came
    // round the planet finds the one who fired it.
    if (!ownGathered_) {
        for (vk::Collider* c : b->getComponentsInChildren<vk::Collider>(true)) ownColliders_.emplace_back(c);
        ownGathered_ = true;
    }
    vk::QueryFilter filter{vk::layers::kDefaultQueryMask, true};
    for (const vk::Ref<vk::Collider>& c : ownColliders_)
        if (vk::Collider* own = c.get()) filter.skip.add(own);

    // When both radii agree the first sweep may stand in for the second, so
    // it keeps the obstacles too.
    filter.keep = hitRadiusObstacles == hitRadius ? isCharacterOrObstacle : isCharacterHitbox;
    std::vector<vk::RaycastHit>& hits = sweepHits();
    vk::Physics::sphereCastAll(p, hitRadius, dir, distance, filter, hits);
    std::vector<vk::Ref<CharacterHitbox>> characters;
    for (const vk::RaycastHit& hit : hits) {
        CharacterHitbox* hb = hit.collider ? hit.collider->gameObject().getComponent<CharacterHitbox>() : nullptr;
        PlayerCharacter* victim = hb ? hb->playerCharacter.get() : nullptr;
        if (!victim) continue;
        if (&victim->gameObject() == b->shooterObject.get() && !b->collideWithShooter) continue;
        if (std::any_of(characters.begin(), characters.end(), [&](const auto& r) { return r.get() == hb; })) continue;
        characters.emplace_back(hb);
    }
    for (const auto& ref : characters) {
        b = bullet.get();
        if (!b) return;
        if (CharacterHitbox* hb = ref.get()) hb->collideWithBullet(*b);
    }

    b = bullet.get();
    if (!b) return;
    // Most steps meet nobody: then nothing changed since the first sweep and,
    // when both radii agree, the obstacles' sweep would find the same hits.
    if (!characters.empty() || hitRadiusObstacles != hitRadius) {
        filter.keep = isSolidObstacle;
        vk::Physics::sphereCastAll(p, hitRadiusObstacles, dir, distance, filter, hits);
    }
    std::vector<vk::Ref<ObstacleHitbox>> obstacles;
    for (const vk::RaycastHit& hit : hits) {
        if (!hit.collider || hit.collider->isTrigger()) continue;
        // A reflector sends the bullet back (ReflectHitbox) instead of
        // ending it, though it is an obstacle too.
        if (hit.collider->gameObject().getComponent<ReflectHitbox>()) continue;
        ObstacleHitbox* ob = hit.collider->gameObject().getComponent<ObstacleHitbox>();
        if (!ob || std::any_of(obstacles.begin(), obstacles.end(), [&](const auto& r) { return r.get() == ob; }))
            continue;
        obstacles.emplace_back(ob);
    }
    for (const auto& ref : obstacles)
        if (ObstacleHitbox* ob = ref.get()) collideWithObstacle(*ob, ob->isDestructable);
    lastPos = p;
}

void BulletHitbox::collideWithObstacle(ObstacleHitbox& hitbox, bool hitTarget) {
    Bullet* b = bullet.get();
    if (!b) return;
    LevelManager* level = b->manager.get();
    bool tutorial = level && level->isTutorial;
    bool fliesThrough =
        tutorial && hitbox.isDestructable && GameManager::arcadeLevelMode == GameManager::ArcadeLevelsMode::SNIPER;
    if (!fliesThrough)
        b->explode(true, b->physicsPosition(), false, true, hitTarget || b->bulletType == Bullet::BulletTypes::NUKE,
                   false, nullptr);
    bool sniperBreaksBarrel = !hitbox.isMainObjective && hitbox.isExplodable &&
                              b->weaponType == PlayerCharacter::HumanWeapons::SNIPER;
    if (b->destroyObstacles || sniperBreaksBarrel)
        hitbox.destroyObstacle(true);
    else
        hitbox.damageObstacle(1.0f, false);
}

void BulletHitbox::collideWithShield() {
    if (Bullet* b = bullet.get()) b->explode(true, b->physicsPosition(), false, true, true, false, nullptr);
}

void BulletHitbox::onCollisionEnter(const vk::Collision& collision) {
    if (!ready() || !collision.collider) return;
    vk::Collider& other = *collision.collider;
    if (other.gameObject().getComponent<ReflectHitbox>()) return;
    if (ObstacleHitbox* ob = other.gameObject().getComponent<ObstacleHitbox>()) {
        collideWithObstacle(*ob, ob->isDestructable);
        return;
    }
    if (AlignWithSurface* a = other.gameObject().getComponent<AlignWithSurface>()) {
        vk::Collider* set = a->collider.get();
        if (set && !set->isTrigger())
            if (Bullet* b = bullet.get()) b->explode(true, b->physicsPosition(), false, true, true, false, nullptr);
    }
}

void BulletHitbox::onTriggerEnter(vk::Collider& other) {
    if (!ready() || other.gameObject().getComponent<ReflectHitbox>()) return;
    if (ObstacleHitbox* ob = other.gameObject().getComponent<ObstacleHitbox>()) collideWithObstacle(*ob, true);
}
