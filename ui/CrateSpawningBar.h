// The HUD bar that fills while the player stands in a crate-spawning area.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vk::ui {
class Image;
class Text;
}  // namespace vk::ui

class LevelManager;

class CrateSpawningBar : public vk::Component {
public:
    vk::Ref<vk::ui::Text> textBox;
    vk::Ref<vk::ui::Text> progressText;
    vk::Ref<vk::ui::Image> progressImage;  // a filled image
    float progressPercent = 0.0f;
    vk::Ref<LevelManager> manager;

    void awake() override;

    void init();
    void updateProgress(float progress, float target);
    void resetProgress();
};
