/*
 * Runs the score panel through a table of steps and compares the two texts it shows after each
 * one. SetUp joins the panel to a level manager on an inactive object; the test then writes score
 * and multiplier there, lets frames pass and reads the texts back. One panel lives through the
 * whole table, so the order of the steps matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "hud_fixture.h"
#include "level/LevelManager.h"
#include "platform/ui/text.h"
#include "ui/ScorePanel.h"

namespace {

// The rifle HUD's score panel reading a level controller that never wakes
// (its object stays inactive): the test sets the score and the combo itself.
class HudScore : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        vk::GameObject& holder = engine.scene().createObject("Level");
        holder.setActive(false);
        level = holder.addComponent<LevelManager>();
        panel = hud->scorePanel.get();
        ASSERT_TRUE(panel);
        panel->gameObject().setActive(true);
        frames(1);  // the panel starts (and finds no running level)
        // Set after the panel's first frame, so that its start is already over when the test's
        // level goes in.
        panel->manager = level;
        level->scoreMultiplier = 1.0f;
        level->scoreMultiplierBonus = 1.0f;
    }
    std::string score() const { return panel->scoreText.get()->text; }
    std::string combo() const { return panel->comboText.get()->text; }

    LevelManager* level = nullptr;
    ScorePanel* panel = nullptr;
};

}  // namespace

TEST_F(HudScore, TextFollowsTheCountedScoreAndTheComboAndComesBackWhenOverwritten) {
    struct Step {
        const char* name;
        float score;
        float multiplier;
        bool overwrite;  // someone else writes the texts first
        int frames;
        const char* shownScore;
        const char* shownCombo;
    } steps[] = {
        {"nothing yet", 0.0f, 1.0f, false, 1, "0", "X1"},
        {"counting up: a point a frame", 25.0f, 1.0f, false, 10, "10", "X1"},
        {"reached", 25.0f, 1.0f, false, 60, "25", "X1"},
        {"combo", 25.0f, 1.5f, false, 1, "25", "X1.5"},
        {"overwritten texts are written again", 25.0f, 1.5f, true, 1, "25", "X1.5"},
        {"a negative zero combo prints as such", 25.0f, -0.0f, false, 1, "25", "X-0"},
        {"back to a plain zero", 25.0f, 0.0f, false, 1, "25", "X0"},
    };
    // Steps build on one another: the count stands at 10 after the second one, so the next 60
    // frames are ample for the other 15 points. The last two rows go from -0.0 to 0.0, which
    // compare equal as floats, yet the text has to change from X-0 to X0.
    for (const auto& s : steps) {
        level->score = s.score;
        level->scoreMultiplier = s.multiplier;
        if (s.overwrite) {
            panel->scoreText.get()->text = "stale";
            panel->comboText.get()->text = "stale";
        }
        frames(s.frames);
        EXPECT_EQ(score(), s.shownScore) << s.name;
        EXPECT_EQ(combo(), s.shownCombo) << s.name;
    }
}
