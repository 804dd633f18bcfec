// The see-through camera in the rifle arcade, played headless: the level's
// camera keeps the line to the player's body clear, an obstacle standing in
// that line fades, and it comes back once the player has walked on and the
// camera with him.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include <glm/geometric.hpp>

#include "characters/PlayerCharacter.h"
#include "content/scenes/arcade_rifle.h"
#include "content/scenes/level_visuals.h"
#include "game/GameManager.h"
#include "game_fixture.h"
#include "level/LevelManager.h"
#include "online/DBHandler.h"
#include "planets/GravityObject.h"
#include "platform/core/gameobject.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/input/scripted_input.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/settings.h"
#include "support/headless_game.h"
#include "visuals/CameraHideObject.h"
#include "visuals/CameraHideObjects.h"
#include "visuals/ColorSettings.h"
#include "visuals/MaterialSettings.h"
#include "visuals/TrailSystem.h"

namespace {

using Game = testing_support::HeadlessGame;

// Loads the rifle arcade without a display and checks the camera's see-through behaviour in the
// running level. SetUp() prepares the settings and a saved record, loads the scene and lets it run
// for half a second; the tests then look at its wiring or play on with scripted input. level(),
// body() and hider() look up the live objects on each call. TearDown() destroys the game before it
// clears the settings.
class SeeThroughScenario : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Set before the scene loads so that its objects start with this value; TearDown() clears
        // the settings for later tests.
        vk::Settings::global().set(DBHandler::kEnabledSetting, "false");
        // The path has to point into the temporary folder before a record is saved or the game is
        // loaded.
        GameManager::fileLocation = (dir.path() / "player_arcade2.dat").string();
        std::filesystem::remove(GameManager::fileLocation);
        saveRecordWithTutorialsDone();
        // A fixed seed keeps the run repeatable.
        game = std::make_unique<Game>(Game::Options{.seed = 42});
        game->load(kArcadeRifleScene);
        ASSERT_TRUE(LevelManager::instance.get());
        game->stepSeconds(0.5);
    }
    void TearDown() override {
        game.reset();
        vk::Settings::global().clear();
        GameFixture::TearDown();
    }

    // Dereferences without a check because SetUp() asserts the instance, and gtest skips the test
    // body when that fails.
    LevelManager& level() { return *LevelManager::instance.get(); }
    // Gives null when a link in the chain is missing, so tests assert the result before using it.
    vk::Transform* body() {
        PlayerCharacter* pc = level().playerCharacterClass.get();
        GravityObject* g = pc ? pc->gravityObject.get() : nullptr;
        return g ? g->physicsTransform.get() : nullptr;
    }
    CameraHideObjects* hider() {
        vk::Camera* cam = level().camera.get();
        return cam ? cam->gameObject().getComponent<CameraHideObjects>() : nullptr;
    }

    std::unique_ptr<Game> game;
};

TEST_F(SeeThroughScenario, TheLevelIsWiredWithItsLookAndTheSeeThroughCamera) {
    ASSERT_TRUE(hider());
    EXPECT_TRUE(hider()->isSetup);
    // The line ends at the soldier's chest, over the body, whichever way he turns.
    vk::Transform* line = hider()->targetPos.get();
    ASSERT_TRUE(line && body());
    GravityObject* g = level().playerCharacterClass->gravityObject.get();
    EXPECT_EQ(line->parent(), g->graphicsTransform.get()) << "the line's end does not move with the soldier";
    // Up points from the planet's centre through the body, since the ground is curved and no world
    // axis would fit.
    const vk::Vec3 up = glm::normalize(body()->position() - level().defaultPlanet->position());
    // The dot product with the unit vector is the height above the body, 0.4 within 0.02. The
    // cross product's length on the next line is the sideways offset, which must stay under 0.02.
    EXPECT_NEAR(glm::dot(line->position() - body()->position(), up), 0.4f, 0.02f);
    EXPECT_LT(glm::length(glm::cross(line->position() - body()->position(), up)), 0.02f);
    EXPECT_TRUE(level().colorSettings.get());
    EXPECT_TRUE(level().materialSettings.get());
    EXPECT_TRUE(level().trailSystemTanks.get());
    EXPECT_TRUE(level().trailSystemVehicles.get());
    EXPECT_FALSE(game->scene().findObjectsOfType<CameraHideObject>().empty()) << "no obstacle can be looked through";
}

TEST_F(SeeThroughScenario, AnObstacleBetweenCameraAndPlayerFadesAndComesBackWhenHeWalksOn) {
    ASSERT_TRUE(hider() && body());
    const vk::Vec3 cam = level().camera->transform().position();
    const vk::Vec3 player = body()->position();
    ASSERT_GT(glm::distance(cam, player), 2.0f);
    // A crate hung in the line of sight, above the player's head.
    const vk::Vec3 at = cam + (player - cam) * 0.35f;
    vk::GameObject* crate = vk::Resources::instantiate("prefabs/Level/BOX", at, vk::math::kIdentity).get();
    ASSERT_TRUE(crate);
    // The component is added while the game runs, so it is preset before the next frames, in which
    // it has to set itself up and react.
    presetSeeThrough(*crate->addComponent<CameraHideObject>());
    game->stepFrames(3);
    auto* h = crate->getComponent<CameraHideObject>();
    ASSERT_TRUE(h->isSetup);
    EXPECT_TRUE(h->isHidden) << "the crate in the line is not hidden";
    // Child renderers are checked as well, so a crate that fades only in part fails.
    for (vk::Renderer* r : crate->getComponentsInChildren<vk::Renderer>()) EXPECT_FLOAT_EQ(r->drawMaterial().color.a, 0.4f);

    game->input().pressKey(vk::KeyCode::W);
    // The key counts as held until it is released, so the player walks for the full three seconds.
    game->stepSeconds(3.0);
    game->input().releaseKey(vk::KeyCode::W);
    game->stepFrames(2);
    // Without real movement the crate would still stand in the line, and the checks below would
    // say nothing about fading back.
    ASSERT_GT(glm::distance(body()->position(), player), 2.0f) << "the player did not walk on";
    EXPECT_FALSE(h->isHidden) << "the crate stays faded after the player walked on";
    for (vk::Renderer* r : crate->getComponentsInChildren<vk::Renderer>()) {
        // Both are checked because a renderer can have full alpha and still be switched off.
        EXPECT_TRUE(r->enabled());
        EXPECT_FLOAT_EQ(r->drawMaterial().color.a, 1.0f);
    }
}

}  // namespace
