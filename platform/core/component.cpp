/*
 * Records the enabled switch and has the scene act on a change; isActiveAndEnabled() reads live_,
 * not that switch.
 */
#include "platform/core/component.h"

#include "platform/core/scene.h"

namespace vk {

Component::~Component() = default;

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    gameObject_->scene().syncComponent(*this);
}

bool Component::isActiveAndEnabled() const { return live_; }

}  // namespace vk
