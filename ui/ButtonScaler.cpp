#include "ui/ButtonScaler.h"

#include "platform/ui/rect_transform.h"

void ButtonScaler::start() { apply(); }

void ButtonScaler::apply() {
    const vk::ui::RectTransform* main = mainButton.get();
    vk::ui::RectTransform* secondary = secondaryButton.get();
    if (!main || !secondary) return;
    const vk::Vec2 main_size = main->size();
    const vk::Vec2 wanted{main_size.x * sizeModifierX, main_size.y * sizeModifierY};
    // The part of the size its anchors give stays; the size delta makes up the rest.
    secondary->sizeDelta += wanted - secondary->size();
}
