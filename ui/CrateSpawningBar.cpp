/*
 * Keeps one capped fraction and shows it twice, as the picture's fill and as a whole percentage.
 */
#include "ui/CrateSpawningBar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "level/LevelManager.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

void CrateSpawningBar::awake() {
    if (vk::ui::Text* t = textBox.get()) t->text.clear();
    if (vk::ui::Text* t = progressText.get()) t->text.clear();
    manager = LevelManager::instance;
}

// Resets the number alone; picture and label follow at the next updateProgress.
void CrateSpawningBar::init() { progressPercent = 0.0f; }

void CrateSpawningBar::updateProgress(float progress, float target) {
    // A zero target would divide by zero; such an area counts as not begun.
    progressPercent = target > 0.0f ? std::min(progress / target, 1.0f) : 0.0f;
    if (vk::ui::Image* img = progressImage.get()) img->fillAmount = progressPercent;
    // Rounds down: 2 of 3 shows 66%, and 5 of 4 is capped at 100%.
    if (vk::ui::Text* t = progressText.get())
        t->text = std::to_string(static_cast<int>(std::floor(progressPercent * 100.0f))) + "%";
}

// Any target above zero would do here; the label then reads "0%", not the empty text awake leaves.
void CrateSpawningBar::resetProgress() { updateProgress(0.0f, 1.0f); }
