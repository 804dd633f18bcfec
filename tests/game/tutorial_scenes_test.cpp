// The three arcade tutorial scenes played headless from a fresh record, as
// start-up hands them to a new player: each is a tutorial of its mode with
// the mode's weapon, its two sets of tutorial soldiers who ignore the player,
// the objective counted from the first set, and nothing spawning while the
// tutorial waits. The rifle's nuke, fired from the ability step's pose, must
// fly into the second set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "characters/PlayerCharacter.h"
#include "combat/Bullet.h"
#include "combat/ObstacleHitbox.h"
#include "content/prefabs/level_prefabs.h"
#include "content/scenes/tutorial_scenes.h"
#include "game/GameManager.h"
#include "game/LEVELS.h"
#include "game/LevelData.h"
#include "game/PlayerData.h"
#include "game_fixture.h"
#include "level/GameArea.h"
#include "level/LevelManager.h"
#include "level/WaveManager.h"
#include "online/DBHandler.h"
#include "planets/GravityObject.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/rigidbody.h"
#include "platform/settings.h"
#include "support/headless_game.h"

namespace {

using Game = testing_support::HeadlessGame;
using A = LevelManager::ArcadeTypes;
using W = PlayerCharacter::HumanWeapons;
using Mode = GameManager::ArcadeLevelsMode;

struct Case {
    const char* scene;
    Mode mode;  // the arcade mode start-up sends to this scene from
    A arcadeType;
    const char* levelID;
    GameManager::GameStates state;
    W weapon;  // the soldier's weapon in the tutorial
    size_t firstSet, secondSet;
    bool secondSetWalks;  // the sniper's time vision wants soldiers on the move
};

const Case kCases[] = {
    {kTutorialRifleScene, Mode::RIFLE, A::RIFLE, "R0", GameManager::GameStates::ARCADE_RIFLE, W::MINI_GUN, 3, 3, false},
    {kTutorialTankScene, Mode::TANK, A::TANK, "T0", GameManager::GameStates::ARCADE_TANK, W::MINI_GUN, 3, 4, false},
    {kTutorialSniperScene, Mode::SNIPER, A::SNIPER, "S0", GameManager::GameStates::ARCADE_SNIPER, W::SNIPER, 3, 3, true},
};

class TutorialScenes : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        vk::Settings::global().set(DBHandler::kEnabledSetting, "false");
    }
    void TearDown() override {
        game.reset();
        vk::Settings::global().clear();
        GameFixture::TearDown();
    }

    // The scene on a fresh record (or one with its tutorials done), in the
    // mode start-up would have come from.
    void start(const Case& c, bool tutorialDone = false) {
        game.reset();
        std::filesystem::remove(GameManager::fileLocation);
        GameManager::playerData.reset();
        GameManager::inited = false;
        GameManager::arcadeLevelMode = c.mode;
        if (tutorialDone) saveRecordWithTutorialsDone();
        game = std::make_unique<Game>(Game::Options{.seed = 42});
        game->load(c.scene);
        ASSERT_TRUE(LevelManager::instance.get()) << "the scene made no level controller";
    }

    LevelManager& level() { return *LevelManager::instance.get(); }
    GameArea& area() { return *level().gameArea.get(); }
    PlayerCharacter& player() { return *level().playerCharacterClass.get(); }
    GravityObject& body() { return *player().gravityObject.get(); }

    static std::vector<PlayerCharacter*> soldiersUnder(const vk::Ref<vk::Transform>& holder) {
        vk::Transform* t = holder.get();
        return t ? t->gameObject().getComponentsInChildren<PlayerCharacter>(true) : std::vector<PlayerCharacter*>{};
    }
    std::vector<PlayerCharacter*> tutorialSoldiers() {
        std::vector<PlayerCharacter*> all = soldiersUnder(area().tutorialObjects1);
        for (PlayerCharacter* c : soldiersUnder(area().tutorialObjects2)) all.push_back(c);
        return all;
    }
    static vk::Vec3 ballOf(PlayerCharacter& c) {
        GravityObject* b = c.gravityObject.get();
        vk::Transform* t = b ? b->physicsTransform.get() : nullptr;
        return t ? t->position() : c.transform().position();
    }

    std::unique_ptr<Game> game;
};

