/*
 * Decides which colliders ignore one another and answers the level's questions about obstacles in
 * the way and the nearest planet. The level's references are first turned into plain pointers and
 * BodyColliders views, leaving out whatever has died, and collisionRules then works on those. A
 * new body is matched against the bodies registered so far and joins their list afterwards, so
 * later ones are matched against it in turn. The views of the registered bodies share one static
 * buffer, so each result holds good until the next call refills it.
 */
#include <algorithm>

#include "characters/PlayerCharacter.h"
#include "level/CollisionRules.h"
#include "level/GameArea.h"
#include "level/LevelManager.h"
#include "planets/GravityHitbox.h"
#include "planets/GravityObject.h"
#include "planets/Magnet.h"
#include "platform/core/gameobject.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace {

// The body's own reference wins, and the component lookup covers a body whose reference is not
// set. The result is null for a body without a character, so callers must test it.
PlayerCharacter* characterOf(const GravityObject& body) {
    if (PlayerCharacter* pc = body.playerCharacter.get()) return pc;
    return body.gameObject().getComponent<PlayerCharacter>();
}

// Must write every field of the view, since registeredViews hands in entries still holding an
// earlier body's data. A new field in BodyColliders needs a line here too, or it would carry over
// from that body. The pointers are plain ones, so a view is for use at once and not for keeping.
void fillView(const GravityObject& body, BodyColliders& v) {
    v.gravityCollider = body.gravityCollider.get();
    v.extraColliders.clear();
    for (const auto& c : body.extraColliders)
        if (vk::Collider* col = c.get()) v.extraColliders.push_back(col);
    v.ignoreObstacles = body.ignoreObstacles;
    v.ignoreObstaclesChildren = body.ignoreObstaclesChildren;
    v.ignoreOtherGravityObjects = body.ignoreOtherGravityObjects;
    v.hasCharacter = false;
    v.isAir = false;
    v.isAlive = false;
    v.character = nullptr;
    if (PlayerCharacter* pc = characterOf(body)) {
        v.hasCharacter = true;
        v.isAir = pc->characterType == PlayerCharacter::CharacterTypes::AIR;
        v.isAlive = pc->isAlive;
        v.character = pc;
    }
}

// A view of its own, outside the shared buffer, so it can be passed to a rule together with
// registeredViews without either overwriting the other.
BodyColliders bodyView(const GravityObject& body) {
    BodyColliders v;
    fillView(body, v);
    return v;
}

// The registered bodies that still exist. Every bullet reads the views of
// all the bodies in play, so they are filled into one buffer whose entries
// keep their lists' capacity from call to call; the rules run
// on the main thread and never call back into the level while they read it.
const std::vector<BodyColliders>& registeredViews(const std::vector<vk::Ref<GravityObject>>& bodies) {
    // Lives on between calls, so a caller must not hold the returned reference across a second
    // call.
    static std::vector<BodyColliders> views;
    size_t n = 0;
    for (const auto& r : bodies) {
        GravityObject* b = r.get();
        if (!b) continue;
        if (n == views.size()) views.emplace_back();
        fillView(*b, views[n++]);
    }
    // Cuts off what a longer list left behind: with five views from the last call and three live
    // bodies now, the last two entries go.
    views.resize(n);
    return views;
}

// Keeps the list's order but not its indices, because dead references are skipped.
std::vector<vk::Collider*> live(const std::vector<vk::Ref<vk::Collider>>& list) {
    std::vector<vk::Collider*> out;
    out.reserve(list.size());
    for (const auto& r : list)
        if (vk::Collider* c = r.get()) out.push_back(c);
    return out;
}

}  // namespace

void LevelManager::ignoreGravityCollider(GravityObject& body, bool /*ignoreOthers*/, bool isDisposed) {
    if (isGameOver) return;
    // Bodies that are gone (every bullet that ever flew) leave the list here,
    // or each new one would walk all of them and the list would only grow.
    std::erase_if(gravityColliders, [](const vk::Ref<GravityObject>& r) { return !r; });
    // Compares by identity, so registering the same body twice does nothing the second time.
    bool registered = std::any_of(gravityColliders.begin(), gravityColliders.end(),
                                  [&](const vk::Ref<GravityObject>& r) { return r.get() == &body; });
    if (registered) return;
    // Runs before the body joins the list, so the registered views hold the other bodies and not
    // this one.
    collisionRules::registerBody(bodyView(body), registeredViews(gravityColliders), live(obstacleColliders),
                                 live(extraColliders), isDisposed);
    // A disposed body goes through the rules once but is not remembered for later ones.
    if (!isDisposed) gravityColliders.emplace_back(body);
}

// Covers the bodies registered at this moment. The collider is not stored here, so a body that
// registers later is not reached by this call.
void LevelManager::ignoreCollider(vk::Collider& c) {
    collisionRules::ignoreAgainstBodies(c, registeredViews(gravityColliders));
}

