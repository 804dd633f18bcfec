// Internal to the UI system: what one layout pass remembers for hit testing.
#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace vk::ui {

struct UiHit {
    ObjectId graphic;
    // Screen pixel p maps to the graphic's local point (p / canvasScale - origin) / scale.
    Vec2 origin{0.0f};
    Vec2 scale{1.0f};
    float canvasScale = 1.0f;
    UiRect local;
};

struct UiBuild {
    // Raycast targets of screen-space canvases, back to front.
    std::vector<UiHit> hits;
};

}  // namespace vk::ui
