// A planet for the navigation tests: the service's graph over a sphere of
// the standard radius 7.5 at the origin (nodes at the ball's height 0.25,
// 0.15 apart), and boxes on the obstacle layer standing on its surface.
// Points on the planet are named by their direction from the centre.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/nav/navigation.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics_world.h"

namespace nav_test {

using namespace vk;

inline constexpr float kRadius = 7.5f;
inline constexpr float kHeight = 0.25f;
inline constexpr float kClearance = 0.3f;

struct Heard {
    int calls = 0;
    NavPathPtr path;
};

class NavPlanetTest : public ::testing::Test {
protected:
    void SetUp() override {
        NavPlanetSettings s;
        s.spacing = 0.15f;
        s.height = kHeight;
        nav.addPlanet(Vec3(0.0f), kRadius, s);
    }

    static Vec3 at(const Vec3& dir) { return glm::normalize(dir) * (kRadius + kHeight); }

    // A box standing on the surface at `dir`, its long side along `along`.
    GameObject& wall(const Vec3& dir, const Vec3& along, float length, float width = 0.3f, float height = 1.0f) {
        Vec3 up = glm::normalize(dir);
        Vec3 x = glm::normalize(along - up * glm::dot(along, up));
        GameObject& g = engine.scene().createObject("Wall");
        g.setLayer(layers::kObstacles);
        g.transform().setPosition(up * (kRadius + height * 0.5f));
        g.transform().setRotation(math::lookRotation(glm::cross(x, up), up));
        auto* box = g.addComponent<BoxCollider>();
        box->setSize(Vec3(length, height, width));
        return g;
    }

    // Asks for a path and runs frames until its callback came (or `maxFrames`).
    Heard path(const Vec3& from, const Vec3& to, int maxFrames = 600) {
        Heard h;
        nav.request(from, to, [&h](const NavPathPtr& p) {
            ++h.calls;
            h.path = p;
        });
        for (int i = 0; i < maxFrames && h.calls == 0; ++i) engine.frame(1.0 / 60.0);
        return h;
    }

    static float length(const std::vector<Vec3>& pts) {
        float l = 0.0f;
        for (size_t i = 1; i < pts.size(); ++i) l += glm::distance(pts[i - 1], pts[i]);
        return l;
    }
    static float arc(const Vec3& a, const Vec3& b) {
        float c = glm::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f);
        return (kRadius + kHeight) * std::acos(c);
    }
    bool blockedAt(const Vec3& p, float clearance = kClearance) {
        QueryFilter f;
        f.layerMask = layers::mask(layers::kObstacles);
        return world.checkSphere(p, clearance, f);
    }

    Engine engine;
    PhysicsWorld& world = PhysicsWorld::current();
    Navigation& nav = Navigation::current();
};

}  // namespace nav_test
