// A window engine for the rendering tests: a small window with the renderer
// attached, skipped when no display can be opened.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/render/window_app.h"

namespace render_test {

struct Pixels {
    std::vector<uint8_t> rgba;  // top row first
    int width = 0, height = 0;

    // (x, y) with the origin bottom-left, like screen points.
    const uint8_t* at(int x, int y) const {
        return rgba.data() + (static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    }
    bool near(int x, int y, uint8_t r, uint8_t g, uint8_t b, int tolerance = 2) const {
        const uint8_t* p = at(x, y);
        return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
    }
};

class RenderTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    // The window's size; the sandbox test looks at a full-size frame.
    virtual std::pair<int, int> windowSize() const { return {kWidth, kHeight}; }

    void SetUp() override {
        auto [w, h] = windowSize();
        auto backend = vk::createWindowBackend({"render test", w, h, false, false, false});
        window = static_cast<vk::WindowBackend*>(backend.get());
        engine = std::make_unique<vk::Engine>(std::move(backend));
        if (!window->ready() || !vk::attachRenderer(*engine)) GTEST_SKIP() << "no display with OpenGL 3.3";
    }
    void TearDown() override { engine.reset(); }

    Pixels frame() {
        engine->runFrames(1);
        Pixels p;
        EXPECT_TRUE(vk::readFramePixels(p.rgba, p.width, p.height));
        return p;
    }

    vk::Scene& scene() { return engine->scene(); }

    vk::WindowBackend* window = nullptr;
    std::unique_ptr<vk::Engine> engine;
};

}  // namespace render_test
