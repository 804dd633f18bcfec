/*
 * Spells out arcade and level types for text such as the analytics id ARCADE_TANK; a value that
 * matches no case gives an empty view, so a caller has no null to check for.
 */
#include "level/LevelManager.h"

std::string_view enumName(LevelManager::ArcadeTypes t) {
    switch (t) {
        case LevelManager::ArcadeTypes::TANK: return "TANK";
        case LevelManager::ArcadeTypes::SNIPER: return "SNIPER";
        case LevelManager::ArcadeTypes::RIFLE: return "RIFLE";
    }
    return "";
}

std::string_view enumName(LevelManager::LevelTypes t) {
    switch (t) {
        case LevelManager::LevelTypes::ESCAPE: return "ESCAPE";
        case LevelManager::LevelTypes::WAVES: return "WAVES";
        case LevelManager::LevelTypes::ENEMIES: return "ENEMIES";
        case LevelManager::LevelTypes::TIME: return "TIME";
        case LevelManager::LevelTypes::STEALTH: return "STEALTH";
    }
    return "";
}
