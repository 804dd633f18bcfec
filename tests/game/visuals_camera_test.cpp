// The camera's components on a bare engine: the follower keeps its offset
// (and its height over a target that sinks below 0), the see-through line
// hides or fades what stands between camera and target and shows it again in
// the frame it is clear, the rotation fix holds a child upright.
#include <gtest/gtest.h>

#include "combat/ObstacleHitbox.h"
#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_kit.h"
#include "platform/render/mesh_renderer.h"
#include "visuals/CameraFollow.h"
#include "visuals/CameraHideObject.h"
#include "visuals/CameraHideObjects.h"
#include "visuals/RotationFix.h"

namespace {

using vk::Vec3;
constexpr float kFrame = 1.0f / 60.0f;

class CameraWorld : public ::testing::Test {
protected:
    vk::Scene& scene() { return engine.scene(); }
    void frame() { engine.frame(kFrame); }

    vk::Engine engine;
};

TEST_F(CameraWorld, TheFollowerKeepsItsOffset) {
    struct Row {
        const char* name;
        Vec3 target;
        Vec3 expected;
    };
    // Camera starts at (1, 5, -4) over a target at the origin: offset (1, 5, -4).
    const Row rows[] = {
        {"target moved along the ground", Vec3(3.0f, 0.0f, 2.0f), Vec3(4.0f, 5.0f, -2.0f)},
        {"target risen", Vec3(-1.0f, 2.5f, 0.0f), Vec3(0.0f, 7.5f, -4.0f)},
        {"target below 0 keeps the offset height", Vec3(2.0f, -3.0f, 1.0f), Vec3(3.0f, 5.0f, -3.0f)},
    };
    vk::GameObject& target = scene().createObject("Target");
    vk::GameObject& cam = scene().createObject("Camera");
    cam.transform().setPosition(Vec3(1.0f, 5.0f, -4.0f));
    auto* follow = cam.addComponent<CameraFollow>();
    follow->init(target);
    EXPECT_TRUE(follow->inited);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        target.transform().setPosition(row.target);
        frame();
        const Vec3 at = cam.transform().position();
        EXPECT_NEAR(at.x, row.expected.x, 1e-5f);
        EXPECT_NEAR(at.y, row.expected.y, 1e-5f);
        EXPECT_NEAR(at.z, row.expected.z, 1e-5f);
    }
}

TEST_F(CameraWorld, TheRotationFixHoldsTheWorldRotation) {
    vk::GameObject& parent = scene().createObject("Rolling");
    vk::GameObject& label = scene().createObject("Label", &parent.transform());
    label.addComponent<RotationFix>();
    const vk::Quat start = label.transform().rotation();
    parent.transform().setRotation(vk::math::euler(30.0f, 70.0f, 10.0f));
    frame();
    const vk::Quat now = label.transform().rotation();
    EXPECT_NEAR(std::abs(glm::dot(now, start)), 1.0f, 1e-5f);
}

// A camera at height 10 looking down at a target on the ground, and a wall
// (a box collider with two renderers) at height 5 between them.
class SeeThroughWorld : public CameraWorld {
protected:
    void SetUp() override {
        target = &scene().createObject("Player");
        vk::GameObject& cam = scene().createObject("Camera");
        cam.transform().setPosition(Vec3(0.0f, 10.0f, 0.0f));
        hider = cam.addComponent<CameraHideObjects>();
        hider->init(target->transform());
    }

    CameraHideObject& wall(bool hasAlpha, const Vec3& at = Vec3(0.0f, 5.0f, 0.0f)) {
        vk::GameObject& go = scene().createObject("Wall");
        go.transform().setPosition(at);
        go.addComponent<vk::BoxCollider>()->setSize(Vec3(2.0f, 1.0f, 2.0f));
        auto* own = go.addComponent<vk::MeshRenderer>();
        own->mesh = vk::meshkit::box();
        own->setSharedMaterial(shared);
        auto* roof = scene().createObject("Roof", &go.transform()).addComponent<vk::MeshRenderer>();
        roof->mesh = vk::meshkit::box();
        roof->setSharedMaterial(shared);
        auto* h = go.addComponent<CameraHideObject>();
        h->hasAlpha = hasAlpha;
        return *h;
    }
    static float alphaOf(vk::Renderer& r) { return r.drawMaterial().color.a; }

    vk::GameObject* target = nullptr;
    CameraHideObjects* hider = nullptr;
    vk::MaterialPtr shared = vk::makeMaterial("Wall", vk::Color::white());
};

