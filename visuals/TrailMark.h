// One wheel or tread of a vehicle: after each frame it lays a mark on the
// level's trail system under itself, continuing the strip it laid before.
// The vehicle's avatar set-up calls setup; a wheel that is not set up (or
// whose vehicle flies, dodges or died) lays nothing.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace vk {
class Rigidbody;
}

class GravityObject;
class LevelManager;
class PlayerCharacter;
class TrailSystem;

class TrailMark : public vk::Component {
public:
    vk::Ref<TrailSystem> trailController;
    vk::Ref<vk::Rigidbody> rb;
    vk::Ref<GravityObject> gravityParent;
    vk::Ref<PlayerCharacter> playerCharacter;
    vk::Ref<LevelManager> manager;
    vk::Vec3 offset{0.0f};
    int lastTrail = -1;
    float lastFixedUpdateTime = 0.0f;
    bool isSetup = false;

    // The character may be none (a test scene's driver): then the wheel
    // keeps the trail system it was given and needs no level to have started.
    void setup(GravityObject* gravityParent, PlayerCharacter* playerCharacter);

    void fixedUpdate() override;
    void lateUpdate() override;

private:
    bool forCharacter_ = false;
};
