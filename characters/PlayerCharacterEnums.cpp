/*
 * Turns three enums of PlayerCharacter into the text of their enumerators, with the overload
 * picked by the argument's type. None of the switches has a default, so a compiler that warns
 * about unhandled enumerators can point at a forgotten one, and a value outside the listed cases
 * yields an empty view. The views refer to string literals, so they stay valid for the whole run
 * and own nothing.
 */
#include "characters/PlayerCharacter.h"

std::string_view enumName(PlayerCharacter::CharacterTypes t) {
    using T = PlayerCharacter::CharacterTypes;
    switch (t) {
        case T::HUMAN: return "HUMAN";
        case T::VEHICLE: return "VEHICLE";
        case T::AIR: return "AIR";
        case T::TURRET: return "TURRET";
        case T::ALL: return "ALL";
    }
    return "";
}

std::string_view enumName(PlayerCharacter::HumanWeapons w) {
    using W = PlayerCharacter::HumanWeapons;
    switch (w) {
        case W::NO_WEAPON: return "NO_WEAPON";
        case W::MELEE_1: return "MELEE_1";
        case W::PISTOL: return "PISTOL";
        case W::ASSAULT_RIFLE: return "ASSAULT_RIFLE";
        case W::GRENADE: return "GRENADE";
        case W::RPG: return "RPG";
        case W::SNIPER: return "SNIPER";
        case W::MINI_GUN: return "MINI_GUN";
    }
    return "";
}

std::string_view enumName(PlayerCharacter::BulletTypes b) {
    using B = PlayerCharacter::BulletTypes;
    switch (b) {
        case B::BULLET_SMALL: return "BULLET_SMALL";
        case B::BULLET_SHELL_TANK: return "BULLET_SHELL_TANK";
        case B::BULLET_SHELL_TANK2: return "BULLET_SHELL_TANK2";
        case B::BULLET_SHELL_RPG: return "BULLET_SHELL_RPG";
        case B::BULLET_NUKE: return "BULLET_NUKE";
        case B::BULLET_SHELL_FIREBALL: return "BULLET_SHELL_FIREBALL";
    }
    return "";
}
