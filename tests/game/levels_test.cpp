/*
 * Checks the level catalogue: the fixed entries of each list, what the LevelData constructors fill
 * in, and the lookups built on them. The static modes in GameManager pick the current list, and
 * the scene path, hasLevel and getLevelData all follow that choice. The wave path instead depends
 * on the level passed in. Entries are shared objects that outlive a test, so a test that changes
 * one has to put it back, and the fixture does the same for the modes.
 */
#include "game/LEVELS.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameManager.h"
#include "game/LevelData.h"
#include "support/test_support.h"

using GM = GameManager;
using A = LevelManager::ArcadeTypes;
using M = AudioManager::MusicTracks;
using V = WaveManager::vehicleTypes;
using Mode = GM::ArcadeLevelsMode;

namespace {

// Saves and restores the modes the catalogue reads.
class LevelsTest : public ::testing::Test {
protected:
    // The modes are static and would otherwise carry over into whichever test runs next.
    void TearDown() override {
        GM::gameMode = savedGameMode;
        GM::arcadeLevelMode = savedLevelMode;
        GM::isAutoAim = savedAutoAim;
    }
    // Both modes are needed, since the arcade level mode has a say in the list only while the game
    // mode is ARCADE_LEVELS.
    static void arcadeLevels(Mode mode) {
        GM::gameMode = GM::GameModes::ARCADE_LEVELS;
        GM::arcadeLevelMode = mode;
    }

    // These initialisers run when the fixture is built, which gtest does anew for each test before
    // its body, so they hold the values from before any change.
    GM::GameModes savedGameMode = GM::gameMode;
    Mode savedLevelMode = GM::arcadeLevelMode;
    bool savedAutoAim = GM::isAutoAim;
};

// The columns are the values that differ between entries; what the entries have in common is
// checked in expectList itself.
struct Row {
    const char* id;
    const char* scene;
    float timerTarget;
    A arcade;
    M music;
    V vehicle;
};

// A fatal check in here ends this helper but not the test that called it, so the lists after a
// broken one are still compared.
void expectList(const LEVELS::LevelList& list, const std::vector<Row>& rows) {
    // The sizes must agree before the loop, which indexes the list by the rows' count.
    ASSERT_EQ(list.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(r.id);
        // An empty pointer stops the helper here, before it is dereferenced below.
        ASSERT_TRUE(list[i]);
        const LevelData& d = *list[i];
        EXPECT_EQ(d.levelID, r.id);
        EXPECT_EQ(d.sceneID, r.scene);
        EXPECT_EQ(d.objective_timerTarget, r.timerTarget);
        EXPECT_EQ(d.arcadeType, r.arcade);
        EXPECT_EQ(d.musicID, r.music);
        EXPECT_EQ(d.vehicleType, r.vehicle);
        EXPECT_TRUE(d.hasNextLevel);
        EXPECT_EQ(d.levelType, LevelManager::LevelTypes::WAVES);
        // The wave ID repeats the level ID, and it becomes the last part of the wave collection
        // path.
        EXPECT_EQ(d.waveID, r.id);
        EXPECT_EQ(d.timeLimit, -1.0f);
        EXPECT_EQ(d.levelMessage, "");
    }
}

}  // namespace

// The position in a list matters as well as the content: entry 0 is the fallback for unknown IDs,
// and the scene number is the index plus one.
TEST_F(LevelsTest, CatalogueRows) {
    expectList(LEVELS::LEVELS_RIFLE, {
                                         {"R1", "R_1", 105, A::RIFLE, M::STEALTH, V::UNSET},
                                         {"R2", "R_2", 140, A::RIFLE, M::STEALTH_2, V::UNSET},
                                         {"R3", "R_3", 180, A::RIFLE, M::TRACK1, V::UNSET},
                                     });
    expectList(LEVELS::LEVELS_TANK, {
                                        {"T1", "T_1", 120, A::TANK, M::STEALTH, V::TANK},
                                        {"T2", "T_2", 180, A::TANK, M::STEALTH_2, V::APC},
                                        {"T3", "T_3", 220, A::TANK, M::TRACK1, V::TANK},
                                    });
    expectList(LEVELS::LEVELS_SNIPER, {
                                          {"S1", "S_1", 120, A::SNIPER, M::STEALTH, V::UNSET},
                                          {"S2", "S_2", 120, A::SNIPER, M::STEALTH_2, V::UNSET},
                                      });
    EXPECT_TRUE(LEVELS::LEVELS_CAMPAIGN.empty());
}