TEST_F(TutorialScenes, EachLoadsAsATutorialOfItsModeWithBothSetsOfSoldiers) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.scene);
        start(c);
        game->stepSeconds(0.5);
        LevelManager& lm = level();
        EXPECT_TRUE(lm.isArcade);
        EXPECT_TRUE(lm.isArcadeRules());
        EXPECT_EQ(lm.arcadeType, c.arcadeType);
        EXPECT_EQ(lm.levelID, c.levelID);
        EXPECT_EQ(GameManager::GAME_STATE, c.state);
        EXPECT_TRUE(lm.isTutorial) << "a fresh record plays the tutorial";
        EXPECT_TRUE(lm.isTutorialAnimating);
        EXPECT_EQ(lm.levelWeaponStart, c.weapon);
        ASSERT_TRUE(lm.playerCharacterClass.get());
        EXPECT_EQ(player().humanWeapon, c.weapon);
        EXPECT_FALSE(lm.loadingScreen.get()) << "the loading screen is gone after the deferred start";

        ASSERT_TRUE(lm.gameArea.get());
        ASSERT_TRUE(area().tutorialObjects1.get());
        ASSERT_TRUE(area().tutorialObjects2.get());
        const auto first = soldiersUnder(area().tutorialObjects1);
        const auto second = soldiersUnder(area().tutorialObjects2);
        EXPECT_EQ(first.size(), c.firstSet);
        EXPECT_EQ(second.size(), c.secondSet);
        // The first set stands for the opening steps; the second waits for the ability step.
        EXPECT_TRUE(area().tutorialObjects1->gameObject().activeInHierarchy());
        EXPECT_FALSE(area().tutorialObjects2->gameObject().activeSelf());

        // Every tutorial soldier is the level's own, set up as an enemy.
        EXPECT_EQ(lm.numEnemies, static_cast<float>(c.firstSet + c.secondSet));
        size_t listed = 0;
        for (const auto& ref : lm.characters) {
            PlayerCharacter* pc = ref.get();
            if (!pc || pc->isPlayer) continue;
            ++listed;
            EXPECT_TRUE(pc->isSetup) << pc->gameObject().name;
            EXPECT_TRUE(pc->ignorePlayerFollow) << pc->gameObject().name;
        }
        EXPECT_EQ(listed, c.firstSet + c.secondSet);

        EXPECT_EQ(lm.mainObjective, LevelManager::MainObjectiveTypes::TARGETS);
        EXPECT_EQ(lm.mainObjectiveTarget, static_cast<float>(c.firstSet)) << "the first set is the objective";
        EXPECT_EQ(lm.numMainObjectiveCompleted, 0.0f);
    }
}

// Idle play: the tutorial waits for its first move, and no wave, timed spawn
// or enemy of the level's own comes while it does.
TEST_F(TutorialScenes, NothingSpawnsInThirtySecondsOfIdlePlay) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.scene);
        start(c);
        game->stepSeconds(0.5);
        const size_t before = game->scene().findObjectsOfType<PlayerCharacter>(true).size();
        const float hp = player().hitpoints;
        ASSERT_EQ(game->stepSeconds(30.0), static_cast<int>(std::lround(30.0 / game->frameSeconds())));
        LevelManager& lm = level();
        EXPECT_TRUE(lm.isTutorial);
        EXPECT_FALSE(lm.arcadeGameStarted);
        EXPECT_EQ(lm.numEnemiesSpawned, 0);
        EXPECT_EQ(lm.currentWaveNumber, 1);
        ASSERT_TRUE(lm.waveManager.get());
        EXPECT_FALSE(lm.waveManager->isActive);
        EXPECT_EQ(game->scene().findObjectsOfType<PlayerCharacter>(true).size(), before);
        EXPECT_TRUE(area().enemyObjects->childCount() == 0) << "something came under the enemy holder";
        EXPECT_EQ(player().hitpoints, hp);
        EXPECT_EQ(lm.timePassed, 0.0f) << "the clock stands while the tutorial waits";
    }
}

