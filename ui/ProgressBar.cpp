/*
 * Shows a share of a whole as the width of a panel. init finds the rects that setSize and update
 * work on, so it has to run first; setSize then either jumps to the new width or leaves update to
 * move there at a steady speed.
 */
#include "ui/ProgressBar.h"

#include <algorithm>
#include <cmath>

#include "level/LevelManager.h"
#include "platform/core/gameobject.h"
#include "platform/core/time.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace {

constexpr float kBarHeight = 105.0f;

}  // namespace

void ProgressBar::init() {
    if (vk::GameObject* r = remainingPanel.get()) remainingRect = r->getComponent<vk::ui::RectTransform>();
    if (vk::GameObject* b = bgPanel.get()) bgRect = b->getComponent<vk::ui::RectTransform>();
    manager = LevelManager::instance;
    // The colour is taken only once, so a later init does not pick up a tint applied since.
    if (!isSetup) {
        if (vk::GameObject* r = remainingPanel.get())
            if (auto* img = r->getComponent<vk::ui::Image>()) color = img->color;
        isSetup = true;
    }
    setSize(1.0f, false);
}

void ProgressBar::setSize(float percent, bool _animate) {
    targetWidth = maxWidth * percent;
    animate = _animate;
    if (animate) return;
    if (vk::ui::RectTransform* r = remainingRect.get()) r->sizeDelta = {targetWidth, kBarHeight};
}

void ProgressBar::update() {
    if (!animate) return;
    vk::ui::RectTransform* r = remainingRect.get();
    if (!r) return;
    // With the default maxValue of 1000 this is 0.26 * 130 = 33.8 units a second; a larger
    // maxValue slows the bar.
    const float speed = 260.0f / maxValue * 130.0f;
    const float step = speed * vk::Time::deltaTime();
    const float width = r->sizeDelta.x;
    const float gap = targetWidth - width;
    if (std::abs(gap) <= step) {
        r->sizeDelta = {targetWidth, kBarHeight};
        animate = false;
    } else {
        r->sizeDelta = {width + std::copysign(step, gap), kBarHeight};
    }
}
