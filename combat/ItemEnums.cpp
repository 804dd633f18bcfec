/*
 * Turns an arcade power into the text of its enumerator. Item::modelFor appends that text to a
 * template path, so the strings have to match the template names.
 */
#include "combat/ItemEnums.h"

std::string_view enumName(ItemEnums::ArcadePowerType t) {
    using P = ItemEnums::ArcadePowerType;
    switch (t) {
        case P::NONE: return "NONE";
        case P::COMBO_SCORE_INCREASE: return "COMBO_SCORE_INCREASE";
        case P::COMBO_SCORE_3: return "COMBO_SCORE_3";
        case P::FIRE_RATE: return "FIRE_RATE";
        case P::MOVEMENT_SPEED: return "MOVEMENT_SPEED";
        case P::ABILITY_DURATION: return "ABILITY_DURATION";
        case P::INVINCIBILITY: return "INVINCIBILITY";
        case P::BIG_BULLETS: return "BIG_BULLETS";
        case P::GO_THROUGH_BULLETS: return "GO_THROUGH_BULLETS";
        case P::AUTO_AIM: return "AUTO_AIM";
        case P::ENEMY_ABILITY: return "ENEMY_ABILITY";
        case P::HEALTH: return "HEALTH";
        case P::COOLDOWNS: return "COOLDOWNS";
    }
    // Reached only by a value outside the enumeration, such as a bad cast.
    return "";
}
