/*
 * Builds the label from the record at start and again whenever refresh is called; without a record
 * it reads "COINS:0".
 */
#include "ui/CoinText.h"

#include <string>

#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "platform/core/gameobject.h"
#include "platform/ui/text.h"

void CoinText::start() { refresh(); }

void CoinText::refresh() {
    vk::ui::Text* t = getComponent<vk::ui::Text>();
    if (!t) return;
    const int coins = GameManager::playerData ? GameManager::playerData->profileData.numCoins : 0;
    t->text = "COINS:" + std::to_string(coins);
}
