// The daily award box pays the coin-upgrade bonus, which needs the upgrade
// sets of the upgrades work; until then it shows the award with no bonus.
#include <string>

#include "platform/log.h"
#include "platform/ui/text.h"
#include "ui/DialogBox.h"

void DialogBox::initAward(int numCoins, bool, vk::GameObject* target) {
    vk::log::debug("award box stand-in: {} coins, no upgrade bonus yet", numCoins);
    targetUI = target;
    if (vk::ui::Text* t = textHeader.get()) t->text = "AWESOME!";
    const std::string text = "YOU GOT " + std::to_string(numCoins) + " COINS\nFROM THE LEADERBOARD!";
    if (vk::ui::Text* t = textArea.get()) t->text = text;
    if (vk::ui::Text* t = textAreaShadow.get()) t->text = text;
}
