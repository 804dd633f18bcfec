/*
 * Builds the pause box as a tree of objects on a canvas of its own and returns the root. A cover
 * dims the screen, and a centred panel above it carries the header, the message with its shadow,
 * and two buttons. A DialogBox on the root holds references to these parts, which is how later
 * code reaches them.
 */
#include "platform/core/gameobject.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/DialogBox.h"
#include "ui/HudStyle.h"
#include "ui/LevelHud.h"

namespace ui {

namespace {

namespace st = ui::style;
using vk::GameObject;
using vk::ui::TextAnchor;

constexpr vk::Vec2 kCentre{0.5f, 0.5f};

}  // namespace

vk::GameObject* buildPauseBox(vk::Scene& scene) {
    vk::Scene::BuildScope scope(scene);
    GameObject& root = st::screenCanvas(scene, "PauseBox", 50);
    root.addComponent<vk::ui::CanvasGroup>();
    auto* box = root.addComponent<DialogBox>();

    // The dimmed screen behind the box takes the taps meant for the game.
    st::image(st::fill(scene, root, "Dim"), {0.0f, 0.0f, 0.0f, 0.55f});
    GameObject& panel = st::element(scene, root, "Panel", kCentre, kCentre, {0.0f, 0.0f}, {560.0f, 320.0f});
    st::image(panel, st::kPanelStrong);
    // Anchor and pivot are both top centre, so the header starts 28 units below the panel's top
    // edge and, being 70 high, ends at 98.
    GameObject& header = st::element(scene, panel, "Header", {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -28.0f},
                                     {500.0f, 70.0f});
    box->textHeader = &st::text(header, "PAUSED", 56.0f, TextAnchor::MiddleCenter, st::kYellow);
    // The shadow is made before the text so that it lies behind it, two units to the right and two
    // lower.
    GameObject& shadow = st::element(scene, panel, "TextShadow", kCentre, kCentre, {2.0f, 8.0f}, {500.0f, 60.0f});
    box->textAreaShadow = &st::text(shadow, "", 26.0f, TextAnchor::MiddleCenter, {0.0f, 0.0f, 0.0f, 0.8f}, false);
    GameObject& text = st::element(scene, panel, "Text", kCentre, kCentre, {0.0f, 10.0f}, {500.0f, 60.0f});
    box->textArea = &st::text(text, "", 26.0f, TextAnchor::MiddleCenter, st::kLight, false);
    box->init("PAUSED", "THE GAME WAITS FOR YOU", nullptr);
    box->okBtn = &st::captionButton(scene, panel, "OkBtn", {0.5f, 0.0f}, {0.0f, 62.0f}, {260.0f, 70.0f}, "CONTINUE",
                         st::kBluishGreen, vk::ImageStore::kWhite);
    box->exitBtn = &st::captionButton(scene, panel, "ExitBtn", {1.0f, 1.0f}, {-6.0f, -6.0f}, {60.0f, 60.0f}, "\u2715",
                           st::kVermillion, st::disc());
    return &root;
}

}  // namespace ui
