// The ring of markers that outlines a settled grenade's blast on the ground.
// Markers that an obstacle hides from the grenade stay hidden, so the ring
// shows where the blast actually reaches.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vk {
class GameObject;
class Transform;
}  // namespace vk

class Grenade;
class LevelManager;

class GrenadeRing : public vk::Component {
public:
    std::vector<vk::Ref<vk::GameObject>> grenadeSpheres;
    std::vector<vk::Ref<vk::Transform>> grenadeSpherePoints;  // same order as grenadeSpheres
    vk::Ref<Grenade> grenadeParent;
    vk::Ref<LevelManager> manager;

    // Shows every marker the grenade can see and hides the others.
    void setup();
    void show(bool visible);
};
