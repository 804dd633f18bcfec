// A finger on the screen as the game sees it during one frame.
#pragma once

#include "platform/core/math.h"

namespace vk {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0.0f, 0.0f};       // pixels, origin bottom-left, y up
    Vec2 deltaPosition{0.0f, 0.0f};  // movement during this frame
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace vk
