/*
 * Turns clicks and digit keys into changes of the saved player record and redraws the scene from
 * it. start collects the characters, items and buttons, wires the clicks and calls refresh; after
 * that both kinds of input end in pressCharacter, which branches to selectCharacter or
 * buyCharacter. Those two check and change the record under GameManager::recordLock(), save it,
 * release the lock and call refresh. Leaving goes through exit, which puts up the loading screen
 * and loads the next scene.
 */
#include "ui/CharacterSelect.h"

#include <algorithm>
#include <mutex>
#include <string>

#include "audio/AudioManager.h"
#include "characters/Character.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "platform/core/gameobject.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "ui/CharacterSelectButton.h"
#include "ui/CharacterSelectItem.h"
#include "ui/LoadingScreen.h"

namespace {

void tap() {
    if (AudioManager* audio = AudioManager::instance.get()) audio->playSound(AudioManager::SoundFiles::TAP, 1.0f, -1);
}

// Takes no lock itself: the callers here hold GameManager::recordLock() while the list is
// searched, since a purchase may grow it.
bool owns(const PlayerData& data, int id) {
    return std::find(data.unlockedVehicles.begin(), data.unlockedVehicles.end(), id) != data.unlockedVehicles.end();
}

int playerCharacterID() {
    return GameManager::playerData ? GameManager::playerData->profileData.playerCharacterID : 0;
}

// Gives 0 when the object is gone or has no Character.
int characterIdOf(const vk::Ref<vk::GameObject>& ref) {
    vk::GameObject* go = ref.get();
    Character* c = go ? go->getComponent<Character>() : nullptr;
    return c ? c->characterID : 0;
}

}  // namespace

void CharacterSelect::start() {
    GameManager::init();

    // The click handlers hold references instead of a bare this, and check them on each click, so
    // a click that comes after the object is gone does nothing.
    vk::Ref<CharacterSelect> self = this;
    if (vk::ui::Button* b = exitBtn.get()) {
        b->onClick.add([self] {
            if (CharacterSelect* s = self.get()) s->exit();
        });
    }

    // Both lists are filled in the same pass and must stay in step: initItems takes items[i] to
    // belong to characters[i].
    characters.clear();
    items.clear();
    for (Character* c : gameObject().scene().findObjectsOfType<Character>()) {
        vk::GameObject& go = c->gameObject();
        characters.emplace_back(&go);
        CharacterSelectItem* item = go.getComponent<CharacterSelectItem>();
        if (!item) item = go.addComponent<CharacterSelectItem>();
        items.emplace_back(item);
    }

    buttons.clear();
    for (CharacterSelectButton* button : gameObject().scene().findObjectsOfType<CharacterSelectButton>(true)) {
        buttons.emplace_back(button);
        if (vk::ui::Button* b = button->button.get()) {
            vk::Ref<CharacterSelectButton> owner = button;
            b->onClick.add([self, owner] {
                CharacterSelect* s = self.get();
                CharacterSelectButton* o = owner.get();
                if (s && o) s->pressCharacter(o->buttonID);
            });
        }
    }

    // Has to follow the searches above, because refresh walks the lists they fill.
    refresh();
}

void CharacterSelect::update() {
    if (vk::Input::getKeyDown(vk::KeyCode::Escape) || vk::Input::getKeyDown("joystick button 1")) {
        exit();
        return;
    }
    constexpr vk::KeyCode kDigits[] = {vk::KeyCode::Alpha1, vk::KeyCode::Alpha2, vk::KeyCode::Alpha3,
                                       vk::KeyCode::Alpha4, vk::KeyCode::Alpha5, vk::KeyCode::Alpha6,
                                       vk::KeyCode::Alpha7, vk::KeyCode::Alpha8, vk::KeyCode::Alpha9};
    // Key 1 stands for id 1, hence i + 1. The first digit found ends the search, so of 2 and 5
    // pressed in the same frame only 2 counts.
    for (int i = 0; i < 9; ++i) {
        if (!vk::Input::getKeyDown(kDigits[i])) continue;
        // Only what a button offers: a key does not reach a character that
        // has no button in the scene.
        if (CharacterSelectButton* b = buttonFor(i + 1); b && b->buttonActive) pressCharacter(i + 1);
        return;
    }
}

CharacterSelectButton* CharacterSelect::buttonFor(int id) const {
    for (const vk::Ref<CharacterSelectButton>& ref : buttons)
        if (CharacterSelectButton* b = ref.get(); b && b->buttonID == id) return b;
    return nullptr;
}

bool CharacterSelect::pressCharacter(int id) {
    tap();
    if (!GameManager::playerData) return false;
    bool owned = false;
    {
        // The lock covers just this lookup and is released before the calls below, which take it
        // themselves. The answer may be out of date by then, so both check ownership again.
        std::lock_guard lock(GameManager::recordLock());
        owned = owns(*GameManager::playerData, id);
    }
    return owned ? selectCharacter(id) : buyCharacter(id);
}