// The first constructor takes a scene and makes a WAVES level whose wave ID is its level ID. The
// second takes a message, a level type and a time limit, and leaves scene and wave ID empty. The
// next-level index and area stay at -1 with both.
TEST_F(LevelsTest, ConstructorsSetTheirFieldsAndKeepTheDefaults) {
    LevelData catalogue("R9", "R_9", 77.0f, A::SNIPER, M::ARCADE_2, V::JEEP, false);
    EXPECT_EQ(catalogue.levelID, "R9");
    EXPECT_EQ(catalogue.sceneID, "R_9");
    EXPECT_EQ(catalogue.waveID, "R9");
    EXPECT_EQ(catalogue.levelType, LevelManager::LevelTypes::WAVES);
    EXPECT_EQ(catalogue.objective_timerTarget, 77.0f);
    EXPECT_EQ(catalogue.arcadeType, A::SNIPER);
    EXPECT_EQ(catalogue.musicID, M::ARCADE_2);
    EXPECT_EQ(catalogue.vehicleType, V::JEEP);
    EXPECT_FALSE(catalogue.hasNextLevel);
    EXPECT_EQ(catalogue.nextLevelIndex, -1);
    EXPECT_EQ(catalogue.nextLevelArea, -1);
    EXPECT_EQ(catalogue.timeLimit, -1.0f);
    EXPECT_EQ(catalogue.levelMessage, "");

    LevelData alone("M4", 999.0f, "Reach the tower", M::STEALTH, true, LevelManager::LevelTypes::TIME, 90.0f);
    EXPECT_EQ(alone.levelID, "M4");
    EXPECT_EQ(alone.objective_timerTarget, 999.0f);
    EXPECT_EQ(alone.levelMessage, "Reach the tower");
    EXPECT_EQ(alone.musicID, M::STEALTH);
    EXPECT_TRUE(alone.hasNextLevel);
    EXPECT_EQ(alone.levelType, LevelManager::LevelTypes::TIME);
    EXPECT_EQ(alone.timeLimit, 90.0f);
    EXPECT_EQ(alone.sceneID, "");
    EXPECT_EQ(alone.waveID, "");
    // Without an arcade type of its own the level counts as TANK, and this shows up again in its
    // wave collection path.
    EXPECT_EQ(alone.arcadeType, A::TANK);
    EXPECT_EQ(alone.vehicleType, V::UNSET);
    EXPECT_EQ(alone.nextLevelIndex, -1);
    EXPECT_EQ(alone.nextLevelArea, -1);
}

