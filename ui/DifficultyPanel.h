// The difficulty bar of arcade play.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vk::ui {
class Image;
}

class LevelManager;

class DifficultyPanel : public vk::Component {
public:
    vk::Ref<vk::ui::Image> progressImage;  // a filled image
    vk::Ref<LevelManager> manager;

    void start() override;

    void init(int level);
    void updateProgress(float progressPercent);
    void resetProgress();
};
