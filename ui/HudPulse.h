// The HUD's attention pulse: a widget grows uniformly to a scale over one
// time and shrinks back to the scale it had over another.
#pragma once

namespace vk {
class Transform;
}

namespace ui {

void pulse(vk::Transform& target, float scale, float growSeconds, float returnSeconds);

}  // namespace ui
