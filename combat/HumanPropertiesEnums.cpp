/*
 * Gives each skin its name and reads the figure's build from that name. The names therefore carry
 * behaviour: renaming a skin so that it gains or loses "_FE_" changes its voices in
 * HumanProperties and its body parts and shoulders in HumanSkin.
 */
#include "combat/HumanProperties.h"

std::string_view enumName(HumanProperties::HumanSkins skin) {
    using S = HumanProperties::HumanSkins;
    switch (skin) {
        case S::COMMANDO_BROWN: return "COMMANDO_BROWN";
        case S::COMMANDO_WHITE: return "COMMANDO_WHITE";
        case S::SOLDIER_EASTERN: return "SOLDIER_EASTERN";
        case S::SOLDIER_WHITE: return "SOLDIER_WHITE";
        case S::SOLDIER_FE_BLACK: return "SOLDIER_FE_BLACK";
        case S::SOLDIER_FE_WHITE: return "SOLDIER_FE_WHITE";
        case S::SOLDIER_BLACK: return "SOLDIER_BLACK";
        case S::SPECIAL_BROWN: return "SPECIAL_BROWN";
        case S::SPECIAL_WHITE: return "SPECIAL_WHITE";
        case S::SPECIAL_BROWN2: return "SPECIAL_BROWN2";
        case S::SPECIAL_WHITE2: return "SPECIAL_WHITE2";
        case S::MERC_BLACK: return "MERC_BLACK";
        case S::BOMB_BLACK: return "BOMB_BLACK";
        case S::GAS_1: return "GAS_1";
        case S::GAS_2: return "GAS_2";
        case S::GENERAL_BLACK: return "GENERAL_BLACK";
        case S::GENERAL_WHITE: return "GENERAL_WHITE";
        case S::MEDIC_FE_WHITE: return "MEDIC_FE_WHITE";
        case S::MEDIC_FE_BLACK: return "MEDIC_FE_BLACK";
        case S::MEDIC_BLACK: return "MEDIC_BLACK";
    }
    // Reached by a number cast to the enum with no enumerator behind it. setupSkin takes the empty
    // name as a sign to use position 0.
    return "";
}

// An unknown skin has an empty name, which holds no "_FE_", so it counts as male.
bool isFemaleSkin(HumanProperties::HumanSkins skin) {
    return enumName(skin).find("_FE_") != std::string_view::npos;
}