// The game's start calls every enemy on the player under arcade rules, and a
// shot or a noise calls the one it reaches: a tutorial's soldiers answer
// neither, and nothing starts spawning. The ability step's soldiers keep to
// their places, or, where the step wants them moving, to their beats.
TEST_F(TutorialScenes, TheSoldiersIgnoreThePlayerWhenTheGameStartsAndWhenCalled) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.scene);
        start(c);
        game->stepSeconds(0.5);
        level().startGame();
        for (PlayerCharacter* pc : tutorialSoldiers()) pc->followPlayer(true, false, true);
        // On to the ability step: the first set goes, the second comes.
        game->stepSeconds(1.0);
        area().tutorialObjects1->gameObject().setActive(false);
        area().tutorialObjects2->gameObject().setActive(true);
        for (PlayerCharacter* pc : tutorialSoldiers()) pc->followPlayer(true, false, true);
        const float hp = player().hitpoints;
        const std::vector<PlayerCharacter*> second = soldiersUnder(area().tutorialObjects2);
        std::vector<vk::Vec3> from;
        for (PlayerCharacter* pc : second) from.push_back(ballOf(*pc));
        // The farthest each came from his place: a beat walked there and back
        // ends where it began.
        std::vector<float> farthest(second.size(), 0.0f);
        for (int step = 0; step < 16; ++step) {
            game->stepSeconds(0.5);
            for (size_t i = 0; i < second.size(); ++i)
                farthest[i] = std::max(farthest[i], glm::length(ballOf(*second[i]) - from[i]));
        }
        for (PlayerCharacter* pc : tutorialSoldiers()) {
            EXPECT_FALSE(pc->isFollowingPlayer) << pc->gameObject().name;
            EXPECT_TRUE(pc->isAlive) << pc->gameObject().name;
        }
        for (size_t i = 0; i < second.size(); ++i) {
            const float moved = farthest[i];
            if (c.secondSetWalks)
                EXPECT_GT(moved, 1.0f) << second[i]->gameObject().name << " does not walk his beat";
            else
                EXPECT_LT(moved, 0.5f) << second[i]->gameObject().name << " left his place";
        }
        EXPECT_EQ(player().hitpoints, hp) << "a tutorial soldier hurt the player";
        EXPECT_FALSE(level().arcadeGameStarted);
        EXPECT_EQ(level().numEnemiesSpawned, 0);
    }
}

// The level ids are no catalogue levels (no progress entry is ever made for
// them) and, read as arcade-levels ids, stand-alone wave levels: arcade
// rules, no next level of their own, the mode's first level after them.
TEST_F(TutorialScenes, TheLevelIdsAreNoCatalogueLevelsAndReadAsWaveLevels) {
    GameManager::Load();
    ASSERT_TRUE(GameManager::playerData);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.levelID);
        GameManager::arcadeLevelMode = c.mode;
        EXPECT_FALSE(LEVELS::hasLevel(c.levelID));
        const size_t progress = GameManager::playerData->getLevelsProgress().size();
        GameManager::setupLevel(c.levelID, -1);
        ASSERT_TRUE(GameManager::currentLevelData);
        EXPECT_EQ(GameManager::currentLevelData->levelType, LevelManager::LevelTypes::WAVES);
        EXPECT_FALSE(GameManager::currentLevelData->hasNextLevel);
        EXPECT_EQ(GameManager::currentLevelData->nextLevelIndex, 1);
        EXPECT_EQ(GameManager::playerData->getLevelsProgress().size(), progress);
    }
    bool seen[3] = {false, false, false};
    for (const TutorialScene& s : tutorialScenes()) {
        for (size_t i = 0; i < 3; ++i)
            if (std::string(s.name) == kCases[i].scene) {
                seen[i] = true;
                EXPECT_EQ(s.arcadeType, kCases[i].arcadeType);
                EXPECT_EQ(std::string(s.levelID), kCases[i].levelID);
                EXPECT_EQ(s.layout().preset.levelID, kCases[i].levelID);
            }
    }
    for (bool s : seen) EXPECT_TRUE(s);
}

