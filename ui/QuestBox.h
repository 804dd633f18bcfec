// One objective box of the victory screen: its text and picture, the check
// mark shown once the objective is met, and the coins it pays.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/image/image_store.h"

namespace vk {
class GameObject;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace vk

class QuestBox : public vk::Component {
public:
    using Sprite = vk::ImageStore::Id;

    vk::Ref<vk::GameObject> completeBox;
    vk::Ref<vk::ui::Text> objectiveText;
    vk::Ref<vk::ui::Image> image;
    Sprite image_hostages = vk::ImageStore::kWhite;
    Sprite image_targets = vk::ImageStore::kWhite;
    Sprite image_checkmark = vk::ImageStore::kWhite;
    Sprite image_hp = vk::ImageStore::kWhite;
    Sprite image_time = vk::ImageStore::kWhite;
    Sprite image_skull = vk::ImageStore::kWhite;
    vk::Ref<vk::ui::Text> coinRewardText;
    vk::Ref<vk::ui::Text> coinRewardTextShadow;

    void awake() override;

    void initCoins(int numCoins);
    // The objective's text and picture.
    void show(const std::string& text, Sprite sprite);
};
