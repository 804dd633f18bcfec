/*
 * Builds a small title screen whose one action is to load the rifle arcade. The builder makes the
 * camera, the component that listens for keys, and a canvas with its texts and button. Key presses
 * and the button's click both end in the component's play(), which lets only the first one
 * through.
 */
#include "content/scenes/hub_standin.h"

#include "platform/core/component.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/color.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace {

using vk::Color;
using vk::Vec2;

// Starts the rifle arcade once, from the button or from Enter, Space or the
// pad's first button, so that a player without a mouse is not stuck here.
class HubStandin : public vk::Component {
public:
    void update() override {
        if (vk::Input::getKeyDown(vk::KeyCode::Return) || vk::Input::getKeyDown(vk::KeyCode::Space) ||
            vk::Input::getKeyDown("joystick button 0"))
            play();
    }

    void play() {
        // A key and a click can arrive in the same frame, or again before the scene changes; the
        // flag keeps that to one load. It is never reset, so a hub built anew starts with its own.
        if (started_) return;
        started_ = true;
        vk::SceneManager::load(kRifleArcadeScene);
    }

private:
    bool started_ = false;
};

vk::GameObject& rect(vk::Scene& scene, vk::GameObject& parent, const char* name, Vec2 anchor, Vec2 pos, Vec2 size) {
    vk::GameObject& go = scene.createObject(name, &parent.transform());
    auto* rt = go.addComponent<vk::ui::RectTransform>();
    // With both anchors on one point, sizeDelta is the full size, and pos runs from that point of
    // the parent to the same point of the rect. The play button, centred at -40 and 84 high, spans
    // -82 to 2 about the middle of the canvas.
    rt->anchorMin = rt->anchorMax = rt->pivot = anchor;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return go;
}

vk::ui::Text& label(vk::GameObject& go, const char* text, float size, Color color) {
    auto* t = go.addComponent<vk::ui::Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = vk::ui::TextAnchor::MiddleCenter;
    t->color = color;
    return *t;
}

}  // namespace

void buildHubStandin(vk::Scene& scene) {
    vk::GameObject& camGo = scene.createObject("Main Camera");
    camGo.tag = "MainCamera";
    camGo.addComponent<vk::Camera>()->backgroundColor = vk::hexColor(0x1d2a38);

    vk::GameObject& hub = scene.createObject("ArcadeSelect");
    auto* standin = hub.addComponent<HubStandin>();

    vk::GameObject& canvas = scene.createObject("HubCanvas");
    canvas.addComponent<vk::ui::RectTransform>();
    canvas.addComponent<vk::ui::Canvas>();
    auto* scaler = canvas.addComponent<vk::ui::CanvasScaler>();
    scaler->referenceResolution = {1280.0f, 720.0f};
    // Width and height weigh equally when the screen is not 16:9 like the reference.
    scaler->matchWidthOrHeight = 0.5f;

    vk::GameObject& title = rect(scene, canvas, "Title", {0.5f, 0.5f}, {0.0f, 150.0f}, {900.0f, 110.0f});
    label(title, "VANTORAK", 88.0f, Color::white()).bold = true;
    vk::GameObject& mode = rect(scene, canvas, "Mode", {0.5f, 0.5f}, {0.0f, 70.0f}, {900.0f, 40.0f});
    label(mode, "Rifle arcade", 30.0f, vk::hexColor(0xffd24a));

    vk::GameObject& button = rect(scene, canvas, "PlayButton", {0.5f, 0.5f}, {0.0f, -40.0f}, {320.0f, 84.0f});
    auto* bg = button.addComponent<vk::ui::Image>();
    bg->color = vk::hexColor(0x2f8f5b);
    auto* b = button.addComponent<vk::ui::Button>();
    b->targetGraphic = bg;
    // The click handler goes through a Ref and tests it, so it does nothing if the component can
    // no longer be reached.
    vk::Ref<HubStandin> ref(standin);
    b->onClick.add([ref] {
        if (HubStandin* h = ref.get()) h->play();
    });
    // A child of the button with the same size, so the text stays centred on it wherever the
    // button is moved.
    vk::GameObject& playText = rect(scene, button, "Label", {0.5f, 0.5f}, {0.0f, 0.0f}, {320.0f, 84.0f});
    label(playText, "PLAY", 40.0f, Color::white()).bold = true;

    vk::GameObject& keys = rect(scene, canvas, "Keys", {0.5f, 0.5f}, {0.0f, -120.0f}, {900.0f, 30.0f});
    label(keys, "Enter, Space or the pad's A button also start", 20.0f, {1.0f, 1.0f, 1.0f, 0.7f});
}
