// A building, box, rock, tree or barrel on a planet: whether it blocks sight,
// whether and how it breaks. For now the fields the level set-up and the
// collision rules reach; it grows with the combat work.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "visuals/ExplosionEffect.h"

namespace vk {
class Collider;
class GameObject;
class Renderer;
class Transform;
}  // namespace vk

class ItemSpawner;
class LevelManager;
class TargetCircle;

class ObstacleHitbox : public vk::Component {
public:
    bool isDestructable = false;
    std::vector<vk::Ref<vk::Collider>> colliders;
    std::vector<vk::Ref<vk::Renderer>> renderers;
    vk::Ref<LevelManager> manager;
    bool isDestroyed = false;
    bool isExplodable = false;  // implies isDestructable
    bool isBuilding = false;
    bool blockVision = true;
    float hitpoints = 3.0f;
    bool damagedByMelee = false;
    vk::Ref<vk::Transform> explosionPoint;
    ExplosionEffect::ExplosionTypes explosionType = ExplosionEffect::ExplosionTypes::BUILDING;
    bool isMainObjective = false;
    bool willTriggerAlarm = false;
    bool willTriggerAim = false;
    vk::Ref<vk::GameObject> alarmGameObject;
    float alarmRadius = 4.5f;
    vk::Ref<vk::GameObject> extraText;
    vk::Ref<ItemSpawner> itemSpawner;
    vk::Ref<TargetCircle> targetCircle;

    bool autoAimTargetCD = false;  // the auto-aim leaves it alone for a while

    void setup();
    void damageObstacle(float damage, bool isMelee);
    void beginAutoAimCD();
    void destroyObstacle();
};
