// The leaderboard overlay of one arcade mode over a menu or a level: four
// periods (all time, month, week, day). It hides the screen that opened it
// and shows it again when it closes.
#pragma once

#include <vector>

#include "online/HighscoresUser.h"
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

inline constexpr const char* kHighscoresScreenPrefab = "prefabs/UI/HighscoresScreen";

class HighscoresScreen : public vk::Component {
public:
    enum class ListTypes { ALL = 0, MONTH = 1, WEEK = 2, DAY = 3 };

    vk::Ref<vk::ui::Button> exitBtn;
    vk::Ref<vk::ui::Text> topText;
    vk::Ref<vk::GameObject> loadingScreen;  // the busy indicator
    std::vector<HighscoresUser> resultsAll;
    std::vector<HighscoresUser> resultsMonth;
    std::vector<HighscoresUser> resultsWeek;
    std::vector<HighscoresUser> resultsDay;
    ListTypes currentListType = ListTypes::ALL;
    bool hasLoaded = false;
    bool hasSetup = false;
    vk::Ref<vk::GameObject> targetUI;
    vk::Ref<LevelManager> manager;

    void init(vk::GameObject* targetUI);
    // Only store: the frame update shows them.
    void initLists(std::vector<HighscoresUser> all, std::vector<HighscoresUser> month,
                   std::vector<HighscoresUser> week, std::vector<HighscoresUser> day);
    void showError();
    void exit();
};
