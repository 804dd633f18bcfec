// The character select scene's manager: shows the player's coins, lines the
// characters up with the player's own hopping, wires one button per
// character (choose an owned one, buy one still to own) and the exit.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vk {
class GameObject;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace vk

class CharacterSelectButton;
class CharacterSelectItem;

class CharacterSelect : public vk::Component {
public:
    static constexpr float kDimmedNoteAlpha = 0.5f;

    vk::Ref<vk::ui::Text> coinText;
    vk::Ref<vk::ui::Image> coinImage;
    vk::Ref<vk::ui::Button> exitBtn;
    // One label per character, in id order (label 1 belongs to id 1).
    std::vector<vk::Ref<vk::ui::Text>> musicNotes;
    // The objects with a Character in the scene, found at start.
    std::vector<vk::Ref<vk::GameObject>> characters;

    // Run-time: the item of each character (in the order of `characters`),
    // the buttons found in the scene, and an exit already under way.
    std::vector<vk::Ref<CharacterSelectItem>> items;
    std::vector<vk::Ref<CharacterSelectButton>> buttons;
    bool isExiting = false;

    void start() override;
    // Escape and the pad's back button leave; number keys press the button
    // of that character, so a keyboard alone can choose.
    void update() override;

    // What the button of character `id` does: choose it when owned, buy it
    // when not. False when nothing changed.
    bool pressCharacter(int id);
    // Makes an owned character the player's and saves.
    bool selectCharacter(int id);
    // Buys a character not owned yet when the coins reach its cost: the
    // coins are spent, the id joins the owned list, and the record is saved.
    bool buyCharacter(int id);

    // Items, buttons, music notes and coins from the record as it is now.
    void refresh();
    void exit();
    // "Menu" when the main menu led here, "Game" otherwise.
    static std::string nextScene();

private:
    void showCoins();
    void initItems();
    void initButtons();
    void initMusicNotes();
    CharacterSelectButton* buttonFor(int id) const;
};
