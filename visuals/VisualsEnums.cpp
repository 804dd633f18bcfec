/*
 * Maps each explosion type to its enumerator's spelling. The views refer to string literals, so
 * they stay valid for the whole run.
 */
#include "visuals/ExplosionEffect.h"

std::string_view enumName(ExplosionEffect::ExplosionTypes t) {
    using E = ExplosionEffect::ExplosionTypes;
    switch (t) {
        case E::BUILDING: return "BUILDING";
        case E::BOX: return "BOX";
        case E::GRENADE: return "GRENADE";
        case E::GRENADE_BIG: return "GRENADE_BIG";
        case E::MEDIUM: return "MEDIUM";
        case E::BIG: return "BIG";
        case E::HUGE: return "HUGE";
        case E::NUKE: return "NUKE";
        case E::FIREBALL: return "FIREBALL";
        case E::ENEMY_SPAWN: return "ENEMY_SPAWN";
    }
    // Reached only by a value outside the listed enumerators, such as one cast from an integer.
    return "";
}
