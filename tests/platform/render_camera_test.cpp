/*
 * Checks camera projection, the choice of main camera and layer masks against a fixed 800 by 600
 * screen. Each test adds cameras to the fixture's scene through camera() and then sets the fields
 * it needs. Screen points have their origin at the bottom left, with y up and the distance in
 * front of the camera in z, which lets a projected point be turned back into a world point or a
 * ray.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"

namespace {

using vk::Vec3;

class CameraTest : public ::testing::Test {
protected:
    CameraTest() { vk::Screen::setSize(800, 600); }
    // The screen size is static and outlives the fixture, so a fixed size is set again for
    // whatever test runs next.
    ~CameraTest() override { vk::Screen::setSize(1280, 720); }

    vk::Camera& camera(const Vec3& pos, const Vec3& target) {
        vk::GameObject& go = engine.scene().createObject("Camera");
        go.transform().setPosition(pos);
        // Aims from the position just set, so the move has to come first.
        go.transform().lookAt(target);
        return *go.addComponent<vk::Camera>();
    }

    vk::Engine engine;
};

void expectNear(const Vec3& a, const Vec3& b, float eps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(CameraTest, WorldToScreenPointFollowsTheConventions) {
    vk::Camera& cam = camera({0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 0.0f});
    cam.fieldOfView = 90.0f;
    // fov 90: at distance 10 the view is 20 high, so 5 up is a quarter of the height above centre.
    struct Case {
        Vec3 world;
        Vec3 screen;
    };
    // Height 600 over 20 units gives 30 pixels per unit, so 5 to the right lands at 400 + 5 * 30 =
    // 550, and 10 down at 300 - 300 = 0. A point 10 beyond the origin has depth 20.
    for (const Case& c : {Case{{0, 0, 0}, {400, 300, 10}}, Case{{0, 5, 0}, {400, 450, 10}},
                          Case{{0, -10, 0}, {400, 0, 10}}, Case{{5, 0, 0}, {400 + 150, 300, 10}},
                          Case{{0, 0, 10}, {400, 300, 20}}}) {
        SCOPED_TRACE(testing::Message() << c.world.x << "," << c.world.y << "," << c.world.z);
        expectNear(cam.worldToScreenPoint(c.world), c.screen, 1e-2f);
    }
    // Behind the camera the depth is negative.
    EXPECT_LT(cam.worldToScreenPoint({0.0f, 0.0f, -20.0f}).z, 0.0f);
}

TEST_F(CameraTest, ScreenPointsRoundTripThroughTheWorld) {
    struct Case {
        Vec3 camPos;
        Vec3 target;
        bool ortho;
        vk::Camera::Rect rect;
    };
    // Covers a plain view, a tilted one, a view from above into a quarter of the screen, and an
    // orthographic one. The 0.01 in z keeps the third camera from looking exactly straight down.
    for (const Case& c : {Case{{0, 0, -10}, {0, 0, 0}, false, {}}, Case{{3, 7, -4}, {-1, 0, 2}, false, {}},
                          Case{{0, 20, 0.01f}, {0, 0, 0}, false, {0.5f, 0.0f, 0.5f, 0.5f}},
                          Case{{-5, 2, 5}, {0, 0, 0}, true, {}}}) {
        // Drops the previous case's camera from the scene.
        engine.scene().clearAll();
        vk::Camera& cam = camera(c.camPos, c.target);
        cam.orthographic = c.ortho;
        cam.rect = c.rect;
        for (const Vec3& p : {Vec3(0.0f), Vec3(1.5f, -2.0f, 0.5f), Vec3(-3.0f, 1.0f, 2.0f)}) {
            Vec3 s = cam.worldToScreenPoint(p);
            ASSERT_GT(s.z, 0.0f);
            expectNear(cam.screenToWorldPoint(s), p, 1e-3f);
            vk::Ray ray = cam.screenPointToRay(s);
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            // The ray passes through the point, forwards.
            Vec3 to = p - ray.origin;
            // With a unit direction the dot product is the distance along the ray to the spot
            // nearest p, so getPoint(along) equals p only if the ray really passes through it.
            float along = glm::dot(to, ray.direction);
            EXPECT_GT(along, 0.0f);
            expectNear(ray.getPoint(along), p, 2e-3f);
            // The ray starts on the near plane.
            EXPECT_NEAR(glm::dot(ray.origin - cam.transform().position(), cam.transform().forward()),
                        cam.nearClipPlane, 1e-4f);
        }
    }
}

TEST_F(CameraTest, MainCameraPrefersTheTagThenDepth) {
    vk::Camera& a = camera({0, 0, 0}, {0, 0, 1});
    vk::Camera& b = camera({0, 0, 0}, {0, 0, 1});
    a.depth = 2.0f;
    b.depth = 1.0f;
    // Without a tag the lower depth wins, here 1 over 2, although a was created first.
    EXPECT_EQ(vk::Camera::main(), &b);
    ASSERT_EQ(vk::Camera::allCameras().size(), 2u);
    EXPECT_EQ(vk::Camera::allCameras().front(), &b);
    a.gameObject().tag = "MainCamera";
    EXPECT_EQ(vk::Camera::main(), &a);
    // An inactive camera is passed over even though it carries the tag.
    a.gameObject().setActive(false);
    EXPECT_EQ(vk::Camera::main(), &b);
    engine.scene().destroy(b.gameObject());
    // Runs a frame after the destroy before asking again; with b gone and a still inactive, no
    // main camera is left.
    engine.frame(0.01);
    EXPECT_EQ(vk::Camera::main(), nullptr);
}

TEST_F(CameraTest, CullingMaskReadsLayers) {
    vk::Camera& cam = camera({0, 0, 0}, {0, 0, 1});
    cam.cullingMask = (1u << 9) | 1u;
    EXPECT_TRUE(cam.seesLayer(0));
    EXPECT_TRUE(cam.seesLayer(9));
    EXPECT_FALSE(cam.seesLayer(8));
    // 32 and -1 are not bit positions of a 32-bit mask, and shifting a 32-bit value by them is
    // undefined in C++, so they have to be answered without a shift.
    EXPECT_FALSE(cam.seesLayer(32));
    EXPECT_FALSE(cam.seesLayer(-1));
}

}  // namespace