void LevelManager::ignorePlayers(bool val, GravityObject& body) {
    collisionRules::ignorePlayers(val, bodyView(body), registeredViews(gravityColliders));
}

void LevelManager::ignoreObstacles(bool val, GravityObject& body) {
    collisionRules::ignoreObstacles(val, bodyView(body), live(obstacleColliders));
}

void LevelManager::ignoreObstacleTriggers(GravityObject& body) {
    collisionRules::ignoreObstacleTriggers(bodyView(body), live(obstacleColliders));
}

// The two pairs are independent: the gravity colliders need both bodies to exist, while the
// hitboxes are handled even when a body is missing.
void LevelManager::setPlayerColliders(PlayerCharacter& a, PlayerCharacter& b, bool val) {
    GravityObject* ga = a.gravityObject.get();
    GravityObject* gb = b.gravityObject.get();
    if (ga && gb) collisionRules::setIgnored(ga->gravityCollider.get(), gb->gravityCollider.get(), val);
    collisionRules::setIgnored(a.characterHitbox.get(), b.characterHitbox.get(), val);
}

void LevelManager::setObstacleTriggers(bool isTrigger) {
    collisionRules::setObstacleTriggers(live(obstacleColliders), isTrigger);
}

// With reset set, val is not used and each enemy returns to its own defaultMass, so enemies of
// different weight get their differences back. Enemies without a rigidbody are passed over.
void LevelManager::setEnemyMass(float val, bool reset) {
    GameArea* area = gameArea.get();
    vk::Transform* enemies = area ? area->enemyObjects.get() : nullptr;
    if (!enemies) return;
    for (PlayerCharacter* pc : enemies->gameObject().getComponentsInChildren<PlayerCharacter>(true)) {
        GravityObject* body = pc->gravityObject.get();
        vk::Rigidbody* rb = body ? body->rb.get() : nullptr;
        if (rb) rb->setMass(reset ? body->defaultMass : val);
    }
}

bool LevelManager::obstacleBetweenPoints(const vk::Vec3& start, const vk::Vec3& target, float radius,
                                         bool ignoreObstacles, bool visionCheck, bool /*ignoreCharacters*/,
                                         ObstacleHitbox* hitBox, bool ignoreDestructables) {
    return collisionRules::obstacleBetweenPoints(start, target, radius, ignoreObstacles, visionCheck, hitBox,
                                                 ignoreDestructables);
}

bool LevelManager::gameObjectBetweenPoints(const vk::Vec3& start, const vk::Vec3& target,
                                           PlayerCharacter* character) {
    // The test answers false for an object without a GravityHitbox and for the character's own
    // hitbox. A hitbox whose body is gone has a null owner, which differs from a given character,
    // so it answers true.
    return collisionRules::gameObjectBetweenPoints(start, target, character, [character](vk::GameObject& obj) {
        GravityHitbox* gh = obj.getComponent<GravityHitbox>();
        if (!gh) return false;
        GravityObject* body = gh->gravityObject.get();
        PlayerCharacter* owner = body ? characterOf(*body) : nullptr;
        return owner != character;
    });
}

std::vector<vk::Ref<vk::Collider>> LevelManager::getObstaclesBetweenPoints(const vk::Vec3& start,
                                                                           const vk::Vec3& target, float radius) {
    // Handed out as references rather than plain pointers, so a caller that keeps the list can
    // notice a collider that has since been destroyed.
    std::vector<vk::Ref<vk::Collider>> out;
    for (vk::Collider* c : collisionRules::obstaclesBetweenPoints(start, target, radius)) out.emplace_back(c);
    return out;
}

Magnet* LevelManager::getClosestPlanet(const vk::Vec3& pos) const {
    // The two lists grow together and skip dead magnets together, so an index found in positions
    // names the same planet in planets.
    std::vector<Magnet*> planets;
    std::vector<vk::Vec3> positions;
    for (const auto& m : magnetsOnLevel) {
        if (Magnet* planet = m.get()) {
            planets.push_back(planet);
            positions.push_back(planet->transform().position());
        }
    }
    size_t i = collisionRules::closestIndex(positions, pos);
    return i == collisionRules::npos ? nullptr : planets[i];
}

void LevelManager::alignWithPlanet(vk::GameObject& target) {
    vk::Transform& t = target.transform();
    Magnet* planet = getClosestPlanet(t.position());
    if (!planet) return;
    // Uses the level's default radius, whichever planet turned out to be the nearest.
    t.setPosition(collisionRules::surfacePoint(planet->transform().position(), t.position(), defaultPlanetRadius,
                                               t.up()));
}

// Turns towards the default planet, not the nearest one that alignWithPlanet uses, so on a level
// with several planets the two may refer to different ones.
void LevelManager::lookAtPlanet(vk::GameObject& target) {
    vk::Transform* planet = defaultPlanet.get();
    if (!planet) return;
    vk::Transform& t = target.transform();
    t.setRotation(collisionRules::lookAtPlanetRotation(t.position(), t.up(), planet->position()));
}
