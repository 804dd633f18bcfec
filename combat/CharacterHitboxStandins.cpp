// Stand-in for the hitbox's character-on-character contact until the combat
// work lands.
#include "combat/CharacterHitbox.h"

#include "characters/PlayerCharacter.h"
#include "combat/Bullet.h"
#include "platform/core/gameobject.h"
#include "platform/core/transform.h"
#include "platform/log.h"

void CharacterHitbox::collideWithCharacter(PlayerCharacter& /*otherCharacter*/, float relativeSpeed) {
    vk::log::debug("collideWithCharacter stand-in: impact {}", relativeSpeed);
}

// Until the combat work lands a bullet that reaches a character simply ends
// on it, once it may hit that character at all.
void CharacterHitbox::collideWithBullet(Bullet& bullet) {
    PlayerCharacter* self = playerCharacter.get();
    if (!bullet.isSetup || bullet.hasExploded || bullet.isDisabled) return;
    if (self && bullet.shooterObject.get() == &self->gameObject() && !bullet.collideWithShooter) return;
    vk::log::debug("collideWithBullet stand-in");
    vk::GameObject* graphics = bullet.bulletGraphics.get();
    vk::Vec3 at = graphics ? graphics->transform().position() : bullet.physicsPosition();
    bullet.explode(true, at, false, true, true, false, self);
}
