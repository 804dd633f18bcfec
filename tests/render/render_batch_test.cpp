/*
 * Renders two boxes that share a mesh and a base material but have their own tints, and checks
 * that they come out in their own colours from a single draw call. The table runs the same scene
 * once tinted through the unlit colour and once through the emission of a lit surface.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/mesh_kit.h"
#include "platform/render/mesh_renderer.h"
#include "render/render_fixture.h"

namespace {

using render_test::Pixels;
using render_test::RenderTest;

struct TintCase {
    const char* name;
    bool unlit;
    // The shared material's colour and emission, and what each object's own
    // copy is changed to; with a black lit surface only the emission shows.
    vk::Color base;
    // Also the exact colours expected on screen, for the object at negative x and the one at
    // positive x.
    vk::Color left, right;
    // Selects which field of the object's own material receives the tint.
    bool throughEmission;
};

class BatchedTints : public RenderTest, public ::testing::WithParamInterface<TintCase> {};

TEST_P(BatchedTints, TwoTintsOfOneMeshDrawInTheirOwnColoursInOneCall) {
    const TintCase& c = GetParam();
    vk::GameObject& camGo = scene().createObject("Camera");
    camGo.transform().setPosition({0.0f, 0.0f, -6.0f});
    auto* cam = camGo.addComponent<vk::Camera>();
    cam->backgroundColor = vk::Color::black();
    auto mesh = vk::meshkit::box(vk::Vec3(1.5f));
    auto shared = vk::makeMaterial("Enemy", c.base);
    shared->unlit = c.unlit;
    vk::MeshRenderer* sides[2];
    for (int i = 0; i < 2; ++i) {
        vk::GameObject& go = scene().createObject("Enemy");
        go.transform().setPosition({i == 0 ? -1.5f : 1.5f, 0.0f, 0.0f});
        sides[i] = go.addComponent<vk::MeshRenderer>();
        sides[i]->mesh = mesh;
        sides[i]->setSharedMaterial(shared);
        // Asking for the material after sharing it gives this renderer its own copy, so writing a
        // tint here leaves the other box alone.
        vk::Material* own = sides[i]->material();
        (c.throughEmission ? own->emissionColor : own->color) = i == 0 ? c.left : c.right;
    }
    Pixels p = frame();
    EXPECT_EQ(window->renderer()->lastDrawCalls(), 1) << "both objects in one instanced draw";
    for (int i = 0; i < 2; ++i) {
        vk::Vec3 s = cam->worldToScreenPoint(sides[i]->transform().position());
        const vk::Color& want = i == 0 ? c.left : c.right;
        // Adding a half rounds to the nearest byte: 0.5 becomes 128, where plain truncation would
        // give 127.
        auto byte = [](float v) { return static_cast<uint8_t>(v * 255.0f + 0.5f); };
        const uint8_t* got = p.at(static_cast<int>(s.x), static_cast<int>(s.y));
        EXPECT_TRUE(p.near(static_cast<int>(s.x), static_cast<int>(s.y), byte(want.r), byte(want.g), byte(want.b), 3))
            << (i == 0 ? "left" : "right") << " drew " << int(got[0]) << "," << int(got[1]) << "," << int(got[2]);
    }
}

// The last argument names each test after its table row.
INSTANTIATE_TEST_SUITE_P(
    Table, BatchedTints,
    ::testing::Values(TintCase{"UnlitColour", true, vk::Color::white(), {1, 0, 0, 1}, {0, 0, 1, 1}, false},
                      TintCase{"LitEmission", false, vk::Color::black(), {0, 1, 0, 1}, {1, 0.5f, 0, 1}, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
