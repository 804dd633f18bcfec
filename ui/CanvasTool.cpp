/*
 * Reaches each canvas through the images beneath this object, so a canvas holding several is met
 * repeatedly, with the same result.
 */
#include "ui/CanvasTool.h"

#include <algorithm>

#include "platform/core/gameobject.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"

void CanvasTool::start() {
    for (vk::ui::Image* image : gameObject().getComponentsInChildren<vk::ui::Image>(true)) {
        const vk::ui::RectTransform* rt = image->rectTransform();
        vk::ui::Canvas* canvas = rt ? rt->canvas() : nullptr;
        if (!canvas || canvas->renderMode != vk::ui::Canvas::RenderMode::WorldSpace) continue;
        // An order of 0 becomes 5000, while 6000 stays 6000.
        canvas->sortingOrder = std::max(canvas->sortingOrder, kRenderQueue);
    }
}
