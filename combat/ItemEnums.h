// The item enumerations on their own. Item derives from this holder, so the
// values read Item::ItemType::COIN everywhere; the character's header takes
// this one instead of Item.h because an item also names the character's
// weapon enumeration.
#pragma once

#include <string_view>

struct ItemEnums {
    enum class ItemType {
        NONE = 0, WEAPON = 1, SHIELD = 2, AMMO = 3, SPEED = 4, FIRE = 5, INVINCIBLE = 6,
        ARMOR = 7, HEALTH = 8, COIN = 9, RAPID_GRENADES = 10, ARCADE_POWER = 11
    };
    enum class ArcadePowerType {
        NONE = 0, COMBO_SCORE_INCREASE = 1, COMBO_SCORE_3 = 2, FIRE_RATE = 3, MOVEMENT_SPEED = 4,
        ABILITY_DURATION = 5, INVINCIBILITY = 6, BIG_BULLETS = 7, GO_THROUGH_BULLETS = 8,
        AUTO_AIM = 9, ENEMY_ABILITY = 10, HEALTH = 11, COOLDOWNS = 12
    };
};

std::string_view enumName(ItemEnums::ArcadePowerType t);
