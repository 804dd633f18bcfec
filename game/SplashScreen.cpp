/*
 * Leaves the splash for the menu or a tutorial, with one test of tutorial state choosing the
 * loading screen type, the scene and whether menu music starts.
 */
#include "game/SplashScreen.h"

#include "audio/AudioManager.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "platform/core/scene_manager.h"
#include "ui/LoadingScreen.h"

namespace {

bool goesToMenu() {
    // The record is dereferenced first, so playerData must be set even when skipTutorial is true.
    return GameManager::playerData->TutorialsData.basicTutorialCompleted || GameManager::skipTutorial;
}

}  // namespace

std::string SplashScreen::nextScene() {
    if (goesToMenu()) return "ArcadeSelect";
    switch (GameManager::arcadeLevelMode) {
        case GameManager::ArcadeLevelsMode::TANK: return "scenes/ARCADE/TUTORIAL_TANK";
        case GameManager::ArcadeLevelsMode::SNIPER: return "scenes/ARCADE/TUTORIAL_SNIPER";
        // Any mode other than TANK or SNIPER gets the rifle tutorial.
        default: return "scenes/ARCADE/TUTORIAL_RIFLE";
    }
}

void SplashScreen::start() {
    GameManager::GAME_STATE = GameManager::GameStates::SPLASH;
    GameManager::init();
    if (LoadingScreen* screen = loadingScreen.get())
        screen->init(goesToMenu() ? LoadingScreen::LoadingTypes::DEFAULT : LoadingScreen::LoadingTypes::TUTORIAL, false);
    GameManager::Save();
    // Taken before the load, so the music choice can't be altered by flags that change during it.
    bool menu = goesToMenu();
    vk::SceneManager::load(nextScene());
    if (menu) {
        if (AudioManager* audio = AudioManager::instance.get()) audio->playTrack(AudioManager::MusicTracks::MENU);
    }
}
