// Stand-ins for the bullet's end and its shooter test until the weapons work
// lands: explode only marks the bullet finished, so a hit is not counted twice.
#include "combat/Bullet.h"

#include "level/LevelManager.h"
#include "platform/core/gameobject.h"
#include "platform/log.h"

void Bullet::explode(bool /*animate*/, const vk::Vec3& /*pos*/, bool /*isAreaOfEffect*/, bool /*playSound*/,
                     bool hitTarget, bool /*isExpired*/, PlayerCharacter* /*characterHit*/) {
    if (hasExploded) return;
    vk::log::debug("Bullet: explode stand-in{}", hitTarget ? ", a hit" : "");
    hasExploded = true;
}

bool Bullet::playerFired() const {
    LevelManager* m = manager.get();
    if (!m) m = LevelManager::instance.get();
    PlayerCharacter* player = m ? m->playerCharacterClass.get() : nullptr;
    return player && shooterObject.get() == &player->gameObject();
}
