// Kills scored under each mode's combo rule, the run's multipliers, the
// floating reward box, and the campaign kill count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level_score_fixture.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/render/world_text.h"
#include "platform/ui/text.h"
#include "ui/FeedbackBox.h"
#include "ui/ScorePanel.h"
#include "ui/ScoreRewardBox.h"

namespace {

using Mode = LevelManager::ArcadeTypes;

// Scoring a kill leaves two traces, the level's score and a ScoreRewardBox in the scene. The tests
// find the box by type after the call, so boxes left over from an earlier row would spoil the
// counts.
class LevelScore : public LevelScoreFixture {
protected:
    std::vector<ScoreRewardBox*> boxes() { return engine.scene().findObjectsOfType<ScoreRewardBox>(); }
    // A box without a text reads as a marker string, so the comparison fails with a readable
    // message instead of following a null reference.
    std::string boxText(ScoreRewardBox& b) { return b.text.get() ? b.text->text : std::string("<no text>"); }
    // The frame after the destroy calls lets them take effect before the next row looks for
    // exactly one box.
    void clearBoxes() {
        for (ScoreRewardBox* b : boxes()) vk::destroy(b->gameObject());
        frames(1);
    }
};

}  // namespace

TEST_F(LevelScore, AKillAddsTheRewardTimesTheMultipliersAndTheModesCombo) {
    struct Row {
        const char* name;
        Mode mode;
        float reward;
        bool custom;
        float multiplier, bonus;
        int dodge, nuke;
        // In sniper play each full 0.11 s of bullet life adds a half to the factor, which the
        // sniper combo then multiplies: 0.33 s is three steps, so (1 + 1.5) x 2 = 5 and a reward
        // of 10 adds 50. A life of 0.109 s completes no step and stays at 1, while a sniper combo
        // of 0 makes the whole kill worth 0.
        float bulletLife;
        int sniperCombo;
        float added;
        const char* box;  // the reward box: the kill's points before the combo, and the combo
    } rows[] = {
        {"rifle, plain", Mode::RIFLE, 25, false, 1, 1, 0, 0, 0, 0, 25, "25"},
        {"rifle, one nuke kill before", Mode::RIFLE, 25, false, 1, 1, 0, 1, 0, 0, 50, "25x2"},
        {"rifle, two nuke kills", Mode::RIFLE, 25, false, 1, 1, 0, 2, 0, 0, 50, "25x2"},
        {"rifle, three nuke kills", Mode::RIFLE, 25, false, 1, 1, 0, 3, 0, 0, 75, "25x3"},
        {"rifle ignores the dodge chain", Mode::RIFLE, 25, false, 1, 1, 4, 0, 0, 0, 25, "25"},
        {"tank, third ram of a chain", Mode::TANK, 20, false, 1, 1, 2, 0, 0, 0, 60, "20x3"},
        {"tank ignores nukes", Mode::TANK, 20, false, 1, 1, 0, 3, 0, 0, 20, "20"},
        {"sniper, 0.33 s, second kill", Mode::SNIPER, 10, false, 1, 1, 0, 0, 0.33f, 2, 50, "10x5"},
        {"sniper, just under one step", Mode::SNIPER, 10, false, 1, 1, 0, 0, 0.109f, 1, 10, "10"},
        {"sniper, exactly one step", Mode::SNIPER, 10, false, 1, 1, 0, 0, 0.11f, 1, 15, "10x1.5"},
        {"sniper, no kill counted", Mode::SNIPER, 10, false, 1, 1, 0, 0, 0.5f, 0, 0, "10"},
        {"both multipliers", Mode::RIFLE, 25, false, 1.5f, 3, 0, 0, 0, 0, 112, "110"},
        {"custom score skips the bonus and the combo", Mode::RIFLE, 25, true, 1.1f, 3, 0, 5, 0, 0, 28, "30"},
        {"custom score in sniper play", Mode::SNIPER, 25, true, 1, 1, 0, 0, 0.5f, 0, 25, "25"},
        {"half a point rounds to even (down)", Mode::RIFLE, 2.5f, false, 1, 1, 0, 0, 0, 0, 2, "0"},
        {"half a point rounds to even (up)", Mode::RIFLE, 3.5f, false, 1, 1, 0, 0, 0, 0, 4, "5"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        level->arcadeType = r.mode;
        // Starting from 100 rather than 0 shows that the kill is added to the score and does not
        // replace it; the check below takes the 100 off again.
        level->score = 100.0f;
        level->scoreMultiplier = r.multiplier;
        level->scoreMultiplierBonus = r.bonus;
        level->dodgeCombo = r.dodge;
        level->nukeCombo = r.nuke;
        // The position given to the enemy is the one the box is compared with below.
        PlayerCharacter& e = enemy(r.reward, r.custom, {1.0f, 8.0f, 2.0f});
        level->increaseScore(e, r.bulletLife, r.sniperCombo);
        EXPECT_FLOAT_EQ(level->score - 100.0f, r.added);
        auto shown = boxes();
        // The count has to stop the test when it is wrong, because shown[0] is read next.
        ASSERT_EQ(shown.size(), 1u);
        // Box points go to the nearest 5 while the score keeps its whole points: a kill that adds
        // 28 shows 30, and one that adds 2 shows 0.
        EXPECT_EQ(boxText(*shown[0]), r.box);
        EXPECT_NEAR(glm::distance(shown[0]->transform().position(), vk::Vec3(1.0f, 8.0f, 2.0f)), 0.0f, 1e-4f)
            << "the box is not at the kill";
        clearBoxes();
    }
}

// With isArcade off and a WAVES level, both the kill and the nuke step must leave the state alone:
// no points, no combo and no box.
TEST_F(LevelScore, ACampaignWaveLevelKeepsNoScoreAndShowsNoBox) {
    level->isArcade = false;
    level->levelType = LevelManager::LevelTypes::WAVES;
    level->increaseScore(enemy(25), 0.0f, 1);
    level->increaseNukeMultiplier();
    EXPECT_EQ(level->score, 0.0f);
    EXPECT_EQ(level->nukeCombo, 0);
    EXPECT_TRUE(boxes().empty());
}

// A kill is scored with the combo as it stood before it, and the combo is raised afterwards. For
// the rifle the nuke count at each kill is 0, 1, 2, 3, 4, which gives x1, x2, x2, x3, x3; for the
// tank the dodge count 0 to 3 gives x1 to x4. Raising it first would make the opening kill worth
// 50.
TEST_F(LevelScore, CombosRiseAfterTheKillHasBeenScored) {
    struct Row {
        const char* name;
        Mode mode;
        std::vector<float> added;
    } rows[] = {
        {"rifle: the kills of one nuke", Mode::RIFLE, {25, 50, 50, 75, 75}},
        {"tank: a chain of rams", Mode::TANK, {25, 50, 75, 100}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        level->arcadeType = r.mode;
        level->score = 0.0f;
        level->nukeCombo = 0;
        level->dodgeCombo = 0;
        for (size_t i = 0; i < r.added.size(); ++i) {
            const float before = level->score;
            level->increaseScore(enemy(25), 0.0f, 1);
            EXPECT_FLOAT_EQ(level->score - before, r.added[i]) << "kill " << i + 1;
            if (r.mode == Mode::RIFLE)
                level->increaseNukeMultiplier();
            else
                level->increaseDodgeMultiplier(true);
        }
        clearBoxes();
    }
}

// The rows share one level and build on each other, so their order matters: the multiplier goes 1,
// 1.1, 1.2 and then stays, while the bonus goes to 3 and back to 1. Setting the bonus back to 1
// must not pulse the display.
TEST_F(LevelScore, MultiplierPowersRaiseTheComboAndPulseItsDisplay) {
    ScorePanel* panel = hud->scorePanel.get();
    ASSERT_TRUE(panel && panel->comboHolder.get());
    vk::Transform& holder = panel->comboHolder->transform();
    struct Row {
        const char* name;
        void (*apply)(LevelManager&);
        float multiplier, bonus;
        bool pulses;
    } rows[] = {
        {"combo power", [](LevelManager& m) { m.increaseScoreMultiplier(0.1f); }, 1.1f, 1.0f, true},
        {"combo power again: it lasts the run", [](LevelManager& m) { m.increaseScoreMultiplier(0.1f); }, 1.2f, 1.0f,
         true},
        {"triple combo starts", [](LevelManager& m) { m.setScoreMultiplierBonus(3.0f); }, 1.2f, 3.0f, true},
        {"triple combo ends", [](LevelManager& m) { m.setScoreMultiplierBonus(1.0f); }, 1.2f, 1.0f, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The scale is put back to 1 so that growth left from the row before cannot pass for a
        // pulse.
        holder.setLocalScale(vk::Vec3(1.0f));
        r.apply(*level);
        EXPECT_NEAR(level->scoreMultiplier, r.multiplier, 1e-6f);
        EXPECT_FLOAT_EQ(level->scoreMultiplierBonus, r.bonus);
        frames(3);
        EXPECT_EQ(holder.localScale().x > 1.01f, r.pulses) << "scale " << holder.localScale().x;
        // This wait lets a running pulse finish, otherwise it could go on scaling the holder
        // during the next row.
        seconds(0.6f);
    }
}

// The box lives 4 s in rifle play and the factor's number of seconds longer in sniper play: 4 +
// 2.5 = 6.5. Spawning it directly leaves kill scoring out, so points and factor can be chosen
// freely.
TEST_F(LevelScore, TheRewardBoxRisesFadesAndGoes) {
    struct Row {
        const char* name;
        Mode mode;
        float multiplier;
        float life;
    } rows[] = {
        {"rifle", Mode::RIFLE, 2.0f, 4.0f},
        {"sniper: longer by the factor", Mode::SNIPER, 2.5f, 6.5f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        level->arcadeType = r.mode;
        level->spawnScoreRewardBox({0.0f, 8.0f, 0.0f}, 52.0f, r.multiplier);
        auto shown = boxes();
        ASSERT_EQ(shown.size(), 1u);
        ScoreRewardBox& box = *shown[0];
        EXPECT_TRUE(box.isSetup);
        EXPECT_FLOAT_EQ(box.targetLifeTime, r.life);
        EXPECT_EQ(boxText(box), ScoreRewardBox::label(50.0f, r.multiplier)) << "the value is shown to the nearest 5";
        const float startHeight = box.transform().position().y;
        seconds(1.0f);
        EXPECT_GT(box.transform().position().y, startHeight + 0.5f) << "the box does not rise";
        EXPECT_FLOAT_EQ(box.text->color.a, 1.0f);
        // One second has already passed, so this stops 0.3 s after the life time, in the middle of
        // the fade.
        seconds(r.life - 1.0f + 0.3f);
        // The box must still exist here, because the next line reads its text through a reference
        // taken before the wait.
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_LT(box.text->color.a, 0.8f) << "no fade after its life time";
        // Together with the 0.3 s above this is 1.1 s past the life time, when the box must be
        // gone.
        seconds(0.8f);
        EXPECT_TRUE(boxes().empty()) << "the box is still there a second after its life time";
    }
}

// A factor of 1 or less is left out, which is why a sniper kill with a combo of 0 shows just its
// points. Others get at most one decimal, with halves going to even: 2.54 gives 2.5 and 1.25 gives
// 1.2.
TEST_F(LevelScore, RewardBoxTextShowsTheFactorOnlyAboveOne) {
    struct Row {
        float score, multiplier;
        const char* text;
    } rows[] = {{25, 1, "25"}, {25, 0, "25"}, {50, 2, "50x2"}, {60, 2.54f, "60x2.5"}, {1250, 1.25f, "1250x1.2"}};
    for (const Row& r : rows) EXPECT_EQ(ScoreRewardBox::label(r.score, r.multiplier), r.text) << r.text;
}

// On the fifth of five kills an ENEMIES level is over and shows no message, while an ESCAPE level
// goes on and shows one.
TEST_F(LevelScore, CampaignKillsEndAnEnemiesLevelOrTellTheyAreAllDown) {
    struct Row {
        const char* name;
        LevelManager::LevelTypes type;
        bool endsAtLast;
    } rows[] = {
        {"ENEMIES level ends", LevelManager::LevelTypes::ENEMIES, true},
        {"ESCAPE level goes on", LevelManager::LevelTypes::ESCAPE, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        level->isArcade = false;
        level->isGameOver = false;
        level->levelType = r.type;
        level->numEnemies = 5.0f;
        level->numEnemiesKilled = 0.0f;
        FeedbackBox* feedback = hud->feedbackText.get();
        ASSERT_TRUE(feedback);
        // Both rows use the same HUD text, so it is emptied before the kills are counted.
        feedback->text->text.clear();
        for (int k = 1; k <= 4; ++k) level->incrementEnemyKills();
        EXPECT_FALSE(level->isGameOver);
        EXPECT_EQ(feedback->text->text, "");
        level->incrementEnemyKills();
        EXPECT_FLOAT_EQ(level->numEnemiesKilled, 5.0f);
        EXPECT_EQ(level->isGameOver, r.endsAtLast);
        EXPECT_EQ(feedback->text->text, r.endsAtLast ? "" : "ALL ENEMIES KILLED!");
        if (!r.endsAtLast) {
            feedback->text->text.clear();
            // The sixth kill takes the count past the target, so the message must not depend on
            // the count being exactly equal to it.
            level->incrementEnemyKills();
            EXPECT_EQ(feedback->text->text, "ALL ENEMIES KILLED!") << "not shown again on a later kill";
        }
    }
}
