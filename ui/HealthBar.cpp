/*
 * Sizes a bar through its local x scale. reset must run before setProgress, because maxWidth is 0
 * until it has read the background.
 */
#include "ui/HealthBar.h"

#include "platform/core/transform.h"

void HealthBar::reset() {
    vk::Transform* bg = healthBarBG.get();
    vk::Transform* progress = healthBarProgress.get();
    if (!bg || !progress) return;
    // A background of x scale 2 gives a full bar of 2.2.
    maxWidth = bg->localScale().x * 1.1f;
    vk::Vec3 s = progress->localScale();
    s.x = maxWidth;
    progress->setLocalScale(s);
}

void HealthBar::setProgress(float value) {
    targetScale = maxWidth * value;
    vk::Transform* progress = healthBarProgress.get();
    if (!progress) return;
    vk::Vec3 s = progress->localScale();
    s.x = targetScale;
    progress->setLocalScale(s);
}

void HealthBar::setScaling(float scaling) {
    // Multiplies the present scale, so repeated calls compound.
    vk::Vec3 s = transform().localScale();
    s.x *= scaling;
    transform().setLocalScale(s);
}
