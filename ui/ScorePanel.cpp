#include "ui/ScorePanel.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "level/LevelManager.h"
#include "platform/core/gameobject.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/ui/text.h"
#include "ui/HudPulse.h"

void ScorePanel::awake() {
    if (vk::ui::Text* t = scoreText.get()) t->text = "0";
    if (vk::ui::Text* t = comboText.get()) t->text = "X1";
}

void ScorePanel::start() { manager = LevelManager::instance; }

void ScorePanel::update() {
    LevelManager* m = manager.get();
    if (!m) return;
    if (currentScore < m->score) {
        // Three times the remaining gap per second, at least 75 points per
        // second; rounded half to even as the score always was.
        const float gap = std::max(m->score - currentScore, 25.0f);
        currentScore += std::nearbyint(vk::Time::deltaTime() * gap * 3.0f);
        currentScore = std::min(currentScore, m->score);
    }
    if (vk::ui::Text* t = scoreText.get()) t->text = fmt::format("{}", currentScore);
    if (vk::ui::Text* t = comboText.get())
        t->text = "X" + fmt::format("{}", std::nearbyint(m->scoreMultiplierBonus * m->scoreMultiplier * 10.0f) / 10.0f);
}

void ScorePanel::notifyCombo() {
    vk::GameObject* holder = comboHolder.get();
    if (!holder) return;
    holder->transform().setLocalScale(vk::Vec3(1.0f));
    ui::pulse(holder->transform(), 1.4f, 0.15f, 0.3f);
}
