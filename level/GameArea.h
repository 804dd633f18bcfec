// The holder of a level's content: the level controller finds obstacles,
// enemies, items, allies, hostages and scenery under these transforms. No
// behaviour of its own.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vk {
class Transform;
}

class GameArea : public vk::Component {
public:
    vk::Ref<vk::Transform> levelObjects;
    vk::Ref<vk::Transform> enemyObjects;
    vk::Ref<vk::Transform> itemObjects;
    vk::Ref<vk::Transform> alliedObjects;
    vk::Ref<vk::Transform> hostageObjects;
    vk::Ref<vk::Transform> natureObjects;
    // Holders of the campaign tutorial's content.
    vk::Ref<vk::Transform> tutorialObjects1;
    vk::Ref<vk::Transform> tutorialObjects2;
};
