// A small UI world for the UI tests: a headless engine, its UI system on a
// 800 x 600 screen, the bundled font from the source tree, and helpers that
// build canvases and widgets.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace ui_test {

inline void useSourceAssets() { vk::Resources::setAssetsFolder(std::string(VANTORAK_SOURCE_DIR) + "/assets"); }

class UiScene : public ::testing::Test {
protected:
    UiScene() {
        useSourceAssets();
        ui.setScreenSize(800, 600);
    }
    ~UiScene() override { vk::Resources::setAssetsFolder({}); }

    vk::Scene& scene() { return engine.scene(); }

    vk::GameObject& canvas(int sortingOrder = 0) {
        vk::GameObject& go = scene().createObject("Canvas");
        go.addComponent<vk::ui::RectTransform>();
        go.addComponent<vk::ui::Canvas>()->sortingOrder = sortingOrder;
        return go;
    }

    // A child rect of `size` centred at `centre` (in the parent's space,
    // measured from its bottom-left corner).
    vk::GameObject& rect(vk::GameObject& parent, vk::Vec2 centre, vk::Vec2 size, std::string name = "Rect") {
        vk::GameObject& go = scene().createObject(std::move(name), &parent.transform());
        auto* rt = go.addComponent<vk::ui::RectTransform>();
        rt->anchorMin = rt->anchorMax = {0.0f, 0.0f};
        rt->anchoredPosition = centre;
        rt->sizeDelta = size;
        return go;
    }

    vk::ui::Image* image(vk::GameObject& parent, vk::Vec2 centre, vk::Vec2 size, std::string name = "Image") {
        return rect(parent, centre, size, std::move(name)).addComponent<vk::ui::Image>();
    }

    // One frame, in which the queued input is dispatched.
    void frame() { engine.frame(1.0 / 60.0); }

    void click(vk::Vec2 at, int pointer = vk::ui::kMousePointer) {
        ui.pointerDown(pointer, at);
        ui.pointerUp(pointer, at);
        frame();
    }

    vk::Engine engine;
    vk::ui::UiSystem ui{engine};
};

}  // namespace ui_test
