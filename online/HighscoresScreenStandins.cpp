// Until the leaderboard lists are drawn, the overlay is a title, a busy line
// and a close button that gives the level back exactly as it was: the HUD
// shown again and the clock running.
#include <utility>

#include "level/LevelManager.h"
#include "online/HighscoresScreen.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

void HighscoresScreen::init(vk::GameObject* target) {
    targetUI = target;
    if (target) target->setActive(false);
    manager = LevelManager::instance;
    if (vk::ui::Text* t = topText.get()) t->text = "LEADERBOARD";
    if (vk::GameObject* busy = loadingScreen.get()) busy->setActive(true);
    currentListType = ListTypes::ALL;
    hasLoaded = false;
    hasSetup = false;
    if (vk::ui::Button* b = exitBtn.get()) {
        vk::Ref<HighscoresScreen> self = this;
        b->onClick.add([self] {
            if (HighscoresScreen* s = self.get()) s->exit();
        });
    }
}

void HighscoresScreen::initLists(std::vector<HighscoresUser> all, std::vector<HighscoresUser> month,
                                 std::vector<HighscoresUser> week, std::vector<HighscoresUser> day) {
    resultsAll = std::move(all);
    resultsMonth = std::move(month);
    resultsWeek = std::move(week);
    resultsDay = std::move(day);
    hasLoaded = true;
}

void HighscoresScreen::showError() { hasLoaded = false; }

void HighscoresScreen::exit() {
    if (vk::GameObject* target = targetUI.get()) target->setActive(true);
    vk::destroy(gameObject());
    vk::Time::setTimeScale(1.0f);
}
