/*
 * Checks the static state of GameManager: start-up, level setup, progress records, star totals,
 * vehicle paths and the status event. That state outlives a test, so the fixture resets it before
 * and after each one and points the save at its own temporary folder. Tests that need a record
 * call Load first, then set the mode fields that decide which progress list is used.
 */
#include "game/LEVELS.h"
#include "game/LevelData.h"
#include "game_fixture.h"

namespace fs = std::filesystem;
using GM = GameManager;

using GameManagerTest = GameFixture;

TEST_F(GameManagerTest, InitLoadsOnceAndPutsTheSaveInTheDataFolder) {
    // The fixture has already set this same path, so it is cleared to prove that init builds it
    // from the data folder.
    GM::fileLocation.clear();
    GM::init();
    EXPECT_TRUE(GM::inited);
    EXPECT_TRUE(GM::isMobile);
    EXPECT_EQ(GM::targetFrameRate, 60);
    EXPECT_EQ(GM::fileLocation, (dir.path() / "player_arcade2.dat").string());
    ASSERT_TRUE(fs::exists(GM::fileLocation));
    // Holding the first record keeps it alive, so a reload could not land on the same address and
    // pass the comparison below.
    auto first = GM::playerData;
    GM::init();
    EXPECT_EQ(GM::playerData, first) << "a second init does not reload";
}

TEST_F(GameManagerTest, SetupLevelFillsTheNextLevelIndexOnce) {
    GM::Load();
    GM::setupLevel("R1", -1);
    ASSERT_TRUE(GM::currentLevelData);
    EXPECT_EQ(GM::currentLevelData->levelID, "R1");
    EXPECT_EQ(GM::currentLevelData->nextLevelIndex, 2);
    // Repeating the setup must leave the index at 2 (1 from "R1", plus one) and not push it on to
    // 3.
    GM::setupLevel("R1", -1);
    EXPECT_EQ(GM::currentLevelData->nextLevelIndex, 2);
    EXPECT_EQ(GM::currentLevelProgress, GM::playerData->getLevelProgress("R1"));
}

TEST_F(GameManagerTest, SetupLevelOfAnUnknownIdBuildsAStandAloneLevel) {
    // Only the mode differs between the rows, and it alone decides whether a next level exists and
    // which level type is built.
    struct Case {
        GM::GameModes mode;
        bool hasNext;
        LevelManager::LevelTypes type;
    } cases[] = {
        {GM::GameModes::ARCADE_LEVELS, false, LevelManager::LevelTypes::WAVES},
        {GM::GameModes::CAMPAIGN, true, LevelManager::LevelTypes::ESCAPE},
    };
    GM::Load();
    for (const auto& c : cases) {
        GM::gameMode = c.mode;
        GM::setupLevel("M7", -1);
        const LevelData& d = *GM::currentLevelData;
        EXPECT_EQ(d.levelID, "M7");
        EXPECT_EQ(d.objective_timerTarget, 999.0f);
        EXPECT_EQ(d.levelMessage, "");
        EXPECT_EQ(d.musicID, AudioManager::MusicTracks::TRACK1);
        EXPECT_EQ(d.timeLimit, -1.0f);
        EXPECT_EQ(d.hasNextLevel, c.hasNext);
        EXPECT_EQ(d.levelType, c.type);
        // The index comes from the digits of the id: "M7" gives 7, plus one is 8.
        EXPECT_EQ(d.nextLevelIndex, 8);
        EXPECT_EQ(GM::currentLevelProgress->levelID, "M7");
        EXPECT_FALSE(GM::playerData->hasLevelProgress("M7")) << "not added to the record";
    }
}

TEST_F(GameManagerTest, SetupLevelOfAnIdWithoutDigitsKeepsMinusOne) {
    GM::Load();
    GM::setupLevel("BONUS", -1);
    EXPECT_EQ(GM::currentLevelData->nextLevelIndex, -1);
}

TEST_F(GameManagerTest, LoadLevelProgressAppendsOnceAndSaves) {
    GM::Load();
    auto sizeBefore = GM::playerData->levels_RIFLE.size();
    // No mode is set here, so this also shows that the reset state files progress under the rifle
    // list.
    auto a = GM::LoadLevelProgress("R9");
    EXPECT_EQ(GM::playerData->levels_RIFLE.size(), sizeBefore + 1);
    auto b = GM::LoadLevelProgress("R9");
    EXPECT_EQ(a, b);
    EXPECT_EQ(GM::playerData->levels_RIFLE.size(), sizeBefore + 1);
    // Dropping the record in memory makes Load read the disk, so R9 is found only if
    // LoadLevelProgress saved it.
    GM::playerData.reset();
    GM::Load();
    EXPECT_TRUE(GM::playerData->hasLevelProgress("R9")) << "saved";
}