// A record whose tutorials are done plays the scene as the mode's arcade: no
// tutorial, and neither set of tutorial soldiers left standing about.
TEST_F(TutorialScenes, WithTheTutorialDoneTheSceneIsAPlainArcadeLevel) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.scene);
        start(c, true);
        game->stepSeconds(0.5);
        EXPECT_FALSE(level().isTutorial);
        EXPECT_FALSE(area().tutorialObjects1->gameObject().activeSelf());
        EXPECT_FALSE(area().tutorialObjects2->gameObject().activeSelf());
        // The rifle's ability tutorial is done on that record, so its waves start at once.
        if (c.arcadeType == A::RIFLE) {
            EXPECT_TRUE(level().arcadeGameStarted);
        }
    }
}

// Marked target obstacles are the objective before the tutorial's soldiers,
// and a boss level has one.
TEST_F(TutorialScenes, TheObjectiveCountsMarkedTargetsBeforeTheFirstSetAndOneBoss) {
    struct Row {
        const char* name;
        int marked;
        bool boss;
        LevelManager::MainObjectiveTypes objective;
        float target;
    } rows[] = {
        {"nothing marked", 0, false, LevelManager::MainObjectiveTypes::TARGETS, 3.0f},
        {"two marked obstacles", 2, false, LevelManager::MainObjectiveTypes::TARGETS, 2.0f},
        {"a boss level", 2, true, LevelManager::MainObjectiveTypes::BOSS, 1.0f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        start(kCases[0]);
        game->stepSeconds(0.3);
        std::vector<ObstacleHitbox*> obstacles =
            area().levelObjects->gameObject().getComponentsInChildren<ObstacleHitbox>();
        ASSERT_GE(obstacles.size(), static_cast<size_t>(r.marked));
        for (int i = 0; i < r.marked; ++i) obstacles[static_cast<size_t>(i)]->isMainObjective = true;
        if (r.boss) level().mainObjective = LevelManager::MainObjectiveTypes::BOSS;
        level().numMainObjectiveCompleted = 5.0f;
        // Twice: a second initialisation counts afresh.
        level().setupMainObjective();
        level().setupMainObjective();
        EXPECT_EQ(level().mainObjective, r.objective);
        EXPECT_EQ(level().mainObjectiveTarget, r.target);
        EXPECT_EQ(level().numMainObjectiveCompleted, 0.0f);
    }
}

// The ability step of the rifle tutorial, driven as the step sets it up: the
// first set hidden and the second shown, the player's body back at the
// origin with identity rotations, the aim turned to the ability aim, and the
// nuke fired. It must fly into the second set; fired the other way it meets
// nobody, so the hit is the placement's doing.
TEST_F(TutorialScenes, TheRifleNukeFiredFromTheAbilityPoseFliesIntoTheSecondSet) {
    struct Row {
        const char* name;
        float aim;
        bool hits;
    } rows[] = {
        {"at the ability aim", kTutorialAbilityAim, true},
        {"the other way", kTutorialAbilityAim + 180.0f, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        start(kCases[0]);
        game->stepSeconds(1.0);
        ASSERT_TRUE(level().isTutorial);
        // The player's first move and shot have started the game by this step.
        level().startGame();
        area().tutorialObjects1->gameObject().setActive(false);
        area().tutorialObjects2->gameObject().setActive(true);
        GravityObject& b = body();
        b.rb->setPosition(vk::Vec3(0.0f));
        b.rb->setVelocity(vk::Vec3(0.0f));
        b.rb->setAngularVelocity(vk::Vec3(0.0f));
        b.rb->setRotation(vk::math::kIdentity);
        for (const vk::Ref<vk::Transform>& t : {b.graphicsTransform, b.rotationTransform, b.aimRotationTransform})
            if (vk::Transform* tr = t.get()) tr->setLocalRotation(vk::math::kIdentity);
        b.lookAngle = 0.0f;
        b.aimAngle = r.aim;
        // The player reads the prompt before he presses the button.
        game->stepSeconds(0.75);
        EXPECT_TRUE(b.inAim) << "the aim did not come round to " << r.aim;
        EXPECT_NEAR(std::fabs(vk::math::deltaAngle(b.aimRotationTransform->localEulerAngles().y, r.aim)), 0.0f, 5.0f);

        const std::vector<PlayerCharacter*> second = soldiersUnder(area().tutorialObjects2);
        ASSERT_FALSE(second.empty());
        std::vector<float> hpBefore;
        for (PlayerCharacter* pc : second) hpBefore.push_back(pc->hitpoints);

        ASSERT_FALSE(player().secondaryCD) << "the nuke is not ready in the ability step";
        player().secondaryAttack();
        vk::Ref<Bullet> nuke;
        for (Bullet* blt : game->scene().findObjectsOfType<Bullet>())
            if (blt->bulletType == Bullet::BulletTypes::NUKE) nuke = blt;
        ASSERT_TRUE(nuke.get()) << "the ability fired no nuke";
        EXPECT_TRUE(GameManager::playerData->TutorialsData.nukeTutorialCompleted);

        vk::Vec3 blast{0.0f};
        float flown = 0.0f;
        for (int f = 0; f < 600 && nuke.get() && !nuke->hasExploded; ++f) {
            if (GravityObject* nb = nuke->gravityObject.get())
                if (vk::Transform* t = nb->physicsTransform.get()) blast = t->position();
            flown += static_cast<float>(game->frameSeconds());
            game->stepFrames(1);
        }
        ASSERT_TRUE(!nuke.get() || nuke->hasExploded) << "the nuke never went off";
        game->stepSeconds(0.5);

        float nearest = 1e9f;
        int hit = 0;
        for (size_t i = 0; i < second.size(); ++i) {
            PlayerCharacter* pc = second[i];
            nearest = std::min(nearest, glm::length(ballOf(*pc) - blast));
            if (!pc->isAlive || pc->hitpoints < hpBefore[i]) ++hit;
        }
        std::printf("[ nuke ] %s: went off after %.2f s, %.2f from the nearest soldier, %d of %zu hit\n", r.name,
                    flown, nearest, hit, second.size());
        if (r.hits) {
            EXPECT_GE(hit, 1) << "the nuke missed the ability step's soldiers";
            EXPECT_LT(nearest, 1.0f) << "the nuke went off short of the soldiers instead of flying into one";
            EXPECT_LT(flown, nuke.get() ? nuke->lifeTimeTarget : 2.0f) << "it only went off at the end of its flight";
        } else {
            EXPECT_EQ(hit, 0);
        }
        EXPECT_TRUE(player().isAlive) << "the nuke spares its shooter";
    }
}

}  // namespace

namespace {

// The layouts as the builder reads them: every tutorial soldier stands on
// open ground, clear of the cover by its footprint and a stride, so that none
// is wedged in a wall and the shots of the fire and ability steps meet him,
// not a box in front of him.
TEST(TutorialLayouts, SoldiersStandClearOfTheCover) {
    constexpr float kStride = 0.6f;
    for (const TutorialScene& s : tutorialScenes()) {
        SCOPED_TRACE(s.name);
        const LevelLayout& layout = s.layout();
        ASSERT_EQ(layout.planets.size(), 1u);
        const PlanetLayout& planet = layout.planets[0];
        EXPECT_TRUE(layout.preset.isArcade);
        EXPECT_EQ(layout.preset.arcadeType, s.arcadeType);
        int first = 0, second = 0;
        for (const EnemyPlacement& e : planet.enemies) {
            first += e.holder == EnemyHolder::Tutorial1;
            second += e.holder == EnemyHolder::Tutorial2;
            EXPECT_NE(e.holder, EnemyHolder::Enemies) << "a tutorial has no enemies of the level's own";
            const vk::Vec3 at = surfaceDirection(e.polar, e.azimuth) * kPlanetRadius;
            EXPECT_GE(e.polar, 15.0f) << "a soldier crowds the start";
            for (const SurfacePlacement& p : planet.placements) {
                const ObstacleKind* kind = findObstacleKind(p.prefab);
                if (!kind) continue;
                const vk::Vec3 o = surfaceDirection(p.polar, p.azimuth) * kPlanetRadius;
                EXPECT_GE(glm::distance(at, o), kind->footprint * p.scale + kStride)
                    << "soldier at " << e.polar << "/" << e.azimuth << " by " << p.prefab << " at " << p.polar << "/"
                    << p.azimuth;
            }
        }
        EXPECT_GT(first, 0);
        EXPECT_GT(second, 0);
    }
}

}  // namespace
