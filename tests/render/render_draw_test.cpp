/*
 * Draws small scenes in a real window and judges them by reading pixels back: lighting, culling
 * masks, disabled objects, shadows, particles, sprites, changed meshes and screenshots. The
 * helpers set up a camera, a cube and a sun, and each test runs a frame after changing the scene.
 * Most checks compare a pixel with the clear colour, where a match means that nothing was drawn
 * there.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_kit.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "render/render_fixture.h"
#include "support/test_support.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace {

using render_test::Pixels;
using render_test::RenderTest;

// The clear colour in bytes, chosen so no lighting result lands on it by chance.
constexpr uint8_t kClear[3] = {51, 102, 153};

// The camera stands five units back on Z and looks at the origin, so an object placed there covers
// the middle pixel. The default mask has all 32 layer bits set.
vk::Camera& addCamera(vk::Scene& scene, uint32_t mask = 0xffffffffu) {
    vk::GameObject& go = scene.createObject("Camera");
    go.transform().setPosition({0.0f, 0.0f, -5.0f});
    auto* cam = go.addComponent<vk::Camera>();
    // Written as shares of 255 so that the cleared pixels read back as the bytes in kClear.
    cam->backgroundColor = {51 / 255.0f, 102 / 255.0f, 153 / 255.0f, 1.0f};
    cam->cullingMask = mask;
    return *cam;
}

vk::GameObject& addCube(vk::Scene& scene, int layer = 0) {
    vk::GameObject& go = scene.createObject("Cube");
    go.setLayer(layer);
    // Turned on two axes so that more than one face is in view.
    go.transform().setEulerAngles({20.0f, 30.0f, 0.0f});
    auto* r = go.addComponent<vk::MeshRenderer>();
    r->mesh = vk::meshkit::box(vk::Vec3(1.5f));
    r->setMaterial(vk::makeMaterial("Red", {0.9f, 0.2f, 0.1f, 1.0f}));
    return go;
}

void addSun(vk::Scene& scene) {
    vk::GameObject& go = scene.createObject("Sun");
    go.transform().setEulerAngles({50.0f, -30.0f, 0.0f});
    auto* l = go.addComponent<vk::Light>();
    l->type = vk::LightType::Directional;
    l->shadows = vk::LightShadows::Soft;
}

TEST_F(RenderTest, LitCubeCoversTheCentreAndLeavesTheCornersClear) {
    addCamera(scene());
    addCube(scene());
    addSun(scene());
    Pixels p = frame();
    ASSERT_EQ(p.width, kWidth);
    ASSERT_EQ(p.height, kHeight);
    // A wider tolerance than for the corners: the centre must differ clearly from the clear
    // colour, not by a rounding step.
    EXPECT_FALSE(p.near(kWidth / 2, kHeight / 2, kClear[0], kClear[1], kClear[2], 8));
    // Red dominates where the cube is lit.
    const uint8_t* c = p.at(kWidth / 2, kHeight / 2);
    EXPECT_GT(c[0], c[2]);
    // The corner pixels show that the cube does not fill the frame and that the clear colour is
    // exact.
    for (auto [x, y] : {std::pair{0, 0}, {kWidth - 1, 0}, {0, kHeight - 1}, {kWidth - 1, kHeight - 1}})
        EXPECT_TRUE(p.near(x, y, kClear[0], kClear[1], kClear[2])) << x << "," << y;
}

TEST_F(RenderTest, FacesTowardTheSunAreBrighterThanFacesAway) {
    addCamera(scene());
    vk::GameObject& cube = addCube(scene());
    // Undoes the helper's tilt, so that one face looks straight at the camera and the sun's
    // direction alone decides its brightness.
    cube.transform().setEulerAngles({0.0f, 0.0f, 0.0f});
    // A sun behind the camera lights the face we see; one behind the cube leaves it in ambient light.
    vk::GameObject& sun = scene().createObject("Sun");
    auto* l = sun.addComponent<vk::Light>();
    l->type = vk::LightType::Directional;
    sun.transform().setForward({0.0f, 0.0f, 1.0f});
    Pixels front = frame();
    sun.transform().setForward({0.0f, 0.0f, -1.0f});
    Pixels back = frame();
    // The sum is done in int, so adding 40 to a byte cannot wrap around.
    EXPECT_GT(front.at(kWidth / 2, kHeight / 2)[0], back.at(kWidth / 2, kHeight / 2)[0] + 40);
}

TEST_F(RenderTest, CullingMaskHidesALayer) {
    struct Case {
        int layer;
        uint32_t mask;
        bool visible;
    };
    // Bit n of the mask stands for layer n. The three cases are a mask without the cube's layer, a
    // mask with that layer alone, and a mask lacking some other layer.
    for (const Case& c : {Case{8, ~(1u << 8), false}, Case{8, 1u << 8, true}, Case{0, ~(1u << 8), true}}) {
        // Each case starts from an empty scene; otherwise the camera and cube of the previous case
        // would still be drawn.
        scene().clearAll();
        addCamera(scene(), c.mask);
        addCube(scene(), c.layer);
        addSun(scene());
        Pixels p = frame();
        EXPECT_EQ(!p.near(kWidth / 2, kHeight / 2, kClear[0], kClear[1], kClear[2], 8), c.visible)
            << "layer " << c.layer << " mask " << std::hex << c.mask;
    }
}

TEST_F(RenderTest, DisabledRendererAndInactiveObjectAreNotDrawn) {
    addCamera(scene());
    vk::GameObject& cube = addCube(scene());
    addSun(scene());
    cube.getComponent<vk::MeshRenderer>()->setEnabled(false);
    EXPECT_TRUE(frame().near(kWidth / 2, kHeight / 2, kClear[0], kClear[1], kClear[2]));
    // Enabled again before the object is deactivated, so that the next empty frame can only come
    // from the inactive object.
    cube.getComponent<vk::MeshRenderer>()->setEnabled(true);
    cube.setActive(false);
    EXPECT_TRUE(frame().near(kWidth / 2, kHeight / 2, kClear[0], kClear[1], kClear[2]));
    cube.setActive(true);
    // Shows that both switches can be undone; the empty frames above were not caused by a cube
    // that was never visible.
    EXPECT_FALSE(frame().near(kWidth / 2, kHeight / 2, kClear[0], kClear[1], kClear[2], 8));
}

TEST_F(RenderTest, ShadowDarkensTheFloorBehindACube) {
    vk::Camera& cam = addCamera(scene());
    cam.transform().setPosition({0.0f, 6.0f, -6.0f});
    cam.transform().lookAt({0.0f, 0.0f, 0.0f});
    vk::GameObject& floor = scene().createObject("Floor");
    auto* fr = floor.addComponent<vk::MeshRenderer>();
    fr->mesh = vk::meshkit::box({20.0f, 0.2f, 20.0f});
    fr->setMaterial(vk::makeMaterial("Grey", {0.8f, 0.8f, 0.8f, 1.0f}));
    // Half the thickness below zero, which puts the top of the floor at y = 0, where the sampled
    // points lie.
    floor.transform().setPosition({0.0f, -0.1f, 0.0f});
    vk::GameObject& pillar = scene().createObject("Pillar");
    auto* pr = pillar.addComponent<vk::MeshRenderer>();
    pr->mesh = vk::meshkit::box({1.0f, 4.0f, 1.0f});
    pillar.transform().setPosition({0.0f, 2.0f, 0.0f});
    vk::GameObject& sun = scene().createObject("Sun");
    auto* l = sun.addComponent<vk::Light>();
    l->type = vk::LightType::Directional;
    l->shadows = vk::LightShadows::Hard;
    // Light falling towards +X at 45 degrees: the shadow lies on the floor at x > 0.
    sun.transform().setForward(glm::normalize(vk::Vec3(1.0f, -1.0f, 0.0f)));
    engine->runFrames(1);
    // The pillar is 4 high and its side is at x = 0.5, so at 45 degrees its shadow reaches to x =
    // 4.5 and covers x = 2. The point at x = -2 mirrors it on the lit side.
    vk::Vec3 shade = cam.worldToScreenPoint({2.0f, 0.0f, 0.0f});
    vk::Vec3 open = cam.worldToScreenPoint({-2.0f, 0.0f, 0.0f});
    Pixels p = frame();
    int shaded = p.at(static_cast<int>(shade.x), static_cast<int>(shade.y))[0];
    int lit = p.at(static_cast<int>(open.x), static_cast<int>(open.y))[0];
    EXPECT_LT(shaded + 40, lit);
    l->shadows = vk::LightShadows::None;
    Pixels q = frame();
    // With shadows off, the same spot must be as bright as the open floor, which proves that the
    // shadow made it dark and not its place or angle.
    EXPECT_NEAR(q.at(static_cast<int>(shade.x), static_cast<int>(shade.y))[0], lit, 6);
}

TEST_F(RenderTest, ParticlesAndSpritesDrawOverTheClearColour) {
    addCamera(scene());
    vk::GameObject& fx = scene().createObject("Sparks");
    auto* ps = fx.addComponent<vk::ParticleSystem>();
    // Without speed the particle stays at the origin, in front of the pixel that is sampled.
    ps->startSpeed = 0.0f;
    ps->startSize = 3.0f;
    ps->startColor = {1.0f, 1.0f, 0.0f, 1.0f};
    ps->emission.rateOverTime = 0.0f;
    // One particle at time zero and no steady rate, so the outcome does not depend on how long the
    // frame takes.
    ps->emission.bursts = {{0.0f, 1}};
    // Starts the system over once the settings above are in place, so that the burst is emitted
    // with them.
    ps->stop();
    ps->play();
    EXPECT_FALSE(frame().near(kWidth / 2, kHeight / 2, kClear[0], kClear[1], kClear[2], 8));
    scene().destroy(fx);
    // The particle has to be gone before the sprite is added, or it could hide a sprite that fails
    // to draw.
    EXPECT_TRUE(frame().near(kWidth / 2, kHeight / 2, kClear[0], kClear[1], kClear[2]));
    vk::GameObject& s = scene().createObject("Sprite");
    auto* sr = s.addComponent<vk::SpriteRenderer>();
    sr->color = {0.0f, 1.0f, 0.0f, 1.0f};
    sr->size = {2.0f, 2.0f};
    Pixels p = frame();
    EXPECT_TRUE(p.near(kWidth / 2, kHeight / 2, 0, 255, 0, 3));
}

TEST_F(RenderTest, DynamicMeshIsUploadedAgainWhenItChanges) {
    addCamera(scene());
    vk::GameObject& go = scene().createObject("Marks");
    auto* r = go.addComponent<vk::MeshRenderer>();
    auto mesh = std::make_shared<vk::Mesh>();
    mesh->dynamic = true;
    mesh->vertices = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
    mesh->colors.assign(4, vk::rgb(0, 0, 0));
    // Two triangles that share the diagonal from corner 0 to corner 2 form the square.
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    mesh->recalculateBounds();
    mesh->markModified();
    r->mesh = mesh;
    auto mat = vk::makeMaterial("Unlit", vk::Color::white());
    mat->unlit = true;
    r->setMaterial(mat);
    EXPECT_TRUE(frame().near(kWidth / 2, kHeight / 2, 0, 0, 0));
    // Rewrite the same buffers in place: white now, shifted off the centre.
    for (vk::Vec3& v : mesh->vertices) v.x += 3.0f;
    mesh->colors.assign(4, vk::rgb(1, 1, 1));
    mesh->recalculateBounds();
    // The arrays keep their lengths, so their sizes do not reveal the change; this call is what
    // announces it. Bounds are recomputed first because the vertices have moved.
    mesh->markModified();
    Pixels p = frame();
    EXPECT_TRUE(p.near(kWidth / 2, kHeight / 2, kClear[0], kClear[1], kClear[2]));
    // The middle of the shifted square, mapped to the pixel where white is expected.
    vk::Vec3 s = vk::Camera::main()->worldToScreenPoint({3.0f, 0.0f, 0.0f});
    EXPECT_TRUE(p.near(static_cast<int>(s.x), static_cast<int>(s.y), 255, 255, 255));
}

TEST_F(RenderTest, ScreenshotIsAPngOfTheWindowSize) {
    addCamera(scene());
    addCube(scene());
    addSun(scene());
    engine->runFrames(2);
    testing_support::TempDir dir;
    std::string path = (dir.path() / "shot.png").string();
    ASSERT_TRUE(vk::saveScreenshot(path));
    int w = 0, h = 0, n = 0;
    // Asking for four channels fixes the step at four bytes per pixel, whatever the file itself
    // stores.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    // The PNG's top-left pixel is the clear colour, its centre the cube.
    EXPECT_NEAR(data[0], kClear[0], 2);
    EXPECT_NEAR(data[2], kClear[2], 2);
    // For 320 by 240 this is (120 * 320 + 160) * 4 = 154240, the red byte of the middle pixel;
    // blue follows two bytes later.
    size_t centre = (static_cast<size_t>(h / 2) * static_cast<size_t>(w) + static_cast<size_t>(w / 2)) * 4;
    EXPECT_GT(data[centre], data[centre + 2]);
    stbi_image_free(data);
}

TEST_F(RenderTest, ScreenshotToAnUnwritablePathFails) {
    addCamera(scene());
    testing_support::TempDir dir;
    // The folder "missing" is never created, so the file cannot be opened, and the failure has to
    // come back as false.
    EXPECT_FALSE(vk::saveScreenshot((dir.path() / "missing" / "shot.png").string()));
}

}  // namespace
