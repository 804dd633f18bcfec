// A level's result: the finishing time and the stars of a campaign victory
// (kept once per objective and saved to the file), and the analytics events
// of every ending.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/LevelData.h"
#include "level_score_fixture.h"
#include "platform/core/gameobject.h"

namespace {

using Type = LevelManager::LevelTypes;

// Switches the arcade set-up of the base fixture to a campaign one and gives the controller a
// player whose hit points a test can set. A test then starts a level, fills in the controller's
// inputs and calls a result step directly.
class LevelResults : public LevelScoreFixture {
protected:
    void SetUp() override {
        LevelScoreFixture::SetUp();
        level->isArcade = false;
        vk::GameObject& p = engine.scene().createObject("PlayerCharacter");
        // Deactivated before the component is added, so the character does not wake and its fields
        // hold just what a test writes.
        p.setActive(false);
        player = p.addComponent<PlayerCharacter>();
        level->playerCharacterClass = player;
    }

    // A fresh campaign level "A1" with its time target, in the record.
    LevelProgress& startLevel(Type type, float target) {
        // One shared entry sits both in the record's list and in the current progress. What the
        // result step writes through the latter is therefore what gets saved, and the returned
        // reference stays valid after a test clears the list.
        auto progress = std::make_shared<LevelProgress>();
        progress->levelID = "A1";
        GameManager::playerData->levels_CAMPAIGN.push_back(progress);
        GameManager::currentLevelProgress = progress;
        GameManager::currentLevelData = std::make_shared<LevelData>(
            "A1", target, "", AudioManager::MusicTracks::TRACK1, true, type, -1.0f);
        level->levelType = type;
        // Rows of a table share one controller, so the record of 65.432 left by the first row has
        // to go before the second row finishes in 100.
        level->record = -1.0f;
        return *progress;
    }

    // Reads the save file anew on each call and returns the first entry with this ID, or null when
    // the file can't be read or has no such entry. The pointer reaches into the saved member, so
    // the next call ends its life.
    const LevelProgress* onDisk(const std::string& id) const {
        saved = readBack();
        if (!saved) return nullptr;
        for (const auto& p : saved->levels_CAMPAIGN)
            if (p && p->levelID == id) return p.get();
        return nullptr;
    }

    PlayerCharacter* player = nullptr;
    mutable std::shared_ptr<PlayerData> saved;
};

}  // namespace

// Objective 0 is the victory itself, while 1 and 2 depend on the level type. On a wave level 1 is
// the time target, met at exactly 90 of 90, and 2 is full health. On the other two types 1 is
// killing every enemy and 2 is the time.
TEST_F(LevelResults, ACampaignVictoryKeepsTheTimeAndEachStarOnce) {
    struct Row {
        const char* name;
        Type type;
        float time, target;
        float hp, hpMax;
        float enemies, killed;
        std::vector<int> newlyMet;
        float finishTime;
    } rows[] = {
        {"waves, unhurt and in time", Type::WAVES, 65.4321f, 90, 100, 100, 0, 0, {0, 1, 2}, 65.432f},
        {"waves, hurt and late", Type::WAVES, 100, 90, 40, 100, 0, 0, {0}, 100},
        {"waves, exactly on the target", Type::WAVES, 90, 90, 40, 100, 0, 0, {0, 1}, 90},
        {"enemies, all killed but late", Type::ENEMIES, 100, 90, 40, 100, 5, 5, {0, 1}, 100},
        {"escape, some left but in time", Type::ESCAPE, 50, 90, 40, 100, 5, 3, {0, 2}, 50},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        LevelProgress& p = startLevel(r.type, r.target);
        player->hitpoints = r.hp;
        player->hitpointsMax = r.hpMax;
        level->numEnemies = r.enemies;
        level->numEnemiesKilled = r.killed;
        events.clear();

        level->timePassed = r.time;
        EXPECT_EQ(level->recordCampaignVictory(), r.newlyMet);
        EXPECT_FLOAT_EQ(p.finishTime, r.finishTime);
        EXPECT_FLOAT_EQ(level->record, r.finishTime);
        EXPECT_EQ(p.numStars, static_cast<int>(r.newlyMet.size()));
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].first, vk::Progression::Complete);
        EXPECT_EQ(events[0].second, "A1");
        const LevelProgress* disk = onDisk("A1");
        ASSERT_TRUE(disk) << "the progress entry is not in the save file";
        EXPECT_EQ(disk->numStars, p.numStars);
        EXPECT_FLOAT_EQ(disk->finishTime, r.finishTime);
        EXPECT_TRUE(disk->objective_completed);

        // The same result again: nothing new, no second completion, and a
        // slower time leaves the record.
        events.clear();
        // The first row's repeat takes 75.4321, still inside its target of 90, so the empty list
        // comes from objectives already being met and not from a late finish.
        level->timePassed = r.time + 10.0f;
        EXPECT_TRUE(level->recordCampaignVictory().empty());
        EXPECT_EQ(p.numStars, static_cast<int>(r.newlyMet.size()));
        EXPECT_FLOAT_EQ(p.finishTime, r.finishTime);
        EXPECT_TRUE(events.empty());
        // Each row adds another entry called A1 and the disk lookup stops at the first match, so a
        // leftover would be read in place of the next row's entry.
        GameManager::playerData->levels_CAMPAIGN.clear();
    }
}

