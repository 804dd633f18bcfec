// The wrapped calls behind blast_calls.h. Each __wrap_ symbol takes the
// object as its first argument, the way the member function receives it.
#include "tests/game/blast_calls.h"

namespace blast_calls {
namespace {
// The Capture that receives the calls, or null while calls go through to the game. There is one
// slot, so a newer Capture takes over from an older one.
Capture* active = nullptr;
}  // namespace

Capture::Capture() { active = this; }
Capture::~Capture() {
    // An older Capture that ends must not switch off a newer one that has taken the slot.
    if (active == this) active = nullptr;
}

}  // namespace blast_calls

using blast_calls::active;

extern "C" {

// The linker's --wrap option binds this name to the game's own definition. The part after the
// prefix is the member's mangled name, so a change to its parameter types changes the symbol, and
// both declarations here must follow.
void __real__ZN15PlayerCharacter19damagePlayerDelayedEf(PlayerCharacter* self, float time);
void __wrap__ZN15PlayerCharacter19damagePlayerDelayedEf(PlayerCharacter* self, float time) {
    if (!active) return __real__ZN15PlayerCharacter19damagePlayerDelayedEf(self, time);
    active->calls.delayedHits.push_back({self, time});
}

void __real__ZN15PlayerCharacter12damagePlayerEfbbbfbbP6Bullet(PlayerCharacter* self, float damage, bool instantKill,
                                                               bool isExplosion, bool showBlood, float bulletLifeTime,
                                                               bool playerAttacker, bool showSplat, Bullet* bullet);
// With C linkage the compiler cannot compare this list with the member's, so the order and types
// must be kept equal by hand.
void __wrap__ZN15PlayerCharacter12damagePlayerEfbbbfbbP6Bullet(PlayerCharacter* self, float damage, bool instantKill,
                                                               bool isExplosion, bool showBlood, float bulletLifeTime,
                                                               bool playerAttacker, bool showSplat, Bullet* bullet) {
    if (!active)
        return __real__ZN15PlayerCharacter12damagePlayerEfbbbfbbP6Bullet(self, damage, instantKill, isExplosion,
                                                                        showBlood, bulletLifeTime, playerAttacker,
                                                                        showSplat, bullet);
    // The braces fill Hit in field order, and two neighbouring bools swapped there would still
    // compile.
    active->calls.hits.push_back(
        {self, damage, instantKill, isExplosion, showBlood, bulletLifeTime, playerAttacker, showSplat, bullet});
}

// The member takes its origin by const reference, which arrives as a pointer at this level.
void __real__ZN12LevelManager18alertNearbyEnemiesERKN3glm3vecILi3EfLNS0_9qualifierE0EEEfbbbb(
    LevelManager* self, const vk::Vec3* origin, float radius, bool ignoreObstacles, bool ignoreAll, bool playAlertSound,
    bool checkForTargets);
void __wrap__ZN12LevelManager18alertNearbyEnemiesERKN3glm3vecILi3EfLNS0_9qualifierE0EEEfbbbb(
    LevelManager* self, const vk::Vec3* origin, float radius, bool ignoreObstacles, bool ignoreAll, bool playAlertSound,
    bool checkForTargets) {
    if (!active)
        return __real__ZN12LevelManager18alertNearbyEnemiesERKN3glm3vecILi3EfLNS0_9qualifierE0EEEfbbbb(
            self, origin, radius, ignoreObstacles, ignoreAll, playAlertSound, checkForTargets);
    // The origin is copied, since the caller's vector may be gone when the test looks.
    active->calls.alerts.push_back({*origin, radius, ignoreObstacles, ignoreAll, playAlertSound, checkForTargets});
}

void __real__ZN14ObstacleHitbox14delayedDestroyEf(ObstacleHitbox* self, float time);
void __wrap__ZN14ObstacleHitbox14delayedDestroyEf(ObstacleHitbox* self, float time) {
    if (!active) return __real__ZN14ObstacleHitbox14delayedDestroyEf(self, time);
    // The obstacle is not destroyed while recording, so this call does not invalidate the pointer.
    active->calls.destroys.push_back({self, time});
}

void __real__ZN6Bullet20setShooterVulnerableEv(Bullet* self);
void __wrap__ZN6Bullet20setShooterVulnerableEv(Bullet* self) {
    if (!active) return __real__ZN6Bullet20setShooterVulnerableEv(self);
    active->calls.shooterVulnerable.push_back(self);
}

}  // extern "C"
