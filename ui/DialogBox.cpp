#include "ui/DialogBox.h"

#include <cmath>
#include <mutex>
#include <string>

#include "audio/AudioManager.h"
#include "game/GAMERULES.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "level/LevelManager.h"
#include "platform/core/gameobject.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/log.h"
#include "platform/tween/ui_tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"

void DialogBox::awake() {
    vk::Ref<DialogBox> self = this;
    for (const auto& ref : {exitBtn, okBtn}) {
        if (vk::ui::Button* b = ref.get()) {
            b->onClick.add([self] {
                if (DialogBox* box = self.get()) box->exit();
            });
        }
    }
    if (auto* cg = getComponent<vk::ui::CanvasGroup>(); cg && fade) {
        cg->alpha = 0.0f;
        // The pause box opens with the time scale at 0: a scaled fade would
        // never start and leave the box invisible, so it runs on real time.
        vk::tween::alpha(*cg, 1.0f, 0.3f).setIgnoreTimeScale();
    }
    manager = LevelManager::instance;
}

void DialogBox::init(const std::string& headerText, const std::string& text, vk::GameObject* target) {
    targetUI = target;
    if (vk::ui::Text* t = textArea.get()) t->text = text;
    if (vk::ui::Text* t = textHeader.get()) t->text = headerText;
    if (vk::ui::Text* t = textAreaShadow.get()) t->text = text;
}

void DialogBox::exit() {
    if (LevelManager* m = manager.get()) m->pauseGame(false);
    if (vk::GameObject* target = targetUI.get()) {
        target->setActive(true);
        if (auto* cg = target->getComponent<vk::ui::CanvasGroup>()) cg->alpha = 1.0f;
    }
    gameObject().scene().destroy(gameObject());
}

float DialogBox::awardBonus(int numCoins) {
    // In a level the coin upgrade of the level's mode; in the menus (no
    // controller) that of the arcade mode last chosen, none for "all modes".
    int level = 0;
    if (LevelManager* m = manager.get()) {
        level = m->getCharacterUpgrades().coins;
    } else if (const auto& data = GameManager::playerData) {
        switch (GameManager::arcadeLevelMode) {
            case GameManager::ArcadeLevelsMode::RIFLE: level = data->characterUpgrades_RIFLE.coins; break;
            case GameManager::ArcadeLevelsMode::TANK: level = data->characterUpgrades_TANK.coins; break;
            case GameManager::ArcadeLevelsMode::SNIPER: level = data->characterUpgrades_SNIPER.coins; break;
            case GameManager::ArcadeLevelsMode::ALL: break;
        }
    }
    const float e = GAMERULES::getUpgradeEffect(level);
    const float coins = static_cast<float>(numCoins);
    return std::nearbyint(e * std::nearbyint(coins) - coins);
}

void DialogBox::initAward(int numCoins, bool /*playSound*/, vk::GameObject* target) {
    targetUI = target;
    if (AudioManager* audio = AudioManager::instance.get()) audio->playSound(AudioManager::SoundFiles::AWARD, 1.0f, -1);
    if (vk::ui::Text* t = textHeader.get()) t->text = "AWESOME!";
    const int bonus = static_cast<int>(awardBonus(numCoins));
    // The base coins were paid when the award was read; the box pays the
    // bonus on top, once, however often it is filled.
    if (!awardPaid && GameManager::playerData) {
        awardPaid = true;
        std::lock_guard lock(GameManager::recordLock());
        GameManager::playerData->profileData.numCoins += bonus;
        GameManager::Save();
    }
    const std::string text = "YOU GOT " + std::to_string(bonus + numCoins) + " COINS\nFROM THE LEADERBOARD!";
    if (vk::ui::Text* t = textArea.get()) t->text = text;
    if (vk::ui::Text* t = textAreaShadow.get()) t->text = text;
}

DialogBox* DialogBox::openAward(int numCoins, vk::GameObject* target) {
    vk::Ref<vk::GameObject> go = vk::Resources::instantiate("prefabs/UI/AwardBox");
    DialogBox* box = go.get() ? go.get()->getComponent<DialogBox>() : nullptr;
    if (!box) {
        vk::log::error("ERROR: AWARD BOX MISSING: {} coins not announced", numCoins);
        return nullptr;
    }
    box->initAward(numCoins, true, target);
    return box;
}