// Times are kept to three decimals: 70.0004 is stored as 70.0, a difference that the float
// comparison would notice.
TEST_F(LevelResults, AFasterVictoryBeatsTheRecordTime) {
    LevelProgress& p = startLevel(Type::ESCAPE, 90);
    level->timePassed = 80.0f;
    level->recordCampaignVictory();
    level->timePassed = 70.0004f;
    level->recordCampaignVictory();
    EXPECT_FLOAT_EQ(p.finishTime, 70.0f);
    const LevelProgress* disk = onDisk("A1");
    ASSERT_TRUE(disk);
    EXPECT_FLOAT_EQ(disk->finishTime, 70.0f);
}

// A lost arcade game is reported as mode and wave, whatever the level type says. A lost campaign
// level is reported by its ID, with the wave added only on a wave level: wave 4 of an escape level
// gives A1, wave 3 of a wave level gives A1_3.
TEST_F(LevelResults, EveryEndingSendsItsAnalyticsEvent) {
    struct Row {
        const char* name;
        bool arcade;
        LevelManager::ArcadeTypes mode;
        Type type;
        bool beatenBefore;
        int wave;
        const char* failId;  // null: no event
    } rows[] = {
        {"rifle arcade", true, LevelManager::ArcadeTypes::RIFLE, Type::ESCAPE, false, 4, "RIFLE_4"},
        {"tank arcade", true, LevelManager::ArcadeTypes::TANK, Type::ESCAPE, false, 1, "TANK_1"},
        {"campaign", false, LevelManager::ArcadeTypes::RIFLE, Type::ESCAPE, false, 4, "A1"},
        {"campaign wave level", false, LevelManager::ArcadeTypes::RIFLE, Type::WAVES, false, 3, "A1_3"},
        {"campaign level beaten before", false, LevelManager::ArcadeTypes::RIFLE, Type::WAVES, true, 3, nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        LevelProgress& p = startLevel(r.type, 90);
        p.objective_completed = r.beatenBefore;
        level->isArcade = r.arcade;
        level->arcadeType = r.mode;
        level->currentWaveNumber = r.wave;
        events.clear();
        level->recordResult(false);
        if (!r.failId) {
            EXPECT_TRUE(events.empty());
        } else {
            ASSERT_EQ(events.size(), 1u);
            EXPECT_EQ(events[0].first, vk::Progression::Fail);
            EXPECT_EQ(events[0].second, r.failId);
        }
    }
}