TEST_F(SeeThroughWorld, AnObstacleInTheWayIsHiddenAndComesBackWhenTheLineIsClear) {
    struct Row {
        const char* name;
        bool hasAlpha;
        Vec3 walkTo;  // where the player walks once the wall hides him
    };
    const Row rows[] = {
        {"switched off, target walks out of the wall's shadow", false, Vec3(6.0f, 0.0f, 0.0f)},
        {"faded, target walks out of the wall's shadow", true, Vec3(6.0f, 0.0f, 0.0f)},
        {"switched off, nothing at all on the new line", false, Vec3(30.0f, 0.0f, 0.0f)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        target->transform().setPosition(Vec3(0.0f));
        CameraHideObject& h = wall(row.hasAlpha);
        frame();
        ASSERT_TRUE(h.isSetup);
        std::vector<vk::Renderer*> rs = h.getComponentsInChildren<vk::Renderer>();
        ASSERT_EQ(h.renderers.size(), 2u);
        frame();
        EXPECT_TRUE(h.isHidden);
        ASSERT_EQ(hider->hiddenObjects.size(), 1u);
        for (vk::Renderer* r : rs) {
            if (row.hasAlpha) {
                EXPECT_TRUE(r->enabled());
                EXPECT_FLOAT_EQ(alphaOf(*r), 0.4f);
                EXPECT_TRUE(r->drawMaterial().transparent());
            } else {
                EXPECT_FALSE(r->enabled());
            }
        }
        EXPECT_FLOAT_EQ(shared->color.a, 1.0f) << "the fade reached the material every wall shares";

        target->transform().setPosition(row.walkTo);
        frame();
        EXPECT_FALSE(h.isHidden) << "not shown in the frame the line cleared";
        EXPECT_TRUE(hider->lastHiddenObjects.empty());
        for (vk::Renderer* r : rs) {
            EXPECT_TRUE(r->enabled());
            EXPECT_FLOAT_EQ(alphaOf(*r), 1.0f);
            EXPECT_FALSE(r->drawMaterial().transparent());
        }
        vk::destroy(h.gameObject());
        frame();
    }
}

TEST_F(SeeThroughWorld, AnObstacleDestroyedWhileHiddenStaysHidden) {
    // A destroyed obstacle switches its renderers and colliders off while the
    // camera still looks through it; the clear line must not bring it back.
    CameraHideObject& h = wall(false);
    auto* obstacle = h.gameObject().addComponent<ObstacleHitbox>();
    frame();
    frame();
    ASSERT_TRUE(h.isHidden);
    obstacle->isDestroyed = true;
    h.getComponent<vk::Collider>()->setEnabled(false);
    for (vk::Renderer* r : h.getComponentsInChildren<vk::Renderer>(true)) r->setEnabled(false);
    frame();
    EXPECT_FALSE(h.isHidden);
    for (vk::Renderer* r : h.getComponentsInChildren<vk::Renderer>(true)) EXPECT_FALSE(r->enabled());
}

TEST_F(SeeThroughWorld, TwoWallsOnTheLineAreBothHiddenOnce) {
    CameraHideObject& a = wall(true, Vec3(0.0f, 3.0f, 0.0f));
    CameraHideObject& b = wall(true, Vec3(0.0f, 7.0f, 0.0f));
    frame();
    frame();
    frame();
    EXPECT_TRUE(a.isHidden);
    EXPECT_TRUE(b.isHidden);
    EXPECT_EQ(hider->hiddenObjects.size(), 2u);
    EXPECT_EQ(hider->lastHiddenObjects.size(), 2u);
}

// The line remembers which colliders it met belong to hideable objects; a
// collider it has already passed over must count as soon as the hierarchy
// says otherwise: its object gains the component, it moves under a hideable
// object, it moves out again, the component goes.
TEST_F(SeeThroughWorld, ACollidersStandingFollowsItsHierarchyFrameByFrame) {
    vk::GameObject& crate = scene().createObject("Crate");
    crate.transform().setPosition(Vec3(0.0f, 5.0f, 0.0f));
    crate.addComponent<vk::BoxCollider>()->setSize(Vec3(1.0f));
    auto* mesh = crate.addComponent<vk::MeshRenderer>();
    mesh->mesh = vk::meshkit::box();
    mesh->setSharedMaterial(shared);
    vk::GameObject& house = scene().createObject("House");
    house.transform().setPosition(Vec3(20.0f, 0.0f, 0.0f));
    auto* houseHide = house.addComponent<CameraHideObject>();
    frame();
    frame();
    EXPECT_TRUE(hider->hiddenObjects.empty()) << "a plain crate is not hidden";

    auto* own = crate.addComponent<CameraHideObject>();
    frame();
    frame();
    ASSERT_EQ(hider->hiddenObjects.size(), 1u) << "the crate's own component";
    EXPECT_EQ(hider->hiddenObjects[0].get(), own);

    vk::destroy(*own);
    frame();
    frame();
    EXPECT_TRUE(hider->hiddenObjects.empty()) << "the component is gone";

    crate.transform().setParent(&house.transform(), true);
    frame();
    ASSERT_EQ(hider->hiddenObjects.size(), 1u) << "under the house";
    EXPECT_EQ(hider->hiddenObjects[0].get(), houseHide);

    crate.transform().setParent(nullptr, true);
    frame();
    EXPECT_TRUE(hider->hiddenObjects.empty()) << "out from under the house";
}

}  // namespace
