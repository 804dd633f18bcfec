// The bullet templates: "prefabs/BULLETS/" + every PlayerCharacter::BulletTypes
// name, and "prefabs/BULLETS/BULLET_BIG" (the big-bullets power's shot). Each
// is a small gravity body (a ball that rolls round the planet) with its
// BulletHitbox, a model, hit and miss effects and its two sounds.
#pragma once

#include <string>
#include <vector>

#include "combat/Bullet.h"

// Every path registered here.
std::vector<std::string> bulletPrefabPaths();

// The template's preset values, as the code reads them.
struct BulletPreset {
    const char* name;
    Bullet::BulletTypes bulletType;
    float ballRadius;   // the rolling ball; its spin sets the pace
    float hitRadius;    // the hit trigger, the size the sweep uses
    float speed;        // 0: the weapon's bulletSpeed
    float aoeEffect;    // 0: the weapon's
    float lifeTimeTarget;  // 0: the weapon's bulletLifeTime
    bool explodeOnMiss;
    bool hasLight;
};
const std::vector<BulletPreset>& bulletPresets();

void registerBulletPrefabs();
