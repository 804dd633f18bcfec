/*
 * Redraws one button from the state handed to init, hiding the parts first so that nothing of the
 * previous state lingers. The scene's manager calls init on each refresh and reads buttonActive to
 * decide whether a digit key may press the button.
 */
#include "ui/CharacterSelectButton.h"

#include <string>

#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "platform/core/gameobject.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace {

void show(vk::Component* part, bool on) {
    if (part) part->gameObject().setActive(on);
}

}  // namespace

bool CharacterSelectButton::affordable() const {
    return GameManager::playerData && GameManager::playerData->profileData.numCoins >= cost;
}

void CharacterSelectButton::init(int id, bool selected, bool unlocked, int characterCostShown) {
    buttonID = id;
    isSelected = selected;
    isUnlocked = unlocked;
    cost = characterCostShown;

    vk::ui::Button* b = button.get();
    show(b, false);
    show(selectText.get(), false);
    show(coinText.get(), false);
    show(coinImage.get(), false);
    buttonActive = false;

    if (unlocked && selected) return;
    show(b, true);
    buttonActive = true;
    if (unlocked) {
        show(selectText.get(), true);
        if (b) b->interactable = true;
        return;
    }
    // affordable compares the coins with cost, so cost has to be stored before this.
    const bool canBuy = affordable();
    if (vk::ui::Text* t = coinText.get()) {
        t->text = std::to_string(cost);
        t->color = canBuy ? colorAffordable : colorTooDear;
        t->gameObject().setActive(true);
    }
    show(coinImage.get(), true);
    // A price out of reach stays visible but cannot be clicked, as with 80 coins against a cost of
    // 100.
    if (b) b->interactable = canBuy;
}
