// The boxes that pop up over any screen, built in code: the dialog box for
// notices, the daily award box, the yes / no box and the stand-in for the
// leaderboard screen. Each is a canvas of its own above the HUD.
#include <string>

#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/ConfirmBox.h"
#include "ui/DialogBox.h"
#include "ui/HudStyle.h"
#include "ui/LevelHud.h"

namespace ui {

namespace {

namespace st = ui::style;
using vk::GameObject;
using vk::Vec2;
using vk::ui::Color;
using vk::ui::TextAnchor;

constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Color kShadow{0.0f, 0.0f, 0.0f, 0.8f};

// The dimmed screen and the centred panel every box sits on. The dim takes
// the taps meant for what lies behind.
GameObject& boxPanel(vk::Scene& scene, GameObject& root, Vec2 size) {
    st::image(st::fill(scene, root, "Dim"), {0.0f, 0.0f, 0.0f, 0.55f});
    GameObject& panel = st::element(scene, root, "Panel", kCentre, kCentre, {0.0f, 0.0f}, size);
    st::image(panel, st::kPanelStrong);
    return panel;
}

vk::ui::Text& line(vk::Scene& scene, GameObject& parent, const std::string& name, Vec2 pos, Vec2 size, float fontSize,
                   Color colour, const std::string& text = "") {
    GameObject& go = st::element(scene, parent, name, kCentre, kCentre, pos, size);
    return st::text(go, text, fontSize, TextAnchor::MiddleCenter, colour, false);
}

vk::ui::Button& closeCross(vk::Scene& scene, GameObject& panel) {
    return st::captionButton(scene, panel, "ExitBtn", {1.0f, 1.0f}, {-6.0f, -6.0f}, {60.0f, 60.0f}, "\u2715",
                             st::kVermillion, st::disc());
}

// A dialog box: header, two lines of text with their shadow, an OK button
// and a close cross; both buttons close it.
GameObject& dialog(vk::Scene& scene, const std::string& name, const std::string& ok, Color headerColour,
                   GameObject** panelOut = nullptr) {
    GameObject& root = st::screenCanvas(scene, name, 50);
    root.addComponent<vk::ui::CanvasGroup>();
    auto* box = root.addComponent<DialogBox>();
    GameObject& panel = boxPanel(scene, root, {600.0f, 360.0f});
    GameObject& header = st::element(scene, panel, "Header", {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -28.0f},
                                     {520.0f, 70.0f});
    box->textHeader = &st::text(header, "", 56.0f, TextAnchor::MiddleCenter, headerColour);
    box->textAreaShadow = &line(scene, panel, "TextShadow", {2.0f, 8.0f}, {540.0f, 110.0f}, 28.0f, kShadow);
    box->textArea = &line(scene, panel, "Text", {0.0f, 10.0f}, {540.0f, 110.0f}, 28.0f, st::kLight);
    box->okBtn = &st::captionButton(scene, panel, "OkBtn", {0.5f, 0.0f}, {0.0f, 62.0f}, {260.0f, 70.0f}, ok,
                                    st::kBluishGreen, vk::ImageStore::kWhite);
    box->exitBtn = &closeCross(scene, panel);
    if (panelOut) *panelOut = &panel;
    return root;
}

}  // namespace

vk::GameObject* buildDialogBox(vk::Scene& scene) {
    vk::Scene::BuildScope scope(scene);
    return &dialog(scene, "DialogBox", "OK", st::kYellow);
}

vk::GameObject* buildAwardBox(vk::Scene& scene) {
    vk::Scene::BuildScope scope(scene);
    GameObject* panel = nullptr;
    GameObject& root = dialog(scene, "AwardBox", "COLLECT", st::kYellow, &panel);
    // A row of coins over the header, so the box reads as a reward at a glance.
    line(scene, *panel, "Coins", {0.0f, 205.0f}, {300.0f, 60.0f}, 48.0f, st::kYellow, "\u25c9 \u25c9 \u25c9");
    return &root;
}

vk::GameObject* buildConfirmBox(vk::Scene& scene) {
    vk::Scene::BuildScope scope(scene);
    GameObject& root = st::screenCanvas(scene, "ConfirmBox", 55);
    GameObject& panel = boxPanel(scene, root, {600.0f, 320.0f});
    auto* box = root.addComponent<ConfirmBox>();
    box->textAreaShadow = &line(scene, panel, "TextShadow", {2.0f, 38.0f}, {520.0f, 120.0f}, 30.0f, kShadow);
    box->textArea = &line(scene, panel, "Text", {0.0f, 40.0f}, {520.0f, 120.0f}, 30.0f, st::kLight);
    box->yesBtn = &st::captionButton(scene, panel, "YesBtn", {0.5f, 0.0f}, {-140.0f, 62.0f}, {220.0f, 70.0f}, "YES",
                                     st::kBluishGreen, vk::ImageStore::kWhite);
    box->noBtn = &st::captionButton(scene, panel, "NoBtn", {0.5f, 0.0f}, {140.0f, 62.0f}, {220.0f, 70.0f}, "NO",
                                    st::kBlue, vk::ImageStore::kWhite);
    box->exitBtn = &closeCross(scene, panel);
    return &root;
}

}  // namespace ui
