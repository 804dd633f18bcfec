// Sits on a body's gravity collider and turns its contacts and trigger
// overlaps into game events: bullets landing, soldiers run over, crate areas
// entered, the rescue helicopter reached, obstacles broken, mines set off.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vk {
class Collider;
class Collision;
}  // namespace vk

class GravityObject;
class Helicopter;
class LevelManager;
class PlayerCharacter;

class GravityHitbox : public vk::Component {
public:
    vk::Ref<GravityObject> gravityObject;
    vk::Ref<LevelManager> manager;
    // The player's vehicle that froze this body.
    vk::Ref<PlayerCharacter> collidedVehicle;
    bool isFrozen = false;

    void start() override;
    void update() override;
    void onCollisionEnter(const vk::Collision& collision) override;
    void onCollisionExit(const vk::Collision& collision) override;
    void onTriggerEnter(vk::Collider& other) override;
    void onTriggerStay(vk::Collider& other) override;
    void onTriggerExit(vk::Collider& other) override;

    void unFreeze();

    // The line shown at the rescue helicopter while the main objective is
    // not done: "Rescue 1 more hostage", "Destroy 3 more targets".
    static std::string rescueReminder(bool targets, float missing);

private:
    void reachRescueHelicopter(Helicopter& helicopter);
};
