// The high-score overlay's template: a dimmed screen that takes the taps
// meant for the level, a panel with the title, a busy line and a close
// button.
#include "online/HighscoresScreen.h"
#include "online/HighscoresScreenTemplate.h"
#include "platform/core/gameobject.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "ui/HudStyle.h"

namespace {

namespace st = ui::style;
using vk::GameObject;
using vk::ui::TextAnchor;

constexpr vk::Vec2 kCentre{0.5f, 0.5f};

// Builds the object tree and fills the references that HighscoresScreen works through. The button
// gets no click handler here; init adds it, so the overlay cannot be closed by its button until
// init has run.
GameObject* buildHighscoresScreen(vk::Scene& scene) {
    vk::Scene::BuildScope scope(scene);
    GameObject& root = st::screenCanvas(scene, "HighscoresScreen", 60);
    auto* screen = root.addComponent<HighscoresScreen>();
    st::image(st::fill(scene, root, "Dim"), {0.0f, 0.0f, 0.0f, 0.6f});
    GameObject& panel = st::element(scene, root, "Panel", kCentre, kCentre, {0.0f, 0.0f}, {640.0f, 420.0f});
    st::image(panel, st::kPanelStrong);
    GameObject& title = st::element(scene, panel, "Title", {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -28.0f},
                                    {560.0f, 70.0f});
    // init writes this same title again through topText, so a new wording has to be changed in
    // both places.
    screen->topText = &st::text(title, "LEADERBOARD", 52.0f, TextAnchor::MiddleCenter, st::kYellow);
    GameObject& busy = st::element(scene, panel, "Loading", kCentre, kCentre, {0.0f, 0.0f}, {560.0f, 60.0f});
    st::text(busy, "LOADING...", 28.0f, TextAnchor::MiddleCenter, st::kLight, false);
    // The reference is to the whole object rather than its text, because init shows it with
    // setActive.
    screen->loadingScreen = &busy;
    screen->exitBtn = &st::captionButton(scene, panel, "ExitBtn", {1.0f, 1.0f}, {-6.0f, -6.0f}, {60.0f, 60.0f},
                                         "\u2715", st::kVermillion, st::disc());
    return &root;
}

}  // namespace

// Registers under the constant from HighscoresScreen.h, so the template and its users share one
// name. The builder is only handed over here, not run.
void registerHighscoresScreenTemplate() {
    vk::Resources::registerTemplate(kHighscoresScreenPrefab, buildHighscoresScreen);
}
