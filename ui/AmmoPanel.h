// The weapon icon and bullet count of the HUD.
#pragma once

#include "characters/PlayerCharacter.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vk {
class GameObject;
namespace ui {
class CanvasGroup;
class Text;
}  // namespace ui
}  // namespace vk

class LevelManager;

class AmmoPanel : public vk::Component {
public:
    vk::Ref<vk::ui::CanvasGroup> cg;
    vk::Ref<vk::GameObject> ammoObject;
    vk::Ref<vk::GameObject> pistolImage;
    vk::Ref<vk::GameObject> rifleImage;
    vk::Ref<vk::GameObject> rocketImage;
    vk::Ref<vk::GameObject> sniperImage;
    vk::Ref<vk::GameObject> tankImage;
    vk::Ref<vk::GameObject> vehicleImage;
    vk::Ref<vk::GameObject> meleeImage;
    vk::Ref<vk::GameObject> miniGunImage;
    // initBullets fills it; initWeapon empties it and hides its object for MELEE_1.
    vk::Ref<vk::ui::Text> ammoText;
    // May be empty: both methods then ask LevelManager::instance.
    vk::Ref<LevelManager> manager;
    // The weapon shown now.
    PlayerCharacter::HumanWeapons currentWeapon = PlayerCharacter::HumanWeapons::NO_WEAPON;

    void initBullets(int numBullets);  // -1: none
    // Can be called repeatedly with an unchanged weapon: a human's pictures are redone only when
    // it differs from currentWeapon, while the tutorial check runs every time.
    void initWeapon(PlayerCharacter& character);
};
