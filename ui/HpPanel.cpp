/*
 * Shows hit points as one coloured number or as a row of items. For the row, setupList hides the
 * items and picks heart or armour; initList then reveals those within maxHp. initList hides
 * nothing itself, so a smaller maxHp needs setupList first.
 */
#include "ui/HpPanel.h"

#include <fmt/format.h>

#include "game/GAMERULES.h"
#include "platform/core/gameobject.h"
#include "platform/core/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/HpPanelItem.h"
#include "ui/TweenCustom.h"

void HpPanel::initArcade(float hp) {
    vk::ui::Text* t = hpText.get();
    if (!t) return;
    t->text = fmt::format("{}", hp);  // shortest form: 100, not 100.000000
    t->color = hp <= GAMERULES::getCriticalHP() ? colorCritical : colorDefault;
}

void HpPanel::setupList(bool armorIcon) {
    for (const auto& ref : hpItems) {
        HpPanelItem* item = ref.get();
        if (!item) continue;
        item->gameObject().setActive(false);
        if (vk::ui::Image* armor = item->armorImage.get()) armor->gameObject().setActive(armorIcon);
        if (vk::ui::Image* heart = item->heartImage.get()) heart->gameObject().setActive(!armorIcon);
    }
}

void HpPanel::initList(float hp, float maxHp) {
    for (size_t i = 0; i < hpItems.size(); ++i) {
        HpPanelItem* item = hpItems[i].get();
        if (!item) continue;
        // Item i stands for hit point i + 1: with hp 2.5 and maxHp 4, items 1 and 2 are opaque, 3
        // and 4 dimmed.
        const float k = static_cast<float>(i + 1);
        if (vk::ui::CanvasGroup* g = item->cg.get()) g->alpha = hp >= k ? 1.0f : 0.35f;
        if (k <= maxHp) item->gameObject().setActive(true);
    }
}

void HpPanel::notifyHeart() {
    vk::GameObject* heart = heartObject.get();
    if (!heart) return;
    // Resets the scale so a zoom cut short does not leave the next one starting enlarged.
    heart->transform().setLocalScale(vk::Vec3(1.0f));
    TweenCustom::Zoom(heart->transform(), 0.15f, 1.4f, 0.3f);
}
