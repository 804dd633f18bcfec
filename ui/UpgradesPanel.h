// The upgrades panel: slides in over the arcade defeat screen and shows one
// upgrade of the current arcade mode at a time, its effect now and a buy
// button with the price of the next level. Coins bought here become levels
// in the mode's upgrade set of the saved record.
#pragma once

#include <string>

#include "level/LevelManager.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace vk {
class GameObject;
namespace ui {
class Text;
}  // namespace ui
}  // namespace vk

struct CharacterUpgrades;
class CoinText;
class UpgradeBtn;
class UpgradesTab;

class UpgradesPanel : public vk::Component {
public:
    enum class UpgradeTypes {
        UPGRADES_FIRE_RATE = 0,
        UPGRADES_ATK_DAMAGE = 1,
        UPGRADES_MOVEMENT_SPEED = 2,
        UPGRADES_ABILITY_EFFECT = 3,
        UPGRADES_HITPOINTS = 4,
        UPGRADES_POWER_DURATION = 5,
        UPGRADES_COINS = 6,
        UPGRADES_UNIT = 7,
        UPGRADES_ABILITY2_EFFECT = 8,
        ITEMS = 9
    };

    // What one upgrade reads like at a level, for the arcade type the level
    // plays (the ability's name and unit depend on it).
    struct Shown {
        std::string header;
        std::string value;
    };
    static Shown describe(UpgradeTypes type, int level, LevelManager::ArcadeTypes arcadeType);
    // The record field an upgrade raises; none for the unit and the items.
    static int32_t* upgradeField(CharacterUpgrades& set, UpgradeTypes type);

    vk::Ref<vk::ui::Text> headerText;
    vk::Ref<vk::ui::Text> headerTextShadow;
    vk::Ref<vk::ui::Text> valueText;
    vk::Ref<vk::ui::Text> valueTextShadow;
    vk::Ref<CoinText> coinText;
    vk::Ref<UpgradeBtn> upgradeBtn;
    vk::Ref<UpgradesTab> tabUpgFireRate;
    vk::Ref<UpgradesTab> tabUpgAtkDamage;
    vk::Ref<UpgradesTab> tabUpgMovementSpeed;
    vk::Ref<UpgradesTab> tabUpgHitpoints;
    vk::Ref<UpgradesTab> tabUpgAbilityEffect;
    vk::Ref<UpgradesTab> tabUpgAbility2Effect;
    vk::Ref<UpgradesTab> tabUpgPowerDuration;
    vk::Ref<UpgradesTab> tabUpgCoins;
    vk::Ref<UpgradesTab> tabItems;
    vk::Ref<vk::GameObject> defaultUpgradesPanel;
    vk::Ref<vk::GameObject> extraItemsPanel;
    vk::Ref<vk::GameObject> overlay;

    UpgradeTypes itemType = UpgradeTypes::UPGRADES_FIRE_RATE;
    int itemCost = 0;
    vk::Vec2 startPosition{0.0f, 0.0f};
    vk::Vec2 hiddenPosition{0.0f, 0.0f};
    bool isShowing = false;
    bool isHiding = false;
    float animationTimer = 0.0f;
    bool isSetup = false;
    vk::Ref<LevelManager> manager;

    void update() override;

    void setup();
    void show();
    void hide();
    void init(UpgradeTypes upgradeType);
    void buyUpgrade();

    void showUpgradeAtkSpeed() { init(UpgradeTypes::UPGRADES_FIRE_RATE); }
    void showUpgradeAtkDamage() { init(UpgradeTypes::UPGRADES_ATK_DAMAGE); }
    void showUpgradeMovement() { init(UpgradeTypes::UPGRADES_MOVEMENT_SPEED); }
    void showUpgradeAbility() { init(UpgradeTypes::UPGRADES_ABILITY_EFFECT); }
    void showUpgradeAbility2() { init(UpgradeTypes::UPGRADES_ABILITY2_EFFECT); }
    void showUpgradeHitpoints() { init(UpgradeTypes::UPGRADES_HITPOINTS); }
    void showUpgradePowers() { init(UpgradeTypes::UPGRADES_POWER_DURATION); }
    void showUpgradeCoins() { init(UpgradeTypes::UPGRADES_COINS); }
    void showItems() { init(UpgradeTypes::ITEMS); }

private:
    UpgradesTab* tabOf(UpgradeTypes type) const;
    CharacterUpgrades& upgrades() const;
};
