#include "ui/LoadingScreen.h"

#include "game/GameManager.h"
#include "game/PlayerData.h"

void LoadingScreen::init(LoadingTypes type, bool increaseHintID) {
    loadingType = type;
    switch (type) {
        case LoadingTypes::ADVERT: loadingText = "ADVERT"; break;
        case LoadingTypes::TUTORIAL: loadingText = "STARTING TUTORIAL"; break;
        default: loadingText = "LOADING"; break;
    }
    initHints();
    if (increaseHintID && GameManager::playerData) {
        auto& t = GameManager::playerData->TutorialsData;
        t.loadingHintID += 1;
        t.loadingScreenID += 1;
        GameManager::Save();
    }
}

void LoadingScreen::initHints() {}
