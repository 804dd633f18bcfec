// A placed enemy spawn marker of a campaign wave level. Wave tables address
// it by ID; a unit spawned on it faces the player or the look target.
#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vk {
class Renderer;
class Transform;
}  // namespace vk

class SpawnPoint : public vk::Component {
public:
    float radius = 1.5f;  // not used
    int32_t ID = -1;
    vk::Ref<vk::Transform> lookTargetPosition;
    bool lookAtPlayer = false;
    // Editing aids, hidden in play.
    vk::Ref<vk::Renderer> renderer;
    vk::Ref<vk::Renderer> renderer2;

    void awake() override;
};
