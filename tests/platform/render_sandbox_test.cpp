/*
 * Loads the sandbox scene afresh for each test, steps it for a set time and reads the outcome from
 * the objects in the scene. One test measures each ball's height over its nearest planet and how
 * far it has moved; the other presses a button through the UI and compares a ball's speed away
 * from the planet before and after.
 */
#include <gtest/gtest.h>

#include <string>

#include <glm/geometric.hpp>

#include "content/sandbox_pull.h"
#include "content/scenes/sandbox.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "platform/core/transform.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/ui/ui_system.h"
#include "support/headless_game.h"

namespace {

// The sandbox runs headless too: the balls roll on their planets under
// the pull, and the overlay's button kicks them.
class Sandbox : public ::testing::Test {
protected:
    Sandbox() {
        // The game is started without registering content, so the scene has to be registered
        // before it can be loaded by name.
        registerSandboxScene();
        game.load(kSandboxScene);
    }

    std::vector<vk::GameObject*> balls() {
        std::vector<vk::GameObject*> out;
        // A missing ball is left out, so callers check the count. The fixed order lets positions
        // be matched by index between calls.
        for (const char* n : {"Ball Red", "Ball Blue", "Ball Yellow", "Ball White"})
            if (vk::GameObject* g = game.scene().find(n)) out.push_back(g);
        return out;
    }

    testing_support::HeadlessGame game{{.registerContent = false}};
};

TEST_F(Sandbox, HasItsCastAndBallsStayOnTheirPlanetsWhileRolling) {
    ASSERT_EQ(balls().size(), 4u);
    EXPECT_NE(vk::Camera::main(), nullptr);
    EXPECT_NE(game.scene().find("Verdant"), nullptr);
    EXPECT_NE(game.scene().find("Dune"), nullptr);
    std::vector<vk::Vec3> start;
    for (vk::GameObject* b : balls()) start.push_back(b->transform().position());
    game.stepSeconds(3.0);
    for (size_t i = 0; i < balls().size(); ++i) {
        vk::GameObject* b = balls()[i];
        vk::Vec3 p = b->transform().position();
        SandboxPlanet* planet = SandboxPull::nearestPlanet(game.scene(), p);
        ASSERT_NE(planet, nullptr);
        float height = glm::distance(p, planet->transform().position()) - planet->radius;
        // Accepts 0.23 to 0.47 above the surface: a ball below that has sunk in, one above it has
        // left the ground.
        EXPECT_NEAR(height, 0.35f, 0.12f) << b->name;
        EXPECT_GT(glm::distance(p, start[i]), 0.5f) << b->name << " did not roll";
    }
    vk::ParticleSystem* fx = game.scene().findObjectOfType<vk::ParticleSystem>();
    ASSERT_NE(fx, nullptr);
    EXPECT_GT(fx->particleCount(), 10);
}

TEST_F(Sandbox, TheButtonKicksTheBallsUp) {
    game.stepSeconds(1.0);
    vk::GameObject* b = balls().front();
    auto* rb = b->getComponent<vk::Rigidbody>();
    SandboxPlanet* planet = SandboxPull::nearestPlanet(game.scene(), rb->position());
    vk::Vec3 up = glm::normalize(rb->position() - planet->transform().position());
    float before = glm::dot(rb->velocity(), up);
    // The button sits 32 px from the bottom-left corner, 240 x 64 at 1280 x 720.
    game.ui().pointerDown(0, {100.0f, 60.0f});
    game.ui().pointerUp(0, {100.0f, 60.0f});
    game.stepFrames(1);
    EXPECT_GT(glm::dot(rb->velocity(), up), before + 2.0f);
}

}  // namespace
