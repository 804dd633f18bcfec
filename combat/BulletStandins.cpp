// Stand-ins for the bullet's end until the weapons work: an explosion only
// marks the bullet finished.
#include "combat/Bullet.h"
#include "level/LevelManager.h"
#include "platform/core/gameobject.h"
#include "platform/log.h"

void Bullet::explode(bool, const vk::Vec3&, bool, bool, bool, bool, PlayerCharacter*) {
    vk::log::debug("bullet: explode is not built yet");
    hasExploded = true;
}

bool Bullet::playerFired() const {
    LevelManager* m = LevelManager::instance.get();
    PlayerCharacter* player = m ? m->playerCharacterClass.get() : nullptr;
    vk::GameObject* shooter = shooterObject.get();
    return player && shooter && shooter == &player->gameObject();
}
