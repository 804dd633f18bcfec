// The interface's attention pulse: a widget grows uniformly to a scale over
// one time and shrinks back to its previous X scale over another. Each
// engine keeps the handles of its latest pulses in a ring of ten; the
// eleventh pulse takes the first slot again (the pulse that was there runs
// on, only its handle leaves the ring).
#pragma once

#include <array>
#include <cstddef>

#include "platform/tween/tween.h"

namespace vk {
class Engine;
class Transform;
}  // namespace vk

class TweenCustom {
public:
    static constexpr size_t kRingSize = 10;
    // resetSpeed for a pulse that stays grown.
    static constexpr float kNoReset = -1.0f;

    struct Ring {
        std::array<vk::Tween, kRingSize> handles;
        size_t next = 0;  // the slot the next pulse takes
    };

    // Scales `target` uniformly to targetScale over `duration`; then, unless
    // resetSpeed is negative (kNoReset), back to the X scale it had when
    // called over resetSpeed. One tween does both, so its handle (returned
    // and kept in the ring) pauses or cancels the whole pulse. The tween
    // belongs to the target's object.
    static vk::Tween Zoom(vk::Transform& target, float duration, float targetScale, float resetSpeed);

    static Ring& ring(vk::Engine& engine);
};
