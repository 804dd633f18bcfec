/*
 * Renders the sandbox scene for twenty frames and judges it by pixels of the finished frame: sky
 * in a corner, planets where the camera projects them, shading across one planet, and white title
 * text. The fixture points the resource folder at the source tree, builds the UI on the engine and
 * then loads the scene. Teardown drops the UI first, while the engine it was built on is still
 * there.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/scenes/sandbox.h"
#include "platform/core/resources.h"
#include "platform/core/scene_manager.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_system.h"
#include "render/render_fixture.h"

namespace {

using render_test::Pixels;

class SandboxRender : public render_test::RenderTest {
protected:
    std::pair<int, int> windowSize() const override { return {1280, 720}; }

    void SetUp() override {
        vk::Resources::setAssetsFolder(std::string(VANTORAK_SOURCE_DIR) + "/assets");
        RenderTest::SetUp();
        if (IsSkipped()) return;
        ui = std::make_unique<vk::ui::UiSystem>(*engine);
        registerSandboxScene();
        vk::SceneManager::load(kSandboxScene);
    }
    // Also runs after a skipped SetUp, when ui is still null and its reset does nothing.
    void TearDown() override {
        ui.reset();
        RenderTest::TearDown();
        vk::Resources::setAssetsFolder({});
    }
    std::unique_ptr<vk::ui::UiSystem> ui;
};

TEST_F(SandboxRender, PlanetsAreLitAndShadedAndTheOverlayIsDrawn) {
    engine->runFrames(20);
    Pixels p = frame();
    vk::Camera* cam = vk::Camera::main();
    ASSERT_NE(cam, nullptr);
    const uint8_t sky[3] = {0x8c, 0xc3, 0xec};
    EXPECT_TRUE(p.near(p.width - 2, p.height - 2, sky[0], sky[1], sky[2], 3)) << "sky in the top-right corner";
    for (const char* name : {"Verdant", "Dune"}) {
        vk::GameObject* planet = scene().find(name);
        ASSERT_NE(planet, nullptr) << name;
        vk::Vec3 s = cam->worldToScreenPoint(planet->transform().position());
        EXPECT_FALSE(p.near(static_cast<int>(s.x), static_cast<int>(s.y), sky[0], sky[1], sky[2], 20)) << name;
    }
    // Shading: the green planet's lit and unlit sides differ clearly.
    vk::GameObject* verdant = scene().find("Verdant");
    vk::Vec3 c = verdant->transform().position();
    // The offsets are world units from the planet's centre, projected afterwards, so the sample
    // points follow the planet on screen.
    vk::Vec3 litSide = cam->worldToScreenPoint(c + vk::Vec3(-2.6f, 2.2f, -1.0f));
    vk::Vec3 darkSide = cam->worldToScreenPoint(c + vk::Vec3(2.9f, -1.8f, -0.8f));
    int lit = p.at(static_cast<int>(litSide.x), static_cast<int>(litSide.y))[1];
    int dark = p.at(static_cast<int>(darkSide.x), static_cast<int>(darkSide.y))[1];
    EXPECT_GT(lit, dark + 25);
    // The title is white text near the top-left corner.
    int bright = 0;
    // Rows count up from the bottom: in a frame 720 high these are rows 630 to 709. The sky's
    // channels are 140, 195 and 236, so plain sky never passes the test for 240.
    for (int y = p.height - 90; y < p.height - 10; ++y)
        for (int x = 20; x < 500; ++x)
            if (p.at(x, y)[0] > 240 && p.at(x, y)[1] > 240 && p.at(x, y)[2] > 240) ++bright;
    EXPECT_GT(bright, 20);
    EXPECT_TRUE(vk::saveScreenshot(std::string(VANTORAK_BINARY_DIR) + "/sandbox.png"));
}

}  // namespace