bool CharacterSelect::selectCharacter(int id) {
    if (!GameManager::playerData) return false;
    // Only a character standing here: the level dresses the player in the
    // figure of the chosen id, and an id without one would leave him bare.
    const bool here = std::any_of(characters.begin(), characters.end(),
                                  [id](const vk::Ref<vk::GameObject>& c) { return characterIdOf(c) == id; });
    if (!here) return false;
    {
        std::lock_guard lock(GameManager::recordLock());
        PlayerData& data = *GameManager::playerData;
        // Choosing the character already in use returns here, without a save or a redraw.
        if (!owns(data, id) || data.profileData.playerCharacterID == id) return false;
        data.profileData.playerCharacterID = id;
        GameManager::Save();
    }
    vk::log::info("CharacterSelect: character {} chosen", id);
    // Called after the lock's block has ended, since initButtons takes the same lock again.
    refresh();
    return true;
}

bool CharacterSelect::buyCharacter(int id) {
    if (!GameManager::playerData) return false;
    CharacterSelectButton* button = buttonFor(id);
    // The price is held by the button, so an id without one cannot be bought.
    if (!button) return false;
    const int cost = button->characterCost;
    {
        // The leaderboard worker pays awards into the same coins under this lock.
        std::lock_guard lock(GameManager::recordLock());
        PlayerData& data = *GameManager::playerData;
        // Check and payment share one lock, so the coins cannot change between them. With 120
        // coins and a cost of 100, 20 remain; a cost of exactly 120 is allowed too. A negative
        // cost is refused because subtracting it would add coins.
        if (owns(data, id) || cost < 0 || data.profileData.numCoins < cost) return false;
        data.profileData.numCoins -= cost;
        data.unlockedVehicles.push_back(id);
        GameManager::Save();
    }
    vk::log::info("CharacterSelect: character {} bought for {} coins", id, cost);
    // The purchase does not choose the character: its button now offers selection, which takes a
    // second press.
    refresh();
    return true;
}

// Call it without holding recordLock, which initButtons takes for each button.
void CharacterSelect::refresh() {
    showCoins();
    initItems();
    initButtons();
    initMusicNotes();
}

void CharacterSelect::showCoins() {
    const int coins = GameManager::playerData ? GameManager::playerData->profileData.numCoins : 0;
    if (vk::ui::Text* t = coinText.get()) t->text = std::to_string(coins);
}

void CharacterSelect::initItems() {
    const int chosen = playerCharacterID();
    for (size_t i = 0; i < items.size() && i < characters.size(); ++i) {
        CharacterSelectItem* item = items[i].get();
        if (!item) continue;
        const bool isChosen = characterIdOf(characters[i]) == chosen;
        // Left alone when it stays chosen, so a hop under way is not cut short.
        if (isChosen != item->selected) item->setSelected(isChosen);
    }
}

void CharacterSelect::initButtons() {
    const int chosen = playerCharacterID();
    for (const vk::Ref<CharacterSelectButton>& ref : buttons) {
        CharacterSelectButton* b = ref.get();
        if (!b) continue;
        bool unlocked = false;
        if (GameManager::playerData) {
            std::lock_guard lock(GameManager::recordLock());
            unlocked = owns(*GameManager::playerData, b->buttonID);
        }
        // The id and price are the button's own values handed back; the two flags carry the news.
        b->init(b->buttonID, b->buttonID == chosen, unlocked, b->characterCost);
    }
}

void CharacterSelect::initMusicNotes() {
    if (musicNotes.empty()) return;
    vk::ui::Text* first = musicNotes.front().get();
    if (!first) return;
    // The lit label takes the first label's colour at full alpha. Dimming changes alpha alone, so
    // the first label still gives the right colour on later refreshes.
    vk::ui::Color lit = first->color;
    lit.a = 1.0f;
    // Label n belongs to id n; an id without a label (a record from a later
    // version, a hand-edited one) lights none instead of reading past the row.
    const int chosen = playerCharacterID();
    for (size_t i = 0; i < musicNotes.size(); ++i) {
        vk::ui::Text* note = musicNotes[i].get();
        if (!note) continue;
        // With id 2 chosen, musicNotes[1] is lit and the others drop to kDimmedNoteAlpha.
        if (static_cast<int>(i) + 1 == chosen) {
            note->color = lit;
        } else {
            note->color.a = kDimmedNoteAlpha;
        }
    }
}

std::string CharacterSelect::nextScene() {
    return GameManager::GAME_STATE == GameManager::GameStates::MENU ? "Menu" : "Game";
}

void CharacterSelect::exit() {
    if (isExiting) return;
    // Set before anything else happens, so a second click or key press cannot start another load.
    isExiting = true;
    tap();
    vk::Ref<vk::GameObject> made = vk::Resources::instantiate("prefabs/UI/LoadingScreen");
    vk::GameObject* go = made.get();
    if (LoadingScreen* screen = go ? go->getComponentInChildren<LoadingScreen>(true) : nullptr)
        screen->init(LoadingScreen::LoadingTypes::DEFAULT, true);
    // Runs even when the loading screen could not be made, so a missing prefab does not trap the
    // player here.
    vk::SceneManager::load(nextScene());
}
