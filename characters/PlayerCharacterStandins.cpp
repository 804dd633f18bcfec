// Stand-ins for the character's damage and death until that work lands: a
// hit takes its damage off the hit points and nothing more happens (no
// death, blood, sounds or score).
#include <algorithm>

#include "characters/PlayerCharacter.h"
#include "combat/Bullet.h"
#include "platform/log.h"

void PlayerCharacter::damagePlayer(float damage, bool instantKill, bool /*isExplosion*/, bool /*showBlood*/,
                                   float /*bulletLifeTime*/, bool playerAttacker, bool /*showSplat*/, Bullet* /*bullet*/) {
    vk::log::debug("damagePlayer stand-in: {} damage{}{}", damage, instantKill ? ", instant kill" : "",
                   playerAttacker ? ", by the player" : "");
    if (!isAlive) return;
    hitpoints = instantKill ? 0.0f : std::max(0.0f, hitpoints - damage);
}
