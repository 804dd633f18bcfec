/*
 * Drives the fill of one progress image: updateProgress caps the value at 1, and init empties the
 * bar whatever level it is given.
 */
#include "ui/DifficultyPanel.h"

#include <algorithm>

#include "level/LevelManager.h"
#include "platform/ui/image.h"

void DifficultyPanel::start() { manager = LevelManager::instance; }

void DifficultyPanel::init(int) { resetProgress(); }

void DifficultyPanel::updateProgress(float progressPercent) {
    if (vk::ui::Image* img = progressImage.get()) img->fillAmount = std::min(progressPercent, 1.0f);
}

void DifficultyPanel::resetProgress() {
    if (vk::ui::Image* img = progressImage.get()) img->fillAmount = 0.0f;
}
