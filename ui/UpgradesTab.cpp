/*
 * Gives a tab its two icons and switches between its two looks. start picks the icon pair once
 * from itemType, while init is called by the panel on each selection and only toggles objects.
 * itemType must therefore be set before start runs; changing it later leaves the icons as they
 * were.
 */
#include "ui/UpgradesTab.h"

#include "game/GameManager.h"
#include "platform/core/gameobject.h"
#include "platform/ui/image.h"

void UpgradesTab::start() {
    using Type = UpgradesPanel::UpgradeTypes;
    // These point at the tab's own sprite fields and are set in pairs, so testing active alone is
    // enough below.
    const Sprite* active = nullptr;
    const Sprite* inactive = nullptr;
    switch (itemType) {
        case Type::UPGRADES_FIRE_RATE: active = &fireActive, inactive = &fireDefault; break;
        case Type::UPGRADES_ATK_DAMAGE: active = &damageActive, inactive = &damageDefault; break;
        case Type::UPGRADES_MOVEMENT_SPEED: active = &movementActive, inactive = &movementDefault; break;
        case Type::UPGRADES_HITPOINTS: active = &hitpointsActive, inactive = &hitpointsDefault; break;
        case Type::UPGRADES_POWER_DURATION: active = &powersActive, inactive = &powersDefault; break;
        case Type::UPGRADES_COINS: active = &coinsActive, inactive = &coinsDefault; break;
        case Type::UPGRADES_ABILITY2_EFFECT: active = &ability2Active, inactive = &ability2Default; break;
        case Type::UPGRADES_ABILITY_EFFECT:
            // The ability icon depends on the arcade mode as well; ALL picks no pair.
            switch (GameManager::arcadeLevelMode) {
                case GameManager::ArcadeLevelsMode::RIFLE:
                    active = &abilityActive_RIFLE, inactive = &abilityDefault_RIFLE;
                    break;
                case GameManager::ArcadeLevelsMode::TANK: active = &abilityActive_TANK, inactive = &abilityDefault_TANK; break;
                case GameManager::ArcadeLevelsMode::SNIPER:
                    active = &abilityActive_SNIPER, inactive = &abilityDefault_SNIPER;
                    break;
                case GameManager::ArcadeLevelsMode::ALL: break;
            }
            break;
        case Type::UPGRADES_UNIT:
        case Type::ITEMS: break;
    }
    // Types without a pair keep the sprites their images already have.
    if (!active) return;
    if (vk::ui::Image* img = iconImageActive.get()) img->sprite = *active;
    if (vk::ui::Image* img = iconImageDefault.get()) img->sprite = *inactive;
}

// The two objects always get opposite states, so one call with false restores the default look.
void UpgradesTab::init(bool isActive) {
    if (vk::GameObject* g = activeObject.get()) g->setActive(isActive);
    if (vk::GameObject* g = defaultObject.get()) g->setActive(!isActive);
}
