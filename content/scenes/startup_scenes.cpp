#include "content/scenes/startup_scenes.h"

#include "audio/AudioManager.h"
#include "content/scenes/hub_standin.h"
#include "content/scenes/tutorial_scenes.h"
#include "game/GameManager.h"
#include "game/SplashScreen.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/LevelHud.h"
#include "ui/LoadingScreen.h"

namespace {

vk::GameObject* buildLoadingScreen(vk::Scene& scene) { return ui::buildLoadingScreen(scene); }

// The line across the top of the hub that tells the player why the record was
// recovered or why nothing will be saved this run (GameManager::recoveryNotice).
void addRecoveryNotice(vk::Scene& scene) {
    if (GameManager::recoveryNotice.empty()) return;
    vk::GameObject& canvas = scene.createObject("NoticeCanvas");
    canvas.addComponent<vk::ui::RectTransform>();
    canvas.addComponent<vk::ui::Canvas>()->sortingOrder = 10;
    auto* scaler = canvas.addComponent<vk::ui::CanvasScaler>();
    scaler->referenceResolution = {1280.0f, 720.0f};
    scaler->matchWidthOrHeight = 0.5f;

    vk::GameObject& line = scene.createObject("RecoveryNotice", &canvas.transform());
    auto* rt = line.addComponent<vk::ui::RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 1.0f};
    rt->anchoredPosition = {0.0f, -16.0f};
    rt->sizeDelta = {1200.0f, 90.0f};
    auto* text = line.addComponent<vk::ui::Text>();
    text->text = GameManager::recoveryNotice;
    text->richText = false;  // a path in the notice is shown as it is
    text->fontSize = 24.0f;
    text->alignment = vk::ui::TextAnchor::UpperCenter;
    text->color = {1.0f, 0.85f, 0.3f, 1.0f};
}

}  // namespace

void ensureAudioManager(vk::Scene& scene) {
    if (!AudioManager::instance.get()) scene.createObject("AudioManager").addComponent<AudioManager>();
}

void registerStartupScenes() {
    // The loading screen and the boxes any scene may open (pause, award, notices).
    ui::registerHudTemplates();

    vk::SceneManager::registerScene(kSplashScene, [](vk::Scene& scene) {
        ensureAudioManager(scene);
        vk::GameObject* loading = buildLoadingScreen(scene);
        auto* splash = scene.createObject("SplashScreen").addComponent<SplashScreen>();
        splash->loadingScreen = loading->getComponent<LoadingScreen>();
    });

    // The hub: for now a stand-in that starts the rifle arcade, with the
    // recovery notice when there is one.
    vk::SceneManager::registerScene("ArcadeSelect", [](vk::Scene& scene) {
        buildHubStandin(scene);
        addRecoveryNotice(scene);
    });
    // Where start-up sends a player whose basic tutorial is not done.
    registerTutorialScenes();
}
