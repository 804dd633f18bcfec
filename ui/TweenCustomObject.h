// The pulse of TweenCustom, for an object that wants to hold on to its
// latest one (to pause or cancel it, or see whether it still runs).
#pragma once

#include "platform/core/component.h"
#include "platform/tween/tween.h"

namespace vk {
class Transform;
}

class TweenCustomObject : public vk::Component {
public:
    vk::Tween currentZoom;

    void Zoom(vk::Transform& target, float duration, float targetScale, float resetSpeed);
};
