/*
 * Writes the price and sets colour and clickability from one flag, skipping whichever widget is
 * absent; the caller decides what is affordable.
 */
#include "ui/UpgradeBtn.h"

#include <fmt/format.h>

#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

void UpgradeBtn::init(float cost, bool isEnabled) {
    if (vk::ui::Text* t = costText.get()) t->text = fmt::format("{}", cost);
    if (vk::ui::Image* img = bgImage.get()) img->color = isEnabled ? colorEnabled : colorDisabled;
    if (vk::ui::Button* b = button.get()) b->interactable = isEnabled;
}
