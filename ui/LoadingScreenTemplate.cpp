/*
 * Builds the loading screen's object tree in code and wires its parts into the LoadingScreen
 * component, whose init and initHints later fill them. The pictures are gradients and simple
 * shapes made through the style helpers. The title, hint and background set here are starting
 * values, and the gamepad picture and close button begin hidden. Touch handling is settled last,
 * once every graphic exists.
 */
#include "platform/core/gameobject.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/HudStyle.h"
#include "ui/LevelHud.h"
#include "ui/LoadingScreen.h"

namespace ui {

namespace {

namespace st = ui::style;
using vk::GameObject;
using vk::ui::TextAnchor;

constexpr vk::Vec2 kCentre{0.5f, 0.5f};

}  // namespace

vk::GameObject* buildLoadingScreen(vk::Scene& scene) {
    vk::Scene::BuildScope scope(scene);
    GameObject& root = st::screenCanvas(scene, "LoadingScreen", 100);
    auto* loading = root.addComponent<LoadingScreen>();

    GameObject& bg = st::fill(scene, root, "Background");
    loading->bgImage = &st::image(bg, vk::ui::Color::white());
    // Campaign backgrounds by screen counter; arcade: the tank's, then the others'.
    loading->screenImages = {
        st::gradient("loading/olive", {0.30f, 0.34f, 0.22f, 1.0f}, {0.08f, 0.09f, 0.06f, 1.0f}),
        st::gradient("loading/dusk", {0.36f, 0.25f, 0.30f, 1.0f}, {0.07f, 0.06f, 0.10f, 1.0f}),
        st::gradient("loading/steel", {0.24f, 0.31f, 0.38f, 1.0f}, {0.05f, 0.07f, 0.09f, 1.0f}),
    };
    // The order is fixed by initHints, which takes index 0 for the tank mode and index 1 for the
    // others.
    loading->screenImagesArcade = {
        st::gradient("loading/arcade_tank", {0.38f, 0.28f, 0.16f, 1.0f}, {0.08f, 0.06f, 0.04f, 1.0f}),
        st::gradient("loading/arcade", {0.17f, 0.29f, 0.40f, 1.0f}, {0.04f, 0.06f, 0.10f, 1.0f}),
    };
    // initHints counts the list again at every call, so this value only serves readers that come
    // before it.
    loading->numScreens = static_cast<int>(loading->screenImages.size());
    // A starting picture until initHints chooses one; index 1 exists because the list was filled
    // just above.
    loading->bgImage.get()->sprite = loading->screenImagesArcade[1];

    GameObject& title = st::element(scene, root, "LoadingText", kCentre, kCentre, {0.0f, 40.0f}, {1000.0f, 90.0f});
    loading->loadingTitle = &st::text(title, "LOADING", 64.0f, TextAnchor::MiddleCenter);
    loading->loadingText = "LOADING";

    GameObject& hint = st::element(scene, root, "HintText", {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 70.0f},
                                   {1100.0f, 50.0f});
    // Empty until initHints writes the hint for the current mode.
    loading->hintTextArea = &st::text(hint, "", 28.0f, TextAnchor::MiddleCenter, st::kYellow);

    // A pad drawn from a bar and two grips, with the two thumb sticks.
    GameObject& pad = st::element(scene, root, "Gamepad", kCentre, kCentre, {0.0f, 60.0f}, {300.0f, 140.0f});
    // The body reaches from -95 to 95, and the grips, 110 wide and centred on those edges, carry
    // the shape out to -150 and 150, the full 300 of the pad. The sticks are added last so that
    // they lie over the grips.
    st::image(st::element(scene, pad, "Body", kCentre, kCentre, {0.0f, 10.0f}, {190.0f, 90.0f}), st::kLight);
    st::image(st::element(scene, pad, "GripL", kCentre, kCentre, {-95.0f, 0.0f}, {110.0f, 110.0f}), st::kLight,
              st::disc());
    st::image(st::element(scene, pad, "GripR", kCentre, kCentre, {95.0f, 0.0f}, {110.0f, 110.0f}), st::kLight,
              st::disc());
    st::image(st::element(scene, pad, "StickL", kCentre, kCentre, {-85.0f, 5.0f}, {40.0f, 40.0f}),
              st::kPanelStrong, st::disc());
    st::image(st::element(scene, pad, "StickR", kCentre, kCentre, {85.0f, 5.0f}, {40.0f, 40.0f}), st::kPanelStrong,
              st::disc());
    // initHints shows the picture when a joystick is connected and hides it again when none is.
    pad.setActive(false);
    loading->gamepad = &pad;

    loading->closeBtn = &st::captionButton(scene, root, "CloseBtn", {1.0f, 1.0f}, {-50.0f, -50.0f}, {64.0f, 64.0f}, "\u2715",
                                st::kPanelStrong, st::disc());
    // Neither init nor initHints shows this button; a caller that wants it has to activate its
    // object through closeBtn.
    loading->closeBtn.get()->gameObject().setActive(false);
    // Runs after all the parts are added, since a graphic created later would keep its own raycast
    // setting. The background is among those switched off, so it has to be switched on again after
    // the loop, not before.
    for (auto* g : root.getComponentsInChildren<vk::ui::Graphic>(true)) g->raycastTarget = false;
    // The loading screen swallows taps, so nothing under it is pressed while a scene loads.
    loading->bgImage.get()->raycastTarget = true;
    return &root;
}

}  // namespace ui
