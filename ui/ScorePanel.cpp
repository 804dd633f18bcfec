/*
 * Counts the shown score up towards the level's score and prints the combo factor. start fetches
 * the level manager that update reads on each frame; update moves currentScore and hands both
 * numbers to show, which rewrites a text when the number or the text has changed. notifyCombo is a
 * separate entry that pulses the combo's holder.
 */
#include "ui/ScorePanel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <fmt/format.h>

#include "level/LevelManager.h"
#include "platform/core/gameobject.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/ui/text.h"
#include "ui/TweenCustom.h"

void ScorePanel::awake() {
    if (vk::ui::Text* t = scoreText.get()) t->text = "0";
    if (vk::ui::Text* t = comboText.get()) t->text = "X1";
}

void ScorePanel::start() { manager = LevelManager::instance; }

void ScorePanel::update() {
    LevelManager* m = manager.get();
    if (!m) return;
    // A level score below currentScore leaves the shown number where it is. A gap of 200 at 0.02 s
    // adds 12 points.
    if (currentScore < m->score) {
        // Three times the remaining gap per second, at least 75 points per
        // second; rounded half to even as the score always was.
        const float gap = std::max(m->score - currentScore, 25.0f);
        currentScore += std::nearbyint(vk::Time::deltaTime() * gap * 3.0f);
        currentScore = std::min(currentScore, m->score);
    }
    show(scoreText.get(), currentScore, shownScore_, [](float v) { return fmt::format("{}", v); });
    show(comboText.get(), std::nearbyint(m->scoreMultiplierBonus * m->scoreMultiplier * 10.0f) / 10.0f, shownCombo_,
         [](float v) { return "X" + fmt::format("{}", v); });
}

template <class Format>
void ScorePanel::show(vk::ui::Text* target, float value, Shown& shown, Format format) {
    if (!target) return;
    // Compared bit for bit, as -0 and 0 print differently.
    if (shown.written && std::memcmp(&shown.value, &value, sizeof value) == 0 && target->text == shown.text) return;
    target->text = format(value);
    shown.value = value;
    shown.text = target->text;
    shown.written = true;
}

void ScorePanel::notifyCombo() {
    vk::GameObject* holder = comboHolder.get();
    if (!holder) return;
    // Zoom shrinks back to the X scale it finds now, so an earlier pulse must not leave its
    // enlarged scale as the resting one.
    holder->transform().setLocalScale(vk::Vec3(1.0f));
    TweenCustom::Zoom(holder->transform(), 0.15f, 1.4f, 0.3f);
}
