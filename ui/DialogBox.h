// The small box over any screen: the pause box, the daily award and notices.
// Closing it lets time run again in a level. The award box pays the bonus of
// the coin upgrade on top of the award's coins.
#pragma once

#include <string>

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

class DialogBox : public vk::Component {
public:
    vk::Ref<vk::ui::Button> okBtn;
    vk::Ref<vk::ui::Button> exitBtn;
    vk::Ref<vk::ui::Text> textArea;
    vk::Ref<vk::ui::Text> textAreaShadow;
    vk::Ref<vk::ui::Text> textHeader;
    bool fade = true;  // fade in when created
    // The level controller when the scene has one.
    vk::Ref<LevelManager> manager;
    // Shown again on close.
    vk::Ref<vk::GameObject> targetUI;

    void awake() override;

    void init(const std::string& headerText, const std::string& text, vk::GameObject* targetUI);
    void initAward(int numCoins, bool playSound, vk::GameObject* targetUI);
    void exit();

    // The coin-upgrade bonus on an award of numCoins.
    float awardBonus(int numCoins);
    // Creates "prefabs/UI/AwardBox" and fills it for the award; the box shows
    // targetUI again when it closes. Null (logged) without the template.
    static DialogBox* openAward(int numCoins, vk::GameObject* targetUI);

private:
    bool awardPaid = false;
};
