// Stand-in for the hitbox's character-on-character contact until the combat
// work lands.
// Weak, so that the real definitions take their place as soon as they are
// linked in, without a second definition to remove first.
#define STANDIN __attribute__((weak))

#include "combat/CharacterHitbox.h"

#include "characters/PlayerCharacter.h"
#include "platform/log.h"

void CharacterHitbox::collideWithCharacter(PlayerCharacter& /*otherCharacter*/, float relativeSpeed) {
    vk::log::debug("collideWithCharacter stand-in: impact {}", relativeSpeed);
}

STANDIN void CharacterHitbox::collideWithBullet(Bullet&) { vk::log::debug("collideWithBullet stand-in"); }
