/*
 * Runs one set of checks over a table of renderer kinds, so that a mesh, a sprite, a trail and the
 * rest obey the same rules for look-up by base type, enabling, materials and bounds. A test places
 * objects with thing(), which also records them. drawn() then prepares each recorded renderer,
 * builds a frame from the camera and boils its batches down to a place along x and a colour, so
 * the tests compare what is drawn and not how a kind stores it. The last test stands outside the
 * table and covers a mesh with two material slots.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_kit.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_frame.h"
#include "platform/render/render_submit.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/world_text.h"

namespace {

using vk::Color;
using vk::Vec3;

// One row per kind of renderer: how to add one that draws something at its
// object's position, and what it needs before each frame to keep drawing
// (a trail only draws once its object has moved).
struct Kind {
    const char* name;
    vk::Renderer* (*add)(vk::GameObject&);
    // Called before each build, so it has to bear repeating: the trail and particle rows do
    // nothing once there is something to draw.
    void (*prepare)(vk::Renderer&);
};

// For kinds that draw from their fields alone. A real function and not null, because callers
// invoke prepare without a check.
void nothing(vk::Renderer&) {}

const Kind kKinds[] = {
    {"Mesh",
     [](vk::GameObject& go) -> vk::Renderer* {
         auto* r = go.addComponent<vk::MeshRenderer>();
         r->mesh = vk::meshkit::box();
         return r;
     },
     nothing},
    {"Sprite", [](vk::GameObject& go) -> vk::Renderer* { return go.addComponent<vk::SpriteRenderer>(); }, nothing},
    {"Line",
     [](vk::GameObject& go) -> vk::Renderer* {
         auto* r = go.addComponent<vk::LineRenderer>();
         // The points are relative to the object, so the line follows the x given to its parent.
         // In world space each line would lie around the origin.
         r->useWorldSpace = false;
         r->positions = {{-0.5f, 0.0f, 0.0f}, {0.5f, 0.0f, 0.0f}};
         r->startWidth = r->endWidth = 0.5f;
         return r;
     },
     nothing},
    {"Trail",
     [](vk::GameObject& go) -> vk::Renderer* {
         auto* r = go.addComponent<vk::TrailRenderer>();
         r->time = 1000.0f;
         // drawn() reads the colour of a single vertex, so the trail must not fade to another
         // colour along its length.
         r->endColor = Color::white();
         return r;
     },
     [](vk::Renderer& r) {
         auto& trail = static_cast<vk::TrailRenderer&>(r);
         // Two points are the least that make a segment. Once they are laid, later calls keep
         // them.
         if (trail.points().size() >= 2) return;
         vk::Transform& t = trail.transform();
         Vec3 at = t.position();
         // The object is moved by hand half a unit below and then above its place, with
         // lateUpdate() after each move, because drawn() runs no engine frame. The moves are along
         // y only, so the mean x of the trail stays that of the object, which is put back at the
         // end.
         t.setPosition(at - Vec3(0.0f, 0.5f, 0.0f));
         trail.lateUpdate();
         t.setPosition(at + Vec3(0.0f, 0.5f, 0.0f));
         trail.lateUpdate();
         t.setPosition(at);
     }},
    {"Particles",
     [](vk::GameObject& go) -> vk::Renderer* {
         auto* r = go.addComponent<vk::ParticleSystem>();
         // Drops whatever the system may have emitted by itself, so that the single particle from
         // prepare is the only one and each object counts as one thing drawn.
         r->stop(true, vk::ParticleStopBehavior::StopEmittingAndClear);
         r->startSpeed = 0.0f;
         r->startLifetime = 1000.0f;
         return r;
     },
     [](vk::Renderer& r) {
         auto& ps = static_cast<vk::ParticleSystem&>(r);
         if (ps.particleCount() == 0) ps.emit(1);
     }},
    {"WorldText",
     [](vk::GameObject& go) -> vk::Renderer* {
         auto* r = go.addComponent<vk::WorldText>();
         r->text = "HI";
         return r;
     },
     nothing},
};

class RendererKinds : public ::testing::TestWithParam<Kind> {
protected:
    RendererKinds() {
        // World text needs the bundled font.
        vk::Resources::setAssetsFolder(std::string(VANTORAK_SOURCE_DIR) + "/assets");
        vk::GameObject& go = scene().createObject("Camera");
        go.transform().setPosition({0.0f, 0.0f, -20.0f});
        cam = go.addComponent<vk::Camera>();
    }
    // The folder is set through a static call, so it would outlast the fixture and reach later
    // tests if it were left in place.
    ~RendererKinds() override { vk::Resources::setAssetsFolder({}); }
    vk::Scene& scene() { return engine.scene(); }

    // An object of this row's kind at x, under a parent so the look-up goes
    // through children.
    vk::Renderer& thing(float x, const vk::MaterialPtr& shared = nullptr) {
        vk::GameObject& root = scene().createObject("Enemy");
        root.transform().setPosition({x, 0.0f, 0.0f});
        vk::GameObject& graphics = scene().createObject("Graphics");
        // Only the parent was moved. The child keeps its local place at zero and gets its x
        // through the parent.
        graphics.transform().setParent(&root.transform(), false);
        vk::Renderer* r = GetParam().add(graphics);
        // Without a material the renderer is left as it was added, which is the case the
        // default-material test needs.
        if (shared) r->setSharedMaterial(shared);
        all.push_back(r);
        return *r;
    }

    struct Drawn {
        float x;
        Color color;
    };
    // What the frame draws: each mesh instance and each camera-facing batch
    // with its place along x and its colour.
    std::vector<Drawn> drawn() {
        // Has to come before the build, since a trail or particle system with nothing in it yet
        // would be missing from the frame.
        for (vk::Renderer* r : all) GetParam().prepare(*r);
        vk::RenderSubmit::build(*cam, scene(), frame);
        std::vector<Drawn> out;
        // Blend modes put meshes in different lists, so both are read. Instances are counted one
        // by one because objects with the same mesh can share a batch.
        for (const auto* batches : {&frame.opaque, &frame.transparent})
            for (const vk::MeshBatch& b : *batches)
                for (uint32_t i = b.firstInstance; i < b.firstInstance + b.instanceCount; ++i) {
                    const vk::MeshInstance& in = frame.instances[i];
                    // Column 3 of the model matrix is the translation, so its x is the object's
                    // world x.
                    out.push_back({in.model[3].x, {in.color.r, in.color.g, in.color.b, in.color.a}});
                }
        // A batch counts as one thing here. Tests that expect two from two objects rely on each
        // object getting a batch of its own.
        for (const vk::DynamicBatch& b : frame.dynamicBatches) {
            float x = 0.0f;
            // The mean x over the indexed vertices gives the centre. A quad from 2.5 to 3.5 has
            // six indices, with two opposite corners used twice: (3 * 2.5 + 3 * 3.5) / 6 = 3.
            for (uint32_t i = b.firstIndex; i < b.firstIndex + b.indexCount; ++i)
                x += frame.dynamicVertices[frame.dynamicIndices[i]].position.x;
            // The first vertex speaks for the whole batch. Its bytes are scaled to 0..1, and alpha
            // is set to 1 because expectRgb() does not compare it.
            const vk::DynamicVertex& v = frame.dynamicVertices[frame.dynamicIndices[b.firstIndex]];
            out.push_back({x / static_cast<float>(b.indexCount), {v.r / 255.0f, v.g / 255.0f, v.b / 255.0f, 1.0f}});
        }
        return out;
    }
    // The colour drawn at x; the test fails when nothing is drawn there.
    Color colourAt(float x) {
        // Builds a new frame on each call. Objects in one test stand at -3 and 3, so a reach of
        // one unit cannot match the wrong one.
        for (const Drawn& d : drawn())
            if (std::abs(d.x - x) < 1.0f) return d.color;
        ADD_FAILURE() << "nothing drawn at x = " << x;
        return Color::black();
    }
    size_t drawnCount() { return drawn().size(); }

    static void expectRgb(const Color& c, const Color& want, const std::string& what) {
        EXPECT_NEAR(c.r, want.r, 0.01f) << what;
        EXPECT_NEAR(c.g, want.g, 0.01f) << what;
        EXPECT_NEAR(c.b, want.b, 0.01f) << what;
    }

    vk::Engine engine;
    vk::Camera* cam = nullptr;
    // Reused by each build in a test, so the counts hold only if a build discards what the
    // previous one left.
    vk::RenderFrame frame;
    // Plain pointers to components the scene owns. After an object is destroyed, drawn() must not
    // be called, as it would visit a dead renderer.
    std::vector<vk::Renderer*> all;
};

TEST_P(RendererKinds, FoundAsRendererThroughTheObjectsParent) {
    vk::Renderer& r = thing(0.0f);
    vk::GameObject& root = *r.gameObject().parentObject();
    std::vector<vk::Renderer*> found = root.getComponentsInChildren<vk::Renderer>();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], &r);
    EXPECT_EQ(root.getComponentInChildren<vk::Renderer>(), &r);
    EXPECT_EQ(r.gameObject().getComponent<vk::Renderer>(), &r);
    // Also shows that the kind adds just one renderer to the scene and that the camera does not
    // count as one.
    EXPECT_EQ(scene().findObjectsOfType<vk::Renderer>().size(), 1u);
}

TEST_P(RendererKinds, DisablingHidesItAndEnablingShowsItAgain) {
    vk::Renderer& a = thing(-3.0f);
    thing(3.0f);
    EXPECT_EQ(drawnCount(), 2u);
    for (vk::Renderer* r : a.gameObject().parentObject()->getComponentsInChildren<vk::Renderer>()) r->setEnabled(false);
    std::vector<Drawn> d = drawn();
    ASSERT_EQ(d.size(), 1u);
    // The count alone cannot tell which object went. The place shows that the one at 3 is left.
    EXPECT_NEAR(d[0].x, 3.0f, 1.0f);
    a.setEnabled(true);
    EXPECT_EQ(drawnCount(), 2u);
}

TEST_P(RendererKinds, TintThroughMaterialChangesOnlyThatObject) {
    auto shared = vk::makeMaterial("Enemy", Color::white());
    // Set so that the copy has something besides its colour to carry over, which is checked below.
    shared->blend = vk::BlendMode::Transparent;
    vk::Renderer& a = thing(-3.0f, shared);
    vk::Renderer& b = thing(3.0f, shared);
    a.material()->color = vk::rgb(1.0f, 0.0f, 0.0f);
    expectRgb(colourAt(-3.0f), vk::rgb(1, 0, 0), "the tinted one");
    expectRgb(colourAt(3.0f), Color::white(), "the other one");
    EXPECT_EQ(shared->color.r, 1.0f);
    // Green is the telling channel: it would fall to 0 if the red tint had been written to the
    // shared material, while red is 1 in both colours.
    EXPECT_EQ(shared->color.g, 1.0f);
    EXPECT_EQ(b.sharedMaterial(), shared.get());
    EXPECT_NE(a.sharedMaterial(), shared.get()) << "after material(), the object draws with its copy";
    EXPECT_EQ(a.material()->blend, vk::BlendMode::Transparent) << "the copy keeps the rest of the material";

    // A write to the shared material reaches those still sharing it, not the copy.
    shared->color = vk::rgb(0.0f, 1.0f, 0.0f);
    expectRgb(colourAt(3.0f), vk::rgb(0, 1, 0), "the sharing one");
    expectRgb(colourAt(-3.0f), vk::rgb(1, 0, 0), "the tinted one");
}

TEST_P(RendererKinds, TheCopyIsMadeOnceAndGoesWithTheObject) {
    auto shared = vk::makeMaterial("Enemy", Color::white());
    vk::Renderer& r = thing(0.0f, shared);
    vk::Material* first = r.material();
    EXPECT_EQ(r.material(), first);
    EXPECT_EQ(r.materials(), std::vector<vk::Material*>{first});
    EXPECT_EQ(r.sharedMaterial(), first);
    // A weak pointer watches the copy without keeping it alive.
    std::weak_ptr<vk::Material> copy = r.sharedMaterials().front();
    EXPECT_EQ(shared.use_count(), 1) << "the renderer let go of the shared material";
    scene().destroy(*r.gameObject().parentObject());
    // Destroying the parent takes the child with it. A frame is run so that the removal has been
    // carried out before the copy is checked; r and first must not be used from here on.
    engine.frame(0.01);
    EXPECT_TRUE(copy.expired()) << "the private copy outlived its object";
}

TEST_P(RendererKinds, AssigningAMaterialAfterACopyDropsTheCopy) {
    auto shared = vk::makeMaterial("Enemy", Color::white());
    auto other = vk::makeMaterial("Alerted", vk::rgb(0, 0, 1));
    vk::Renderer& r = thing(0.0f, shared);
    r.material()->color = vk::rgb(1, 0, 0);
    std::weak_ptr<vk::Material> copy = r.sharedMaterials().front();
    r.setSharedMaterial(other);
    // The renderer was the copy's only owner, so the assignment frees it at once, with no frame in
    // between.
    EXPECT_TRUE(copy.expired());
    expectRgb(colourAt(0.0f), vk::rgb(0, 0, 1), "the assigned material");
    // Asking for its own material again copies the newly assigned one.
    r.material()->color = vk::rgb(1, 1, 0);
    // Yellow has red at 1 and the assigned blue has it at 0, so this shows that the tint went to
    // the copy.
    EXPECT_EQ(other->color.r, 0.0f);
    expectRgb(colourAt(0.0f), vk::rgb(1, 1, 0), "the new copy");
}

TEST_P(RendererKinds, WithoutAMaterialItDrawsWhiteAndCanStillBeTinted) {
    vk::Renderer& a = thing(-3.0f);
    thing(3.0f);
    EXPECT_EQ(a.sharedMaterial(), nullptr);
    expectRgb(colourAt(-3.0f), Color::white(), "default material");
    ASSERT_NE(a.material(), nullptr);
    a.material()->color = vk::rgb(0, 0, 1);
    expectRgb(colourAt(-3.0f), vk::rgb(0, 0, 1), "tinted default");
    // The default look is common to objects without a material, so tinting one must not colour the
    // rest.
    expectRgb(colourAt(3.0f), Color::white(), "the other default");
}

TEST_P(RendererKinds, BoundsHoldWhatItDraws) {
    vk::Renderer& r = thing(5.0f);
    // No frame is built in this test, so the trail and the particles have to be given their
    // content here.
    GetParam().prepare(r);
    vk::Bounds b = r.bounds();
    EXPECT_TRUE(b.contains({5.0f, 0.0f, 0.0f})) << "centre " << b.center.x << "," << b.center.y << "," << b.center.z;
    // The sum lets a kind be flat along one of the two axes, but not along both.
    EXPECT_GT(b.extents.x + b.extents.y, 0.1f);
    // Bounds left in local space, or stretched back to the origin, would contain this point.
    EXPECT_FALSE(b.contains({0.0f, 0.0f, 0.0f}));
}

// The row's name ends the test's name, so it must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, RendererKinds, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RendererSlots, EveryMaterialOfAMultiMaterialMeshGetsItsOwnCopy) {
    vk::Engine engine;
    vk::GameObject& go = engine.scene().createObject("Tank");
    auto* r = go.addComponent<vk::MeshRenderer>();
    auto hull = vk::makeMaterial("Hull", Color::white()), tracks = vk::makeMaterial("Tracks", Color::white());
    r->setSharedMaterials({hull, tracks});
    std::vector<vk::Material*> own = r->materials();
    ASSERT_EQ(own.size(), 2u);
    // Written to the second slot, so that copying only the first would show up in the shared
    // tracks material.
    own[1]->setTextureOffset("_MainTex", {0.25f, 0.5f});
    EXPECT_EQ(tracks->mainTextureOffset.x, 0.0f);
    EXPECT_EQ(own[0]->name, "Hull (Instance)");
    EXPECT_EQ(r->materials(), own);
    // The draw uses the first slot.
    EXPECT_EQ(&r->drawMaterial(), own[0]);
}

}  // namespace
