/*
 * Works out a canvas's scale and size, and the combined effect of canvas groups. fitScreen stores
 * the screen size and asks an enabled CanvasScaler for the factor; size then divides the one by
 * the other, so fitScreen must run again after the screen or scaler changes. groupStateOf stands
 * apart and walks up the parents.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/gameobject.h"
#include "platform/ui/rect_transform.h"

namespace vk::ui {

bool Canvas::isRootCanvas() const {
    for (const GameObject* g = gameObject().parentObject(); g; g = g->parentObject())
        if (g->getComponent<Canvas>()) return false;
    return true;
}

Vec2 Canvas::size() const {
    if (renderMode == RenderMode::WorldSpace) {
        const RectTransform* rt = getComponent<RectTransform>();
        return rt ? rt->sizeDelta : Vec2{100.0f, 100.0f};
    }
    return screenSize_ / scaleFactor_;
}

void Canvas::fitScreen(Vec2 screenPixels) {
    // At least one pixel each way, so the scaler never takes the logarithm of zero.
    screenSize_ = {std::max(screenPixels.x, 1.0f), std::max(screenPixels.y, 1.0f)};
    scaleFactor_ = 1.0f;
    if (renderMode == RenderMode::WorldSpace) return;
    if (const CanvasScaler* scaler = getComponent<CanvasScaler>(); scaler && scaler->enabled())
        scaleFactor_ = scaler->scaleFor(screenSize_);
}

float CanvasScaler::scaleFor(Vec2 screenPixels) const {
    float k = scaleFactor;
    if (uiScaleMode == ScaleMode::ScaleWithScreenSize && referenceResolution.x > 0 && referenceResolution.y > 0 &&
        screenPixels.x > 0 && screenPixels.y > 0) {
        float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
        float logW = std::log2(screenPixels.x / referenceResolution.x);
        float logH = std::log2(screenPixels.y / referenceResolution.y);
        // In log space doubling and halving cancel out: width ratio 2, height ratio 0.5 and match
        // 0.5 give 1, not 1.25.
        k = std::exp2(logW + (logH - logW) * match);
    }
    // size divides by this, so it must be finite and positive.
    return std::isfinite(k) && k > 0.0f ? k : 1.0f;
}

GroupState groupStateOf(const GameObject& object) {
    GroupState s;
    for (const GameObject* g = &object; g; g = g->parentObject()) {
        bool stop = false;
        for (const CanvasGroup* group : g->getComponents<CanvasGroup>()) {
            if (!group->enabled()) continue;
            s.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
            s.interactable = s.interactable && group->interactable;
            s.blocksRaycasts = s.blocksRaycasts && group->blocksRaycasts;
            stop = stop || group->ignoreParentGroups;
        }
        // Checked after the inner loop, so the other groups on this object still count.
        if (stop) break;
    }
    return s;
}

}  // namespace vk::ui
