// The pairwise collision rules and line-of-sight sweeps of a level, on plain
// colliders. The level controller reads its gravity bodies into
// BodyColliders and calls these; keeping them apart from the bodies lets the
// rules be checked with nothing but physics objects.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "platform/core/math.h"

namespace vk {
class Collider;
class GameObject;
class Object;
}  // namespace vk

class ObstacleHitbox;

// What the rules read of one gravity body.
struct BodyColliders {
    vk::Collider* gravityCollider = nullptr;
    std::vector<vk::Collider*> extraColliders;
    bool ignoreObstacles = false;
    bool ignoreObstaclesChildren = false;
    bool ignoreOtherGravityObjects = false;
    // The body carries a character (a soldier, vehicle, helicopter, turret);
    // bullets and power pick-ups carry none.
    bool hasCharacter = false;
    bool isAir = false;
    bool isAlive = false;
    // Identity of the character, compared only.
    const vk::Object* character = nullptr;
};

namespace collisionRules {

// Ignores (or allows again) one pair; a missing collider or a collider paired
// with itself is skipped.
void setIgnored(vk::Collider* a, vk::Collider* b, bool ignore);

// The pairs a newly registered (or disposed) body gets: the level's extra
// colliders when it carries no character, the registered bodies' extra and
// gravity colliders, and the obstacles when it (or its air unit) ignores them.
void registerBody(const BodyColliders& body, const std::vector<BodyColliders>& registered,
                  const std::vector<vk::Collider*>& obstacles, const std::vector<vk::Collider*>& levelExtras,
                  bool isDisposed);

// c against the gravity collider of every registered body.
void ignoreAgainstBodies(vk::Collider& c, const std::vector<BodyColliders>& registered);

// body's gravity collider against every registered body with a living
// character other than body's own.
void ignorePlayers(bool ignore, const BodyColliders& body, const std::vector<BodyColliders>& registered);

// Every obstacle against body's gravity collider and extra colliders.
void ignoreObstacles(bool ignore, const BodyColliders& body, const std::vector<vk::Collider*>& obstacles);

// The trigger obstacles only, ignored against body's gravity and extra colliders.
void ignoreObstacleTriggers(const BodyColliders& body, const std::vector<vk::Collider*>& obstacles);

// The trigger flag of every obstacle that breaks without exploding and is not
// a main objective: a vehicle that runs soldiers over drives through those.
void setObstacleTriggers(const std::vector<vk::Collider*>& obstacles, bool isTrigger);

// True when an obstacle that counts lies strictly nearer to start than target
// along a sphere sweep of radius. hitBox is left out (none: nothing).
bool obstacleBetweenPoints(const vk::Vec3& start, const vk::Vec3& target, float radius, bool ignoreObstacles,
                           bool visionCheck, const ObstacleHitbox* hitBox, bool ignoreDestructables);

// True at the first hit of a thin sweep that is an obstacle, a character
// hitbox of another character than `character`, or an object that
// isOtherBody says is another body's gravity hitbox.
bool gameObjectBetweenPoints(const vk::Vec3& start, const vk::Vec3& target, const vk::Object* character,
                             const std::function<bool(vk::GameObject&)>& isOtherBody);

// The obstacle colliders a sphere sweep meets, one per hit, nearest first.
std::vector<vk::Collider*> obstaclesBetweenPoints(const vk::Vec3& start, const vk::Vec3& target, float radius);

// Index of the position nearest to pos (the first of equally near ones), or
// npos when there is none.
inline constexpr size_t npos = static_cast<size_t>(-1);
size_t closestIndex(const std::vector<vk::Vec3>& positions, const vk::Vec3& pos);

// Where a target stands on a round planet of `radius` round `planetCentre`,
// on the line from the centre. A target at the centre itself goes up along
// `fallbackUp`.
vk::Vec3 surfacePoint(const vk::Vec3& planetCentre, const vk::Vec3& target, float radius, const vk::Vec3& fallbackUp);

// The rotation that turns a target's up axis away from the planet's centre,
// keeping its up vector as the hint for the look rotation.
vk::Quat lookAtPlanetRotation(const vk::Vec3& target, const vk::Vec3& targetUp, const vk::Vec3& planetCentre);

// The vertical half extent of a collider's bounds: a planet's radius.
float halfHeight(const vk::Collider& c);

}  // namespace collisionRules
