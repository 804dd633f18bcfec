// Watches the calls that blasts and reflectors make into classes other
// engineers own (delayed and direct damage, alerts, obstacle destruction, a
// bullet turned against its shooter). The test program is linked with
// --wrap for each of them (tests/CMakeLists.txt), so every call from the
// game library passes through blast_calls.cpp: while a Capture is alive the
// call is recorded and not made, so the tests see exactly what the blast
// asked for whatever the callee does today; otherwise it goes on to the real
// definition untouched.
#pragma once

#include <vector>

#include "platform/core/math.h"

class Bullet;
class LevelManager;
class ObstacleHitbox;
class PlayerCharacter;

namespace blast_calls {

struct DelayedHit {
    PlayerCharacter* character;
    float time;
};

struct Hit {
    PlayerCharacter* character;
    float damage;
    bool instantKill;
    bool isExplosion;
    bool showBlood;
    float bulletLifeTime;
    bool playerAttacker;
    bool showSplat;
    Bullet* bullet;
};

struct Alert {
    vk::Vec3 origin;
    float radius;
    bool ignoreObstacles;
    bool ignoreAll;
    bool playAlertSound;
    bool checkForTargets;
};

struct Destroy {
    ObstacleHitbox* obstacle;
    float time;
};

struct Calls {
    std::vector<DelayedHit> delayedHits;
    std::vector<Hit> hits;
    std::vector<Alert> alerts;
    std::vector<Destroy> destroys;
    std::vector<Bullet*> shooterVulnerable;

    const DelayedHit* delayedHitOn(const PlayerCharacter* c) const {
        for (const auto& h : delayedHits)
            if (h.character == c) return &h;
        return nullptr;
    }
    const Hit* hitOn(const PlayerCharacter* c) const {
        for (const auto& h : hits)
            if (h.character == c) return &h;
        return nullptr;
    }
};

class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    Calls calls;
};

}  // namespace blast_calls
