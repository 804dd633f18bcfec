// The hitbox of a character: bullets and rams reach the character through
// it. A bullet hit becomes damage, blood, knockback and the victim's alert;
// a collision between the player and another character becomes a chase, a
// dodge hit or a run-over.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vk {
class Collider;
class Collision;
}  // namespace vk

class Bullet;
class PlayerCharacter;

class CharacterHitbox : public vk::Component {
public:
    vk::Ref<PlayerCharacter> playerCharacter;
    // Go-through bullets that already hit this character; it grows for the
    // level's lifetime, so a bullet that passes through hits once.
    std::vector<vk::Ref<Bullet>> bulletIgnoreList;

    // A bullet's hit detector touching the hitbox counts as a hit.
    void onTriggerEnter(vk::Collider& other) override;
    void onCollisionEnter(const vk::Collision& collision) override;

    void collideWithBullet(Bullet& bullet);
    // impact: the magnitude of the relative velocity of the two bodies.
    void collideWithCharacter(PlayerCharacter& otherCharacter, float impact);

private:
    void bulletContact(vk::Collider& other);
    void dodgeDamage(PlayerCharacter& self, PlayerCharacter& other, bool showBlood);
};
