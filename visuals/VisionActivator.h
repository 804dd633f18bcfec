// Marks graphics that belong to the vision mode. The level controller tells
// it when the mode switches; the marker itself changes nothing (the
// controller re-layers what it needs).
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vk {
class GameObject;
}

class VisionActivator : public vk::Component {
public:
    vk::Ref<vk::GameObject> targetGraphics;

    void initGraphicsLayer(int layerID, bool setColor);
};
