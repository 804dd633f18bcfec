// The numbers of a hit that follow from the rules alone: what an enemy
// bullet takes off the player under arcade rules, where the hit points land
// (and whether the hit was more than was left), the size of the blood and how
// far a dropped coin lands. PlayerCharacter's damage code reads them from
// here.
#pragma once

#include "characters/PlayerCharacter.h"
#include "combat/Bullet.h"
#include "level/LevelManager.h"

namespace damage_rules {

// The player hit by an enemy's bullet of damage `bulletDamage`, under arcade
// rules. The sniper arcade ignores the bullet's own damage; the tank arcade
// has no case for sniper rifles.
float arcadePlayerBulletDamage(LevelManager::ArcadeTypes arcadeType, PlayerCharacter::HumanWeapons weapon,
                               Bullet::BulletTypes bulletType, float bulletDamage);

struct HitpointsAfter {
    float hitpoints = 0.0f;
    bool overkill = false;  // the hit was more than was left
};
// The player with less than one hit point left and hit by more reaches
// exactly 0 without overkill, so a wrecked campaign vehicle is not blown up.
HitpointsAfter hitpointsAfter(float hitpoints, float damage, bool isPlayer);

// Blood effect size (before the character's scaling) for a hit of `damage`.
float bloodSize(float damage);

// How far from the body coin number `b` (from 1) of a drop lands: 0.35 more
// every eight coins.
float coinDistance(int b);

}  // namespace damage_rules
