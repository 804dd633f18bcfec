/*
 * Measures the offset from target to camera once in init, then puts the camera at that offset
 * again in each lateUpdate. It holds still before init, once the level is over, or when the target
 * is gone.
 */
#include "visuals/CameraFollow.h"

#include <algorithm>

#include "level/LevelManager.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"

void CameraFollow::init(vk::GameObject& target) {
    manager = LevelManager::instance ? LevelManager::instance.get()
                                     : gameObject().scene().findObjectOfType<LevelManager>();
    targetTransform = target.transform();
    // The camera must already stand where it is wanted relative to the target, as this distance is
    // kept from here on.
    offset = transform().position() - target.transform().position();
    inited = true;
}

void CameraFollow::lateUpdate() {
    if (!inited) return;
    if (const LevelManager* m = manager.get(); m && m->isGameOver) return;
    const vk::Transform* target = targetTransform.get();
    if (!target) return;
    const vk::Vec3 t = target->position();
    // A target at height -3 counts as 0, so with an offset height of 10 the camera stays at 10.
    transform().setPosition(vk::Vec3(t.x, std::max(t.y, 0.0f), t.z) + offset);
}
