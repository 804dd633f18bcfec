/*
 * Writes an objective's text, picture and coin reward into the parts of its box, skipping a part
 * whose reference is empty.
 */
#include "ui/QuestBox.h"

#include <string>

#include "platform/core/gameobject.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

void QuestBox::awake() {
    if (vk::ui::Image* img = image.get()) img->gameObject().setActive(true);
}

// Text and shadow get the same string, so they always match.
void QuestBox::initCoins(int numCoins) {
    const std::string s = std::to_string(numCoins);
    if (vk::ui::Text* t = coinRewardText.get()) t->text = s;
    if (vk::ui::Text* t = coinRewardTextShadow.get()) t->text = s;
}

void QuestBox::show(const std::string& text, Sprite sprite) {
    if (vk::ui::Text* t = objectiveText.get()) t->text = text;
    if (vk::ui::Image* img = image.get()) img->sprite = sprite;
}
