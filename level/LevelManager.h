// The per-scene level controller. This header holds its enumerations, which the
// rules, the catalogue and the leaderboard client already need; the controller
// itself is built on top of them.
#pragma once

#include <string_view>

class LevelManager {
public:
    enum class LevelTypes { ESCAPE = 0, WAVES = 1, ENEMIES = 2, TIME = 3, STEALTH = 4 };
    enum class MainObjectiveTypes { HOSTAGES = 0, TARGETS = 1, BOSS = 2 };
    enum class ArcadeTypes { TANK = 0, SNIPER = 1, RIFLE = 2 };
    enum class GameTypes { ARCADE = 0, CAMPAIGN = 1 };
    enum class ControlSetups { AIM = 0, TURN = 1 };
    enum class CameraType { DEFAULT = 0, LOOK = 1 };
    enum class CameraZoom { DEFAULT = 0, MEDIUM = 1, LARGE = 2, XL = 3 };
};

// Enumeration value names as the game writes them in paths and messages.
std::string_view enumName(LevelManager::ArcadeTypes t);
std::string_view enumName(LevelManager::LevelTypes t);
