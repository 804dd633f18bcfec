// Leaderboard rows of one arcade mode for the four periods.
#pragma once

#include <vector>

#include "online/HighscoresUser.h"

struct ScoresData {
    std::vector<HighscoresUser> resultsAll;
    std::vector<HighscoresUser> resultsMonth;
    std::vector<HighscoresUser> resultsWeek;
    std::vector<HighscoresUser> resultsDay;
};
