// The fixed catalogue of playable levels, one list per mode, and the folder
// parts of level scene and wave paths. Entries are shared: a change made to
// one (the next level index) lasts for the rest of the run.
#pragma once

#include <memory>
#include <string>
#include <vector>

struct LevelData;

class LEVELS {
public:
    using LevelList = std::vector<std::shared_ptr<LevelData>>;

    static const LevelList LEVELS_RIFLE;
    static const LevelList LEVELS_TANK;
    static const LevelList LEVELS_SNIPER;
    static const LevelList LEVELS_CAMPAIGN;

    // The list of the current game mode and arcade level mode.
    static const LevelList& getLevelsData();
    static bool hasLevel(const std::string& levelID);
    // The first entry with that id; an unknown id is logged and gets the
    // list's first entry. Null only when the current list is empty.
    static std::shared_ptr<LevelData> getLevelData(const std::string& levelID);
    // Folder and name prefix of level scenes ("RIFLE/R_").
    static std::string getLevelPath();
    // Resource path of a level's wave collection ("prefabs/Waves/RIFLE/R1").
    static std::string getWaveCollectionPath(const LevelData& level);
};
