// Stands in for the leaderboard screen until it lands: the high-score
// buttons open it over a level with the HUD hidden and the clock stopped,
// and its close button undoes exactly that (the HUD shows again, time runs
// at scale 1) and removes it, so it can be opened again.
//
// How a level opens it, in place of creating the leaderboard screen:
//     if (HighscoresStandinScreen::isOpen()) return;
//     HighscoresStandinScreen::open(&hud->gameObject());
// open() hides the given HUD root and sets the time scale to 0 itself.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vk {
class GameObject;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace vk

class HighscoresStandinScreen : public vk::Component {
public:
    vk::Ref<vk::ui::Button> closeBtn;
    vk::Ref<vk::ui::Text> titleText;
    vk::Ref<vk::ui::Text> messageText;
    // The screen hidden while this one is open.
    vk::Ref<vk::GameObject> targetUI;

    void awake() override;

    // Creates "prefabs/UI/HighscoresStandin" over the scene, hides targetUI
    // and stops the clock. Null (logged) without the template.
    static HighscoresStandinScreen* open(vk::GameObject* targetUI);
    // True while one is open in the current scene.
    static bool isOpen();

    void init(vk::GameObject* targetUI);
    void close();

private:
    bool closed = false;
};
