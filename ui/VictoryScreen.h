// The victory screen: the finishing time, the secrets found, the stars and
// three objective boxes. Objectives met for the first time pay their coins
// and get their check marks a moment after the screen appears.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vk {
class GameObject;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace vk

class LevelManager;
class LevelStars;
class QuestBox;

class VictoryScreen : public vk::Component {
public:
    vk::Ref<QuestBox> box1;
    vk::Ref<QuestBox> box2;
    vk::Ref<QuestBox> box3;
    vk::Ref<vk::GameObject> secretsObject;
    vk::Ref<vk::ui::Button> retryBtn;
    vk::Ref<vk::ui::Button> levelSelectBtn;
    vk::Ref<vk::ui::Button> nextBtn;
    vk::Ref<vk::ui::Text> clockText;
    vk::Ref<vk::ui::Text> secretsText;
    vk::Ref<LevelStars> levelStars;
    vk::Ref<LevelManager> manager;
    std::vector<vk::Ref<vk::GameObject>> newObjectiveIcons;
    float delayTimer = 0.0f;
    bool delayActive = false;

    void update() override;

    void init();
    void setup(float finishTime, float targetTime, float numSecretsFound, float totalSecrets,
               const std::vector<int>& newObjectivesCompleted);
};