TEST_F(GameManagerTest, ProgressListFollowsTheModes) {
    GM::Load();
    PlayerData& d = *GM::playerData;
    // ALL shares the sniper list, and outside ARCADE_LEVELS the arcade mode is ignored in favour
    // of the campaign list.
    struct Case {
        GM::GameModes mode;
        GM::ArcadeLevelsMode arcade;
        LevelProgressList* list;
    } cases[] = {
        {GM::GameModes::ARCADE_LEVELS, GM::ArcadeLevelsMode::RIFLE, &d.levels_RIFLE},
        {GM::GameModes::ARCADE_LEVELS, GM::ArcadeLevelsMode::TANK, &d.levels_TANK},
        {GM::GameModes::ARCADE_LEVELS, GM::ArcadeLevelsMode::SNIPER, &d.levels_SNIPER},
        {GM::GameModes::ARCADE_LEVELS, GM::ArcadeLevelsMode::ALL, &d.levels_SNIPER},
        {GM::GameModes::CAMPAIGN, GM::ArcadeLevelsMode::RIFLE, &d.levels_CAMPAIGN},
        {GM::GameModes::ARCADE, GM::ArcadeLevelsMode::TANK, &d.levels_CAMPAIGN},
    };
    for (const auto& c : cases) {
        GM::gameMode = c.mode;
        GM::arcadeLevelMode = c.arcade;
        // Addresses are compared because two different lists with equal contents would otherwise
        // pass.
        EXPECT_EQ(&d.getLevelsProgress(), c.list);
    }
}

TEST_F(GameManagerTest, StarsCountOnlyCompletedLevelsOfTheList) {
    GM::Load();
    auto add = [](const std::string& id, bool done, int stars) {
        auto p = GM::LoadLevelProgress(id);
        p->objective_completed = done;
        p->numStars = stars;
    };
    add("R1", true, 3);
    add("R2", false, 2);
    add("R3", true, 1);
    add("R7", true, 3);  // not in the catalogue
    // R1 gives 3 and R3 gives 1; R2 is not completed and R7 is left out, though both hold stars.
    EXPECT_EQ(GM::getNumStars(false), 4);
    EXPECT_EQ(GM::getNumStars(true), 9);
    GM::arcadeLevelMode = GM::ArcadeLevelsMode::SNIPER;
    // The total with true does not depend on progress: no sniper level has been recorded, yet it
    // is 6.
    EXPECT_EQ(GM::getNumStars(true), 6);
    EXPECT_EQ(GM::getNumStars(false), 0);
}

TEST_F(GameManagerTest, VehiclePaths) {
    using V = WaveManager::vehicleTypes;
    // UNSET falls back to the jeep's prefab, while a value outside the enum yields the bare folder
    // with no prefab name.
    struct Case {
        V type;
        const char* path;
    } cases[] = {
        {V::UNSET, "prefabs/Characters/Vehicles/VEHICLE_1"}, {V::JEEP, "prefabs/Characters/Vehicles/VEHICLE_1"},
        {V::APC, "prefabs/Characters/Vehicles/VEHICLE_2"},   {V::TANK, "prefabs/Characters/Vehicles/VEHICLE_3"},
        {V::TANK_LONG, "prefabs/Characters/Vehicles/VEHICLE_4"},
        {V::TANK_DOUBLE, "prefabs/Characters/Vehicles/VEHICLE_5"},
        {static_cast<V>(42), "prefabs/Characters/Vehicles/"},
    };
    for (const auto& c : cases) EXPECT_EQ(GM::getVehiclePath(c.type), c.path);
}

TEST_F(GameManagerTest, StatusEventReachesListenersWithANullSender) {
    std::vector<std::string> got;
    GM::UpdateStatus("nobody listens");
    auto t = GM::OnUpdateStatus.add([&](const void* s, const ProgressEventArgs& e) {
        EXPECT_EQ(s, nullptr);
        got.push_back(e.Status);
    });
    GM::UpdateStatus("A");
    // The token from add is what ends the subscription, so "B" must not arrive.
    GM::OnUpdateStatus.remove(t);
    GM::UpdateStatus("B");
    EXPECT_EQ(got, std::vector<std::string>{"A"});
}
