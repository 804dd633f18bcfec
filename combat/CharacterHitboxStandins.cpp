// Stand-in for the hitbox's character-on-character contact until the combat
// work lands.
#include "combat/CharacterHitbox.h"

#include "characters/PlayerCharacter.h"
#include "platform/log.h"

void CharacterHitbox::collideWithCharacter(PlayerCharacter& /*otherCharacter*/, float relativeSpeed) {
    vk::log::debug("collideWithCharacter stand-in: impact {}", relativeSpeed);
}
