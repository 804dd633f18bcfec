/*
 * Builds small scenes around one camera and checks the RenderFrame that RenderSubmit::build makes
 * from them. Objects go into the scene first, then build() runs, and the tests read back batch
 * lists whose firstInstance and instanceCount select a run of the frame's shared instances array.
 * Opaque objects are expected to group by mesh and material state, while colour, emission, texture
 * scale and offset, and shadow receiving travel with the instance. Transparent objects merge only
 * with neighbours in draw order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_kit.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_image.h"
#include "platform/render/render_frame.h"
#include "platform/render/render_submit.h"

namespace {

using vk::Vec3;

class Batching : public ::testing::Test {
protected:
    // The camera stands at z = -20 and keeps its default rotation, so the tests place objects at
    // greater z to put them farther away.
    Batching() {
        vk::GameObject& go = engine.scene().createObject("Camera");
        go.transform().setPosition({0.0f, 0.0f, -20.0f});
        cam = go.addComponent<vk::Camera>();
    }
    // Returns the renderer by reference so that a test can change one more setting, such as
    // receiveShadows or sortingOrder, before the frame is built.
    vk::MeshRenderer& object(const vk::MeshPtr& mesh, const vk::MaterialPtr& mat, const Vec3& at) {
        vk::GameObject& go = engine.scene().createObject("Thing");
        go.transform().setPosition(at);
        auto* r = go.addComponent<vk::MeshRenderer>();
        r->mesh = mesh;
        r->setSharedMaterial(mat);
        return *r;
    }
    vk::RenderFrame build() {
        vk::RenderFrame f;
        vk::RenderSubmit::build(*cam, engine.scene(), f);
        return f;
    }
    // The instance drawn at x in the given batches, or null.
    static const vk::MeshInstance* at(const vk::RenderFrame& f, const std::vector<vk::MeshBatch>& batches, float x) {
        // Matches on world x alone, the translation in the model matrix's last column, and returns
        // the first hit in batch order. Objects that must be told apart therefore need different x
        // values. The pointer refers into f, so f has to outlive it.
        for (const vk::MeshBatch& b : batches)
            for (uint32_t i = b.firstInstance; i < b.firstInstance + b.instanceCount; ++i)
                if (std::abs(f.instances[i].model[3].x - x) < 1e-3f) return &f.instances[i];
        return nullptr;
    }

    vk::Engine engine;
    // Points at a component that lives in the engine's scene; the fixture does not own it.
    vk::Camera* cam = nullptr;
};

// Two objects of one mesh; the second's material is the first's with one
// change. Changes of numbers only share the draw; the others split it.
struct PairCase {
    const char* name;
    std::function<void(vk::Material&)> change;
    size_t batches;
};

class BatchingPairs : public Batching, public ::testing::WithParamInterface<PairCase> {};

TEST_P(BatchingPairs, NumbersTravelPerInstanceAndStateSplitsTheDraw) {
    auto mesh = vk::meshkit::box();
    auto a = vk::makeMaterial("A", vk::rgb(0.2f, 0.4f, 0.6f));
    // A copy, not a second pointer to the same material: the change below must touch b alone, and
    // everything else must stay equal for the batch count to mean anything.
    auto b = std::make_shared<vk::Material>(*a);
    GetParam().change(*b);
    object(mesh, a, {-2, 0, 0});
    object(mesh, b, {2, 0, 0});
    vk::RenderFrame f = build();
    EXPECT_EQ(f.opaque.size(), GetParam().batches);
    // Even when both objects share one batch, each instance must carry the numbers of its own
    // material. In the Colour case x = -2 keeps a's colour while x = 2 is red.
    for (auto [x, m] : {std::pair{-2.0f, a.get()}, {2.0f, b.get()}}) {
        const vk::MeshInstance* in = at(f, f.opaque, x);
        ASSERT_NE(in, nullptr) << x;
        EXPECT_EQ(in->color, glm::vec4(m->color.r, m->color.g, m->color.b, m->color.a)) << x;
        EXPECT_EQ(glm::vec3(in->emission), glm::vec3(m->emissionColor.r, m->emissionColor.g, m->emissionColor.b)) << x;
        EXPECT_EQ(in->texST, glm::vec4(m->mainTextureScale, m->mainTextureOffset)) << x;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, BatchingPairs,
    ::testing::Values(PairCase{"SameMaterial", [](vk::Material&) {}, 1},
                      PairCase{"Colour", [](vk::Material& m) { m.color = vk::rgb(1, 0, 0); }, 1},
                      PairCase{"Emission", [](vk::Material& m) { m.setColor("_EmissionColor", vk::rgb(0, 1, 0)); }, 1},
                      PairCase{"TextureOffset", [](vk::Material& m) { m.setTextureOffset("_MainTex", {0.25f, 0.5f}); }, 1},
                      PairCase{"TextureScale", [](vk::Material& m) { m.setTextureScale("_MainTex", {2.0f, 3.0f}); }, 1},
                      PairCase{"Texture", [](vk::Material& m) { m.mainTexture = vk::softParticleImage(); }, 2},
                      PairCase{"Unlit", [](vk::Material& m) { m.unlit = true; }, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Batching, ManyMeshesEachGetOneBatchHoldingExactlyTheirObjects) {
    // More meshes than the grouping table first has room for.
    std::vector<vk::MeshPtr> meshes;
    // Every box has the same shape but is built by its own call, so the batches have to be told
    // apart by mesh object and not by content.
    for (int i = 0; i < 150; ++i) meshes.push_back(vk::meshkit::box(Vec3(0.1f)));
    auto red = vk::makeMaterial("Red", vk::rgb(1, 0, 0)), blue = vk::makeMaterial("Blue", vk::rgb(0, 0, 1));
    // Mesh k stands at its own grid point, red in front and blue behind.
    for (int i = 0; i < 300; ++i) {
        // Each mesh is used twice, 150 objects apart. For i = 167, k is 17: a blue box at x = 2 *
        // 0.4 - 3 = -2.2, y = 1 * 0.4 - 2 = -1.6, z = 1.
        int k = i % 150;
        object(meshes[static_cast<size_t>(k)], i < 150 ? red : blue,
               {static_cast<float>(k % 15) * 0.4f - 3.0f, static_cast<float>(k / 15) * 0.4f - 2.0f, i < 150 ? 0.0f : 1.0f});
    }
    vk::RenderFrame f = build();
    ASSERT_EQ(f.opaque.size(), 150u);
    // Running start index: with two instances per batch the starts must be 0, 2, 4 and so on, with
    // no gap or overlap.
    uint32_t expectFirst = 0;
    for (const vk::MeshBatch& b : f.opaque) {
        EXPECT_EQ(b.firstInstance, expectFirst) << "batches tile the instance buffer";
        ASSERT_EQ(b.instanceCount, 2u);
        expectFirst += b.instanceCount;
        const vk::MeshInstance& one = f.instances[b.firstInstance];
        const vk::MeshInstance& two = f.instances[b.firstInstance + 1];
        // Red has r = 1 and blue r = 0, so the sum is 1 only when the pair holds one of each; two
        // reds would give 2.
        EXPECT_EQ(one.color.r + two.color.r, 1.0f) << "one red and one blue";
        // Every k has its own x and y, so equal positions show that both instances came from the
        // same k.
        EXPECT_EQ(glm::vec2(one.model[3]), glm::vec2(two.model[3])) << "both from the batch's own mesh";
        EXPECT_EQ(std::abs(one.model[3].z - two.model[3].z), 1.0f);
    }
    // The same draws come out in the same order next frame.
    vk::RenderFrame again = build();
    ASSERT_EQ(again.opaque.size(), f.opaque.size());
    for (size_t i = 0; i < f.opaque.size(); ++i) EXPECT_EQ(again.opaque[i].mesh, f.opaque[i].mesh);
}

TEST_F(Batching, ShadowReceivingIsPerInstance) {
    auto mesh = vk::meshkit::box();
    auto mat = vk::makeMaterial("M", vk::Color::white());
    object(mesh, mat, {-2, 0, 0});
    // Mesh and material are the same as the first object's, which leaves the renderer's flag as
    // the one difference that could split the batch.
    object(mesh, mat, {2, 0, 0}).receiveShadows = false;
    vk::RenderFrame f = build();
    ASSERT_EQ(f.opaque.size(), 1u);
    // The flag travels in emission.w, beside the emission colour in xyz: 1 receives shadows, 0
    // does not.
    EXPECT_EQ(at(f, f.opaque, -2.0f)->emission.w, 1.0f);
    EXPECT_EQ(at(f, f.opaque, 2.0f)->emission.w, 0.0f);
}

TEST_F(Batching, ShadowCastersAreOneDrawPerMesh) {
    vk::GameObject& sun = engine.scene().createObject("Sun");
    sun.transform().setForward({0.3f, -1.0f, 0.2f});
    auto* l = sun.addComponent<vk::Light>();
    l->type = vk::LightType::Directional;
    l->shadows = vk::LightShadows::Soft;
    std::vector<vk::MeshPtr> meshes = {vk::meshkit::box(), vk::meshkit::cone()};
    // Twelve materials that differ only in their red value, alternating between two meshes, so
    // both the opaque and the shadow lists should shrink to one batch per mesh.
    for (int i = 0; i < 12; ++i)
        object(meshes[static_cast<size_t>(i % 2)], vk::makeMaterial("M", vk::rgb(0.1f * static_cast<float>(i), 0, 0)),
               {static_cast<float>(i) - 6.0f, 0, 0});
    vk::RenderFrame f = build();
    EXPECT_EQ(f.opaque.size(), 2u);
    ASSERT_EQ(f.shadowCasters.size(), 2u);
    EXPECT_EQ(f.shadowCasters[0].instanceCount + f.shadowCasters[1].instanceCount, 12u);
    // Two opaque draws plus two shadow draws.
    EXPECT_EQ(f.drawCalls(), 4);
}

// Transparent things keep their back-to-front order: neighbours in that
// order share a draw only when their state matches, never across another.
TEST_F(Batching, TransparentDrawsMergeOnlyAlongTheOrder) {
    auto mesh = vk::meshkit::box();
    auto glassA = vk::makeMaterial("A", {1, 0, 0, 0.5f});
    glassA->blend = vk::BlendMode::Transparent;
    // Copied after the blend mode is set, so glassB and smoke are transparent too.
    auto glassB = std::make_shared<vk::Material>(*glassA);
    glassB->color = {0, 0, 1, 0.5f};
    auto smoke = std::make_shared<vk::Material>(*glassA);
    smoke->mainTexture = vk::softParticleImage();
    // Far to near: A, B (numbers only: same draw), smoke, A again.
    object(mesh, glassA, {0, 0, 30});
    // glassB lies between two glassA objects in the list but differs only in colour, so it joins
    // the first one's batch.
    object(mesh, glassB, {0, 1, 20});
    object(mesh, smoke, {0, 2, 10});
    // Has the same state as the first batch, yet smoke is drawn in between; joining them would
    // draw this near box before the smoke behind it.
    object(mesh, glassA, {0, 3, 0});
    vk::RenderFrame f = build();
    ASSERT_EQ(f.transparent.size(), 3u);
    EXPECT_EQ(f.transparent[0].instanceCount, 2u);
    EXPECT_EQ(f.transparent[1].material, smoke.get());
    EXPECT_EQ(f.transparent[2].instanceCount, 1u);
    // Starts beyond every object, so the first comparison passes; z must then fall strictly,
    // across batch borders as well as inside a batch.
    float last = 1e9f;
    for (const vk::MeshBatch& b : f.transparent)
        for (uint32_t i = b.firstInstance; i < b.firstInstance + b.instanceCount; ++i) {
            EXPECT_LT(f.instances[i].model[3].z, last);
            last = f.instances[i].model[3].z;
        }
    // All four objects stand at x = 0, so at() returns the first instance drawn. Blue 0 means it
    // is glassA and not glassB.
    EXPECT_EQ(at(f, f.transparent, 0.0f)->color.b, 0.0f);
}

TEST_F(Batching, SortingOrderComesBeforeDistanceAmongTransparentThings) {
    auto mesh = vk::meshkit::box();
    auto glass = vk::makeMaterial("Glass", {1, 1, 1, 0.5f});
    glass->blend = vk::BlendMode::Transparent;
    object(mesh, glass, {0, 0, 0}).sortingOrder = -1;  // near, but drawn first
    object(mesh, glass, {1, 0, 20});
    vk::RenderFrame f = build();
    ASSERT_EQ(f.transparent.size(), 1u);
    // Sorting changes the order inside the batch but does not split it, since mesh and material
    // are shared.
    ASSERT_EQ(f.transparent[0].instanceCount, 2u);
    EXPECT_EQ(f.instances[f.transparent[0].firstInstance].model[3].z, 0.0f);
}

}  // namespace
