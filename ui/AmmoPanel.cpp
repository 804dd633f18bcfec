/*
 * Drives the ammo display through two separate calls: initBullets writes the count, and initWeapon
 * picks the picture from the character's type and weapon. For a human, initWeapon redoes the
 * pictures only when the weapon differs from currentWeapon. Both also ask the level controller,
 * which can blank the count or hide the whole panel.
 */
#include "ui/AmmoPanel.h"

#include <string>

#include "level/LevelManager.h"
#include "platform/core/gameobject.h"
#include "platform/ui/text.h"
#include "ui/HudVisibility.h"

using ui::show;

void AmmoPanel::initBullets(int numBullets) {
    vk::ui::Text* t = ammoText.get();
    if (!t) return;
    LevelManager* m = manager.get();
    // Falls back to the current controller while the panel's own reference is empty.
    if (!m) m = LevelManager::instance.get();
    const bool arcadeLevel = m && m->isArcade;
    // Either condition empties the text: 30 shows as "30" in an ordinary level and as nothing in
    // an arcade one.
    t->text = numBullets == -1 || arcadeLevel ? std::string() : std::to_string(numBullets);
}

void AmmoPanel::initWeapon(PlayerCharacter& character) {
    using W = PlayerCharacter::HumanWeapons;
    if (character.characterType == PlayerCharacter::CharacterTypes::HUMAN) {
        const W weapon = character.humanWeapon;
        if (weapon != currentWeapon) {
            if (weapon == W::NO_WEAPON) {
                gameObject().setActive(false);
            } else {
                for (auto* img : {&pistolImage, &sniperImage, &rifleImage, &rocketImage, &tankImage, &vehicleImage,
                                  &meleeImage, &miniGunImage})
                    show(*img, false);
                bool textShown = true;
                switch (weapon) {
                    case W::MELEE_1:
                        show(meleeImage, true);
                        if (vk::ui::Text* t = ammoText.get()) t->text.clear();
                        textShown = false;
                        break;
                    case W::PISTOL: show(pistolImage, true); break;
                    case W::ASSAULT_RIFLE: show(rifleImage, true); break;
                    case W::RPG: show(rocketImage, true); break;
                    case W::SNIPER: show(sniperImage, true); break;
                    case W::MINI_GUN: show(miniGunImage, true); break;
                    default: break;  // the grenade has no picture, only its count
                }
                if (vk::ui::Text* t = ammoText.get()) t->gameObject().setActive(textShown);
            }
            currentWeapon = weapon;
        }
    } else if (character.characterType == PlayerCharacter::CharacterTypes::VEHICLE) {
        // Forgetting the weapon makes the next call for an armed human count as a change, so the
        // same rifle gets its picture back after a ride.
        currentWeapon = W::NO_WEAPON;
        for (auto* img : {&pistolImage, &sniperImage, &rifleImage, &rocketImage, &tankImage, &vehicleImage,
                          &miniGunImage})
            show(*img, false);
    }
    LevelManager* m = manager.get();
    if (!m) m = LevelManager::instance.get();
    // Comes last so that a tutorial level hides the panel whatever the weapon.
    if (m && m->isTutorial) gameObject().setActive(false);
}
