#include "content/scenes/startup_scenes.h"

#include "audio/AudioManager.h"
#include "game/SplashScreen.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "ui/LoadingScreen.h"

namespace {

vk::GameObject* buildLoadingScreen(vk::Scene& scene) {
    vk::GameObject& root = scene.createObject("LoadingScreen");
    root.addComponent<LoadingScreen>();
    return &root;
}

// Scenes whose own content arrives with the menus and the tutorials: for now
// they hold one object named after the scene, so that start-up can be run and
// checked end to end.
void registerPlaceholder(const char* name) {
    vk::SceneManager::registerScene(name, [name](vk::Scene& scene) { scene.createObject(name); });
}

}  // namespace

void registerStartupScenes() {
    vk::Resources::registerTemplate("prefabs/UI/LoadingScreen", buildLoadingScreen);

    vk::SceneManager::registerScene(kSplashScene, [](vk::Scene& scene) {
        if (!AudioManager::instance.get()) scene.createObject("AudioManager").addComponent<AudioManager>();
        vk::GameObject* loading = buildLoadingScreen(scene);
        auto* splash = scene.createObject("SplashScreen").addComponent<SplashScreen>();
        splash->loadingScreen = loading->getComponent<LoadingScreen>();
    });

    registerPlaceholder("ArcadeSelect");
    registerPlaceholder("scenes/ARCADE/TUTORIAL_RIFLE");
    registerPlaceholder("scenes/ARCADE/TUTORIAL_TANK");
    registerPlaceholder("scenes/ARCADE/TUTORIAL_SNIPER");
}