// ALL has no list of its own and ends up with the sniper list. Outside ARCADE_LEVELS the arcade
// level mode is ignored, so even ARCADE with SNIPER gives the campaign list and path.
TEST_F(LevelsTest, CurrentListAndScenePathFollowTheModes) {
    struct Case {
        GM::GameModes game;
        Mode mode;
        const LEVELS::LevelList* list;
        const char* path;
    } cases[] = {
        {GM::GameModes::ARCADE_LEVELS, Mode::RIFLE, &LEVELS::LEVELS_RIFLE, "RIFLE/R_"},
        {GM::GameModes::ARCADE_LEVELS, Mode::TANK, &LEVELS::LEVELS_TANK, "TANK/T_"},
        {GM::GameModes::ARCADE_LEVELS, Mode::SNIPER, &LEVELS::LEVELS_SNIPER, "SNIPER/S_"},
        {GM::GameModes::ARCADE_LEVELS, Mode::ALL, &LEVELS::LEVELS_SNIPER, "SNIPER/S_"},
        {GM::GameModes::CAMPAIGN, Mode::RIFLE, &LEVELS::LEVELS_CAMPAIGN, "MISSIONS/L_"},
        {GM::GameModes::CAMPAIGN, Mode::TANK, &LEVELS::LEVELS_CAMPAIGN, "MISSIONS/L_"},
        {GM::GameModes::ARCADE, Mode::SNIPER, &LEVELS::LEVELS_CAMPAIGN, "MISSIONS/L_"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        GM::gameMode = c.game;
        GM::arcadeLevelMode = c.mode;
        // Comparing addresses proves that the catalogue's list itself is returned and not a copy.
        EXPECT_EQ(&LEVELS::getLevelsData(), c.list);
        EXPECT_EQ(LEVELS::getLevelPath(), c.path);
        // The scene folder and prefix plus a 1-based number name the entry's scene.
        for (size_t i = 0; i < c.list->size(); ++i) {
            std::string path = LEVELS::getLevelPath() + std::to_string(i + 1);
            // For the first rifle entry the path is RIFLE/R_1, and the part after the slash, R_1,
            // must equal its scene ID. The campaign list is empty, so its rows skip this loop.
            EXPECT_EQ(path.substr(path.find('/') + 1), (*c.list)[i]->sceneID);
        }
    }
}

// The ID must match exactly, including case, and an entry of another mode's list does not count.
// With ALL the sniper list is searched, so S2 is found and R1 is not.
TEST_F(LevelsTest, HasLevelLooksOnlyInTheCurrentList) {
    struct Case {
        GM::GameModes game;
        Mode mode;
        const char* id;
        bool has;
    } cases[] = {
        {GM::GameModes::ARCADE_LEVELS, Mode::RIFLE, "R1", true},
        {GM::GameModes::ARCADE_LEVELS, Mode::RIFLE, "R3", true},
        {GM::GameModes::ARCADE_LEVELS, Mode::RIFLE, "T1", false},
        {GM::GameModes::ARCADE_LEVELS, Mode::RIFLE, "r1", false},
        {GM::GameModes::ARCADE_LEVELS, Mode::RIFLE, "R4", false},
        {GM::GameModes::ARCADE_LEVELS, Mode::RIFLE, "", false},
        {GM::GameModes::ARCADE_LEVELS, Mode::TANK, "T3", true},
        {GM::GameModes::ARCADE_LEVELS, Mode::ALL, "S2", true},
        {GM::GameModes::ARCADE_LEVELS, Mode::ALL, "R1", false},
        {GM::GameModes::CAMPAIGN, Mode::RIFLE, "R1", false},
        {GM::GameModes::CAMPAIGN, Mode::RIFLE, "", false},
    };
    for (const auto& c : cases) {
        GM::gameMode = c.game;
        GM::arcadeLevelMode = c.mode;
        EXPECT_EQ(LEVELS::hasLevel(c.id), c.has) << c.id << " mode " << static_cast<int>(c.mode);
    }
}

TEST_F(LevelsTest, GetLevelDataFindsTheSharedEntry) {
    arcadeLevels(Mode::TANK);
    // The capture has to exist before the lookup, or a logged error would go unnoticed.
    testing_support::LogCapture log;
    auto t3 = LEVELS::getLevelData("T3");
    ASSERT_TRUE(t3);
    // This compares pointers, so an equal copy of the entry would fail.
    EXPECT_EQ(t3, LEVELS::LEVELS_TANK[2]) << "the catalogue's own object";
    EXPECT_EQ(t3->vehicleType, V::TANK);
    EXPECT_EQ(t3->objective_timerTarget, 220.0f);
    EXPECT_EQ(t3->musicID, M::TRACK1);
    EXPECT_FALSE(log.contains("ERROR GETTING LEVEL DATA"));

    // The entry belongs to the catalogue that the other tests read too, so its old value is kept
    // and written back.
    int saved = t3->nextLevelIndex;
    t3->nextLevelIndex = 4;
    EXPECT_EQ(LEVELS::getLevelData("T3")->nextLevelIndex, 4) << "a change lasts";
    t3->nextLevelIndex = saved;
}

// An unknown ID still yields a usable level, the first of the current list, so a caller can tell
// the miss from hasLevel or the log but not from a null result.
TEST_F(LevelsTest, UnknownIdIsLoggedAndFallsBackToTheFirstEntry) {
    struct Case {
        Mode mode;
        const char* id;
        const LEVELS::LevelList* list;
    } cases[] = {
        {Mode::TANK, "X9", &LEVELS::LEVELS_TANK},
        {Mode::RIFLE, "T1", &LEVELS::LEVELS_RIFLE},
        {Mode::SNIPER, "", &LEVELS::LEVELS_SNIPER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        arcadeLevels(c.mode);
        // A new capture for each row keeps the message of an earlier row from satisfying this one.
        testing_support::LogCapture log;
        EXPECT_EQ(LEVELS::getLevelData(c.id), c.list->front());
        EXPECT_TRUE(log.contains("ERROR GETTING LEVEL DATA"));
    }
}

// With no first entry to fall back on the result is null, so a caller in campaign mode has to
// check it. The error is logged here as well.
TEST_F(LevelsTest, EmptyCampaignListGivesNoEntry) {
    GM::gameMode = GM::GameModes::CAMPAIGN;
    testing_support::LogCapture log;
    EXPECT_EQ(LEVELS::getLevelData("R1"), nullptr);
    EXPECT_TRUE(log.contains("ERROR GETTING LEVEL DATA"));
}

// The folder comes from the level's own arcade type and the last part from its wave ID. No mode is
// set here, yet the rows cover three folders.
TEST_F(LevelsTest, WaveCollectionPath) {
    struct Case {
        const LevelData* level;
        const char* path;
    } cases[] = {
        {LEVELS::LEVELS_RIFLE[0].get(), "prefabs/Waves/RIFLE/R1"},
        {LEVELS::LEVELS_TANK[1].get(), "prefabs/Waves/TANK/T2"},
        {LEVELS::LEVELS_SNIPER[1].get(), "prefabs/Waves/SNIPER/S2"},
    };
    for (const auto& c : cases) EXPECT_EQ(LEVELS::getWaveCollectionPath(*c.level), c.path);
    // This constructor leaves the wave ID empty and the type at TANK, so the path ends with the
    // slash.
    LevelData alone("M1", 999.0f, "", M::TRACK1, true, LevelManager::LevelTypes::ESCAPE, -1.0f);
    EXPECT_EQ(LEVELS::getWaveCollectionPath(alone), "prefabs/Waves/TANK/");
}
