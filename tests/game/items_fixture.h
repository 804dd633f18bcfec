// The rifle arcade loaded headless on a record whose tutorials are done, with
// the leaderboard off: the world the pick-up, power and crate tests play in.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "characters/PlayerCharacter.h"
#include "combat/Coin.h"
#include "combat/Item.h"
#include "content/scenes/arcade_rifle.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "game_fixture.h"
#include "level/LevelManager.h"
#include "online/DBHandler.h"
#include "planets/GravityObject.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/rigidbody.h"
#include "platform/settings.h"
#include "support/headless_game.h"

// Tests call start() themselves, so they can change the record or the game mode before the scene
// loads. The accessors below may be used after start().
class ItemsFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        vk::Settings::global().set(DBHandler::kEnabledSetting, "false");
        GameManager::fileLocation = (dir.path() / "player_arcade2.dat").string();
        // A file left from before is removed first, then the new record is written in its place.
        std::filesystem::remove(GameManager::fileLocation);
        saveRecordWithTutorialsDone();
    }
    void TearDown() override {
        // The game goes first, while the settings and the directory it was using still exist.
        game.reset();
        vk::Settings::global().clear();
        GameFixture::TearDown();
    }

    // The fixed seed makes runs repeatable, and the half second lets the scene settle. Calling it
    // again replaces the game and leaves older scene pointers dangling.
    void start(const char* scene = kArcadeRifleScene) {
        game = std::make_unique<testing_support::HeadlessGame>(testing_support::HeadlessGame::Options{.seed = 11});
        game->load(scene);
        game->stepSeconds(0.5);
    }

    LevelManager& level() { return *LevelManager::instance.get(); }
    PlayerCharacter& player() { return *level().playerCharacterClass.get(); }
    GravityObject& body() { return *player().gravityObject.get(); }
    vk::Vec3 bodyPosition() { return body().physicsTransform->position(); }
    // Clears the velocity too, or the body would carry its old motion away from the new place.
    void moveBodyTo(const vk::Vec3& p) {
        body().rb->setPosition(p);
        body().rb->setVelocity(vk::Vec3(0.0f));
    }
    PlayerData& record() { return *GameManager::playerData; }

    // Leaves out objects already marked for destruction, so counts are right straight after
    // vk::destroy.
    template <class T>
    std::vector<T*> live() {
        std::vector<T*> out;
        for (T* t : game->scene().findObjectsOfType<T>(true))
            if (!t->gameObject().isBeingDestroyed()) out.push_back(t);
        return out;
    }

    std::unique_ptr<testing_support::HeadlessGame> game;
};
