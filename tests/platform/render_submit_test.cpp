/*
 * Builds frames from small scenes and checks what lands in them: meshes grouped into instanced
 * batches, hidden objects left out, transparent ones sorted, lights chosen, and particles and
 * lines turned into vertices. The fixture's camera stands at z = -20 and looks along +z, and its
 * helpers add objects to the scene. build() returns a new frame each time, so a test can change
 * the scene and build again. Batches are only spans into the frame's instance or index arrays, so
 * contents are read through those.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_kit.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_frame.h"
#include "platform/render/render_submit.h"

namespace {

using vk::Vec3;

class Submit : public ::testing::Test {
protected:
    Submit() {
        vk::GameObject& go = scene().createObject("Camera");
        go.transform().setPosition({0.0f, 0.0f, -20.0f});
        cam = go.addComponent<vk::Camera>();
    }
    vk::Scene& scene() { return engine.scene(); }

    // The mesh may be null, which one test uses. The scene owns the renderer, so the reference
    // holds until its object is destroyed.
    vk::MeshRenderer& object(const vk::MeshPtr& mesh, const vk::MaterialPtr& mat, const Vec3& at, int layer = 0) {
        vk::GameObject& go = scene().createObject("Thing");
        go.setLayer(layer);
        go.transform().setPosition(at);
        auto* r = go.addComponent<vk::MeshRenderer>();
        r->mesh = mesh;
        r->setMaterial(mat);
        return *r;
    }
    vk::Light& sun(vk::LightShadows shadows, float intensity = 1.0f) {
        vk::GameObject& go = scene().createObject("Sun");
        go.transform().setForward({0.3f, -1.0f, 0.2f});
        auto* l = go.addComponent<vk::Light>();
        l->type = vk::LightType::Directional;
        l->shadows = shadows;
        l->intensity = intensity;
        return *l;
    }
    vk::RenderFrame build() {
        vk::RenderFrame f;
        vk::RenderSubmit::build(*cam, scene(), f);
        return f;
    }
    // Counts objects and not batches, so a check does not depend on how the objects were grouped.
    static uint32_t instancesIn(const std::vector<vk::MeshBatch>& batches) {
        uint32_t n = 0;
        for (const vk::MeshBatch& b : batches) n += b.instanceCount;
        return n;
    }

    vk::Engine engine;
    vk::Camera* cam = nullptr;
};

TEST_F(Submit, OneInstancedBatchPerMeshWhateverTheColours) {
    std::vector<vk::MeshPtr> meshes = {vk::meshkit::box(), vk::meshkit::icosphere(0.5f, 1), vk::meshkit::cone()};
    std::vector<vk::MaterialPtr> mats = {vk::makeMaterial("A", vk::rgb(1, 0, 0)), vk::makeMaterial("B", vk::rgb(0, 1, 0))};
    std::map<const vk::Mesh*, std::multiset<float>> redsByMesh;
    for (int i = 0; i < 60; ++i) {
        // The mesh changes at each step and the material after every three, so each mesh meets
        // both colours: steps 0 to 2 are red on the three meshes, 3 to 5 green. Sixty steps make
        // twenty such groups, ten of each colour.
        const vk::MaterialPtr& mat = mats[static_cast<size_t>(i / 3) % 2];
        const vk::MeshPtr& mesh = meshes[static_cast<size_t>(i) % 3];
        // Rows of eight, with x and y from -4 to 3, keep all sixty in view so that culling takes
        // none away.
        object(mesh, mat, {static_cast<float>(i % 8) - 4.0f, static_cast<float>(i / 8) - 4.0f, 0.0f});
        redsByMesh[mesh.get()].insert(mat->color.r);
    }
    vk::RenderFrame f = build();
    ASSERT_EQ(f.opaque.size(), 3u);
    EXPECT_EQ(instancesIn(f.opaque), 60u);
    std::set<const vk::Mesh*> seen;
    for (const vk::MeshBatch& b : f.opaque) {
        // insert() reports false for a mesh already seen, which means it had an earlier batch.
        EXPECT_TRUE(seen.insert(b.mesh).second) << "a mesh split over two batches";
        ASSERT_EQ(b.instanceCount, 20u);
        // Each instance carries its own renderer's colour: ten red, ten green.
        std::multiset<float> reds;
        for (uint32_t i = b.firstInstance; i < b.firstInstance + b.instanceCount; ++i) {
            ASSERT_LT(i, f.instances.size());
            reds.insert(f.instances[i].color.r);
        }
        EXPECT_EQ(reds, redsByMesh[b.mesh]);
    }
    // Colour travels with the instance, so two materials on three meshes cost three draws and not
    // six.
    EXPECT_EQ(f.drawCalls(), 3);
}

TEST_F(Submit, CullsByFrustumLayerAndEnabledState) {
    auto mesh = vk::meshkit::box();
    auto mat = vk::makeMaterial("M", vk::Color::white());
    object(mesh, mat, {0, 0, 0});
    object(mesh, mat, {0, 0, -40});    // behind the camera
    object(mesh, mat, {500, 0, 0});    // far off to the side
    object(mesh, mat, {0, 0, 5000});   // past the far plane
    object(mesh, mat, {1, 0, 0}, 8);   // a hidden layer
    vk::MeshRenderer& off = object(mesh, mat, {2, 0, 0});
    off.setEnabled(false);
    vk::MeshRenderer& gone = object(mesh, mat, {3, 0, 0});
    scene().destroy(gone.gameObject());
    // Run so that the destroyed object has left the scene before the first build.
    engine.frame(0.01);
    // Each bit stands for a layer, so this shows all but layer 8.
    cam->cullingMask = ~(1u << 8);
    EXPECT_EQ(instancesIn(build().opaque), 1u);
    cam->cullingMask = ~0u;
    // Opening the mask brings back only the object on layer 8. The others were left out for
    // reasons of their own.
    EXPECT_EQ(instancesIn(build().opaque), 2u);
    // A renderer without a mesh is skipped, not drawn as anything.
    object(nullptr, mat, {0, 1, 0});
    EXPECT_EQ(instancesIn(build().opaque), 2u);
}

TEST_F(Submit, TransparentThingsComeBackToFront) {
    auto mesh = vk::meshkit::box();
    auto glass = vk::makeMaterial("Glass", {1, 1, 1, 0.5f});
    glass->blend = vk::BlendMode::Transparent;
    // Added out of order on purpose. From the camera they are 25, 40, 15 and 30 away, so they must
    // be drawn with z at 20, 10, 5 and then -5.
    for (float z : {5.0f, 20.0f, -5.0f, 10.0f}) object(mesh, glass, {0, 0, z});
    vk::RenderFrame f = build();
    EXPECT_TRUE(f.opaque.empty());
    ASSERT_EQ(instancesIn(f.transparent), 4u);
    // Carried across batches, because the order must hold over the whole list and not just inside
    // one batch. It starts above any z used here.
    float last = 1e9f;
    for (const vk::MeshBatch& b : f.transparent)
        for (uint32_t i = b.firstInstance; i < b.firstInstance + b.instanceCount; ++i) {
            float z = f.instances[i].model[3].z;
            EXPECT_LT(z, last);
            last = z;
        }
}

TEST_F(Submit, ShadowCastersOnlyWithAShadowedSun) {
    auto mesh = vk::meshkit::box();
    auto mat = vk::makeMaterial("M", vk::Color::white());
    object(mesh, mat, {0, 0, 0});
    vk::MeshRenderer& noCast = object(mesh, mat, {1, 0, 0});
    // Still drawn as usual, but it must not be listed as a caster, so one caster is expected below
    // out of two objects.
    noCast.shadowCastingMode = vk::ShadowCastingMode::Off;
    EXPECT_FALSE(build().hasSun);
    vk::Light& l = sun(vk::LightShadows::None);
    vk::RenderFrame f = build();
    EXPECT_TRUE(f.hasSun);
    EXPECT_FALSE(f.sunShadows);
    EXPECT_TRUE(f.shadowCasters.empty());
    l.shadows = vk::LightShadows::Soft;
    f = build();
    EXPECT_TRUE(f.sunShadows);
    EXPECT_TRUE(f.softShadows);
    EXPECT_EQ(instancesIn(f.shadowCasters), 1u);
    // The shadow map's view holds the caster.
    glm::vec4 c = f.shadowMatrix * glm::vec4(0, 0, 0, 1);
    EXPECT_LE(std::abs(c.x / c.w), 1.0f);
    EXPECT_LE(std::abs(c.y / c.w), 1.0f);
    EXPECT_LE(std::abs(c.z / c.w), 1.0f);
}

TEST_F(Submit, TheBrightestSunLeadsAndOtherLightsAreCapped) {
    sun(vk::LightShadows::None, 0.5f);
    vk::Light& bright = sun(vk::LightShadows::None, 2.0f);
    // Twelve lamps and the dimmer sun make thirteen candidates. The size check needs kMaxLights to
    // be no more than that; raise it further and more lamps are needed.
    for (int i = 0; i < 12; ++i) {
        vk::GameObject& go = scene().createObject("Lamp");
        go.transform().setPosition({static_cast<float>(i) * 3.0f, 0.0f, 0.0f});
        go.addComponent<vk::Light>()->range = 2.0f;
    }
    vk::RenderFrame f = build();
    ASSERT_TRUE(f.hasSun);
    // The frame's light colour already includes the intensity, here 2.
    EXPECT_NEAR(f.sun.color.r, 2.0f * bright.color.r, 1e-5f);
    EXPECT_EQ(f.lights.size(), static_cast<size_t>(vk::RenderFrame::kMaxLights));
    // The dimmer sun is kept first among the rest, then the lamps nearest the camera.
    EXPECT_EQ(f.lights[0].type, 0);
    // The lamps run along x from 0 to 33 and the camera is at x = 0, so a smaller x is nearer.
    EXPECT_LT(f.lights[1].position.x, f.lights.back().position.x);
}

TEST_F(Submit, ParticlesBecomeCameraFacingQuads) {
    vk::GameObject& go = scene().createObject("Fx");
    auto* ps = go.addComponent<vk::ParticleSystem>();
    // Leaves only the three particles emitted below, so that the counts are exact.
    ps->stop(true, vk::ParticleStopBehavior::StopEmittingAndClear);
    ps->startSize = 2.0f;
    ps->startSpeed = 0.0f;
    ps->emit(3);
    vk::RenderFrame f = build();
    ASSERT_EQ(f.dynamicBatches.size(), 1u);
    // Three quads at six indices and four vertices each: 18 and 12.
    EXPECT_EQ(f.dynamicBatches[0].indexCount, 18u);
    ASSERT_EQ(f.dynamicVertices.size(), 12u);
    // Each quad is 2 x 2 in the camera's plane (z constant, facing it).
    const vk::DynamicVertex* v = f.dynamicVertices.data();
    // Corner 0 to 1 runs along x and 1 to 2 along y, so the two differences are the width and the
    // height.
    EXPECT_NEAR(v[1].position.x - v[0].position.x, 2.0f, 1e-4f);
    EXPECT_NEAR(v[2].position.y - v[1].position.y, 2.0f, 1e-4f);
    EXPECT_NEAR(v[0].position.z, v[2].position.z, 1e-4f);
}

TEST_F(Submit, LinesBecomeRibbonsWithWidthAndColourAlongThem) {
    vk::GameObject& go = scene().createObject("Line");
    auto* line = go.addComponent<vk::LineRenderer>();
    line->positions = {{-2, 0, 0}, {0, 0, 0}, {2, 0, 0}};
    line->startWidth = 1.0f;
    line->endWidth = 0.0f;
    line->startColor = vk::rgb(1, 0, 0);
    line->endColor = vk::rgb(0, 0, 1);
    vk::RenderFrame f = build();
    ASSERT_EQ(f.dynamicBatches.size(), 1u);
    EXPECT_EQ(f.dynamicBatches[0].indexCount, 12u);  // two segments
    // Each segment has four vertices of its own, so the middle point is not shared: 0 and 1 are
    // the two sides at the start, 6 and 7 those at the end.
    ASSERT_EQ(f.dynamicVertices.size(), 8u);
    const auto& v = f.dynamicVertices;
    // Seen from -Z the ribbon spreads along Y: full width at the start, none at the end.
    EXPECT_NEAR(std::abs(v[0].position.y - v[1].position.y), 1.0f, 1e-4f);
    EXPECT_NEAR(std::abs(v[6].position.y - v[7].position.y), 0.0f, 1e-4f);
    EXPECT_EQ(v[0].r, 255);
    EXPECT_EQ(v[6].b, 255);
    // A single point has no segment, so there must be no batch at all, not an empty one.
    line->positions.resize(1);
    EXPECT_TRUE(build().dynamicBatches.empty());
}

TEST_F(Submit, RenderersOfAnotherSceneAreSkipped) {
    auto mesh = vk::meshkit::box();
    auto mat = vk::makeMaterial("M", vk::Color::white());
    object(mesh, mat, {0, 0, 0});
    {
        vk::Engine other;
        vk::GameObject& go = other.scene().createObject("Elsewhere");
        // Left at the origin, where the camera would see it, so only its belonging to another
        // scene keeps it out.
        go.addComponent<vk::MeshRenderer>()->mesh = mesh;
        EXPECT_EQ(instancesIn(build().opaque), 1u);
    }
    // The other engine is gone by now, so this build also shows that nothing of its renderer
    // lingers.
    EXPECT_EQ(instancesIn(build().opaque), 1u);
}

}  // namespace
