// A building, box, rock, tree or barrel on a planet: whether it blocks sight,
// whether and how it breaks. A destructible obstacle has hit points; at 0 it
// hides, loses its colliders, drops its item and shows its explosion; an
// explodable one also hurts what stands near and sets off its neighbours,
// the farther the later. Mission targets count towards the main objective
// and may raise the alarm.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "visuals/ExplosionEffect.h"

namespace vk {
class AudioSource;
class Collider;
class Collision;
class GameObject;
class Renderer;
class Transform;
}  // namespace vk

class ItemSpawner;
class LevelManager;
class TargetCircle;

class ObstacleHitbox : public vk::Component {
public:
    // How far an explosion reaches, and how long the auto-aim leaves a
    // target alone after passing it over.
    static constexpr float kBlastRadius = 2.25f;
    static constexpr float kBlastRadiusHuge = 3.25f;
    static constexpr float kAutoAimPause = 0.2f;

    bool isDestructable = false;
    vk::Ref<vk::AudioSource> hitSound;
    vk::Ref<vk::AudioSource> destroySound;
    std::vector<vk::Ref<vk::Collider>> colliders;
    std::vector<vk::Ref<vk::Renderer>> renderers;  // preset, or gathered by setup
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
    bool destroyPending = false;
    float destroyTimer = 0.0f;
    float destroyTimerTarget = 0.0f;
    bool autoAimTargetCD = false;
    float autoAimCDtimer = 0.0f;

    // The auto-aim pause and a pending chain-reaction destruction run here.
    void update() override;
    // A vehicle that runs soldiers over also flattens what it drives into.
    void onCollisionEnter(const vk::Collision& collision) override;
    // While obstacles are triggers, a breakable one that enters is broken.
    void onTriggerEnter(vk::Collider& other) override;

    void setup();
    // Bullets pass 1 and false, the player's melee 1 and true.
    void damageObstacle(float damage, bool isMelee);
    void destroyObstacle(bool showExplosion = true);
    // Destroys with the explosion shown after `time` seconds; a schedule
    // already running is left as it is.
    void delayedDestroy(float time);
    void beginAutoAimCD();

private:
    void explodeAround(const vk::Vec3& centre);
};
