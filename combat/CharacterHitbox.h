// The hitbox of a character: bullets, melee and rams reach the character
// through it. For now only what the character's set-up and the gravity
// hitbox reach; it grows with the combat work.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

class Bullet;
class PlayerCharacter;

class CharacterHitbox : public vk::Component {
public:
    vk::Ref<PlayerCharacter> playerCharacter;

    void collideWithCharacter(PlayerCharacter& otherCharacter, float relativeSpeed);
    void collideWithBullet(Bullet& bullet);
};
