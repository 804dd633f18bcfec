// One leaderboard row as the service sends it.
#pragma once

#include <string>

struct HighscoresUser {
    std::string playerGUID;
    std::string playerName;
    float playerResult = 0;
    std::string playerCharacter;  // the avatar id as the service sends it
    int playerPosition = 0;       // 1-based rank
};
