/*
 * Starts a pulse and overwrites the handle; an earlier pulse runs on.
 */
#include "ui/TweenCustomObject.h"

#include "ui/TweenCustom.h"

void TweenCustomObject::Zoom(vk::Transform& target, float duration, float targetScale, float resetSpeed) {
    currentZoom = TweenCustom::Zoom(target, duration, targetScale, resetSpeed);
}
