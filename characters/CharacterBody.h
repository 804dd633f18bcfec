// Where a character's body is and which way is up for it, read the same way
// by the frame update, the set-up, the damage and the enemy behaviour.
#pragma once

#include "characters/PlayerCharacter.h"
#include "platform/core/math.h"

namespace character_body {

// The ball's position (the body's physics transform), else the character's own.
vk::Vec3 physicsPosition(const PlayerCharacter& c);
// The graphics' up (away from the planet), else world up.
vk::Vec3 graphicsUp(const PlayerCharacter& c);
// The figure's animation speed; only soldiers have a figure.
void setAnimationSpeed(PlayerCharacter& c, float speed);

}  // namespace character_body
