// Spawning and waves played headless through the level scenes: where enemies
// may appear, the rifle arcade's waves from a record whose tutorials are done
// (announcement, units on the planet, kills, cool-down, the boss wave, the
// second pass), timed-spawn play and a campaign wave level to its end.
#include <gtest/gtest.h>

#include <cctype>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "characters/PlayerCharacter.h"
#include "content/scenes/arcade_rifle.h"
#include "content/scenes/level_scene.h"
#include "game/GAMERULES.h"
#include "game/GameManager.h"
#include "game/LevelData.h"
#include "game_fixture.h"
#include "level/ArcadeVariables.h"
#include "level/LevelManager.h"
#include "level/SpawnPoint.h"
#include "level/WaveEnemies.h"
#include "level/WaveManager.h"
#include "planets/GravityObject.h"
#include "planets/Magnet.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "platform/core/transform.h"
#include "platform/input/scripted_input.h"
#include "platform/random.h"
#include "platform/render/camera.h"
#include "platform/physics/collider.h"
#include "platform/settings.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "support/headless_game.h"
#include "ui/FeedbackBox.h"
#include "ui/UI_game.h"

namespace {

using Game = testing_support::HeadlessGame;
using vk::Vec3;
using HW = PlayerCharacter::HumanWeapons;

constexpr const char* kWaveLevelScene = "Test/WAVE_LEVEL_R1";

class WaveScenario : public GameFixture {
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

    void start(const char* scene) {
        saveRecordWithTutorialsDone();
        game = std::make_unique<Game>(Game::Options{.seed = 42});
        game->load(scene);
        ASSERT_TRUE(LevelManager::instance.get());
    }
    // The first move starts the game; the key is let go at once.
    void firstMove() {
        game->input().pressKey(vk::KeyCode::W);
        for (int f = 0; f < 60 && !level().gameStarted; ++f) game->stepFrames(1);
        game->input().releaseKey(vk::KeyCode::W);
        ASSERT_TRUE(level().gameStarted);
    }

    LevelManager& level() { return *LevelManager::instance.get(); }
    WaveManager& waves() { return *level().waveManager.get(); }
    Vec3 playerPos() {
        PlayerCharacter* pc = level().playerCharacterClass.get();
        return pc->gravityObject->physicsTransform->position();
    }
    std::vector<PlayerCharacter*> enemies() {
        std::vector<PlayerCharacter*> out;
        for (PlayerCharacter* c : game->scene().findObjectsOfType<PlayerCharacter>())
            if (!c->isPlayer && c->isAlive && !c->hasDied) out.push_back(c);
        return out;
    }
    // The feedback line as shown (the box upper-cases what it is given).
    std::string feedback() {
        UI_game* hud = level().UI_game.get();
        FeedbackBox* box = hud ? hud->feedbackText.get() : nullptr;
        return box && box->text.get() ? box->text->text : "";
    }
    static std::string upper(std::string s) {
        for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    }
    // Steps `seconds`, killing every enemy each frame so the player lives.
    void stepKilling(double seconds) {
        for (int f = 0; f < static_cast<int>(seconds * 60.0); ++f) {
            game->stepFrames(1);
            for (PlayerCharacter* e : enemies()) e->killCharacter(true);
        }
    }
    // Runs until the current wave has spawned all its units, killing each as it
    // comes so the player is never in danger; false if it took over 60 s.
    bool clearWave() {
        for (int f = 0; f < 3600; ++f) {
            game->stepFrames(1);
            for (PlayerCharacter* e : enemies()) e->killCharacter(true);
            if (level().isWaveCD || level().waveLevelEnded) return true;
        }
        return false;
    }

    std::unique_ptr<Game> game;
};

TEST_F(WaveScenario, SpawnPointsKeepTheirDistanceAndStayClear) {
    start(kArcadeRifleScene);
    game->stepSeconds(0.5);
    struct Case {
        const char* name;
        float minDist, maxDist, scaling;
    } cases[] = {
        {"timed spawn before the start", 4.0f, -1.0f, 1.0f},
        {"wave spawn before the start", 6.0f, 9.0f, 1.0f},
        {"wave spawn once started", 10.0f, -1.0f, 1.0f},
        {"big unit", 10.0f, -1.0f, 1.6f},
    };
    const Magnet* planet = level().magnetsOnLevel[0].get();
    const Vec3 centre = planet->transform().position();
    const float surface = level().defaultPlanetRadius;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::LogCapture log;
        std::vector<Vec3> taken;
        for (int i = 0; i < 40; ++i) {
            Vec3 p = level().getSpawnPoint(c.minDist, c.maxDist, &taken, false, c.scaling);
            const float d = glm::distance(p, playerPos());
            EXPECT_GE(d, c.minDist);
            if (c.maxDist != -1.0f) {
                EXPECT_LE(d, c.maxDist);
            }
            EXPECT_NEAR(glm::distance(p, centre), surface + 1.0f, 1e-3f) << "not one unit above the surface";
            EXPECT_FALSE(level().detectSpawnCollisions(p, false, c.scaling));
            for (const Vec3& q : taken) EXPECT_GE(glm::distance(p, q), c.scaling) << "too near an earlier point";
            taken.push_back(p);
        }
        EXPECT_FALSE(log.contains("ERROR POS SPAWN"));
    }

    // Nowhere on the planet is 100 units from the player: the last try is used and the fault logged.
    testing_support::LogCapture log;
    Vec3 p = level().getSpawnPoint(100.0f, -1.0f, nullptr, false, 1.0f);
    EXPECT_NEAR(glm::distance(p, centre), surface + 1.0f, 1e-3f);
    EXPECT_TRUE(log.contains("ERROR POS SPAWN"));
}

TEST_F(WaveScenario, SpawnCollisionsSeeBodiesAndObstacles) {
    start(kArcadeRifleScene);
    game->stepSeconds(0.5);
    // An obstacle of the scene: the first collider on the obstacle layer.
    ASSERT_FALSE(level().obstacleColliders.empty());
    const Vec3 obstacle = level().obstacleColliders[0]->transform().position();
    struct Case {
        const char* name;
        Vec3 at;
        bool ignoreObstacles;
        bool want;
    } cases[] = {
        {"on the player", playerPos(), false, true},
        {"on the player, obstacles ignored", playerPos(), true, true},
        {"on an obstacle", obstacle, false, true},
        {"on an obstacle, obstacles ignored", obstacle, true, false},
        {"high above the planet", Vec3(0.0f, 40.0f, 0.0f), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(level().detectSpawnCollisions(c.at, c.ignoreObstacles, 1.0f), c.want);
    }
}

// A record whose tutorials are done: wave 1 is announced at the arcade start,
// waits for the first move, then its units come onto the planet one by one,
// each at least 10 units from the player, hunting him.
TEST_F(WaveScenario, TheRifleArcadeStartsWaveOneAndBringsItsEnemies) {
    start(kArcadeRifleScene);
    game->stepSeconds(0.5);
    ASSERT_TRUE(level().arcadeGameStarted);
    WaveEnemies* first = waves().currentWave.get();
    ASSERT_TRUE(first);
    EXPECT_EQ(level().currentWaveNumber, 2) << "the number shown next";
    EXPECT_EQ(first->getTitle(), "Knife party (4)");
    EXPECT_EQ(feedback(), upper("WAVE 1: " + first->getTitle()));
    EXPECT_EQ(waves().spawnTarget, first->getQuantity());
    game->stepSeconds(2.0);
    EXPECT_EQ(level().numEnemiesSpawned, 0) << "spawned before the first move";

    firstMove();
    const Vec3 centre = level().magnetsOnLevel[0]->transform().position();
    int seen = 0;
    for (int f = 0; f < 60 * 15 && seen < waves().spawnTarget; ++f) {
        game->stepFrames(1);
        if (level().numEnemiesSpawned == seen) continue;
        seen = level().numEnemiesSpawned;
        PlayerCharacter* newest = nullptr;
        for (PlayerCharacter* e : enemies()) newest = e;
        ASSERT_TRUE(newest);
        const Vec3 at = newest->gravityObject->physicsTransform->position();
        EXPECT_GE(glm::distance(at, playerPos()), 9.5f) << "unit " << seen << " appeared next to the player";
        EXPECT_LT(glm::distance(at, centre), level().defaultPlanetRadius + 1.5f) << "not on the planet";
        EXPECT_EQ(newest->humanWeapon, HW::MELEE_1);
        EXPECT_FLOAT_EQ(newest->hitpointsMax, 1.0f);
        ASSERT_TRUE(newest->arcadeVariables.get());
        EXPECT_FLOAT_EQ(newest->arcadeVariables->scoreReward, 0.5f * 50.0f * 4.0f / 4.0f);
        EXPECT_EQ(newest->arcadeVariables->coinReward, 1);
    }
    EXPECT_EQ(seen, waves().spawnTarget) << "wave 1 did not bring all its units in 15 s";
    EXPECT_FALSE(waves().isActive && waves().spawnCounter < waves().spawnTarget);
    game->stepSeconds(1.0);
    // On the planet and walking: every one is pulled to it and hunts.
    for (PlayerCharacter* e : enemies()) {
        EXPECT_LT(glm::distance(e->gravityObject->physicsTransform->position(), centre),
                  level().defaultPlanetRadius + 0.6f);
    }
}

// Kills → cool-down → next wave, through the whole rifle table and into its
// second pass, which is one step harder.
TEST_F(WaveScenario, ClearedWavesCoolDownAndTheTableComesRoundHarder) {
    start(kArcadeRifleScene);
    game->stepSeconds(0.5);
    firstMove();
    const size_t tableSize = waves().waves.size();
    ASSERT_GE(tableSize, 4u);
    for (size_t wave = 1; wave <= tableSize + 1; ++wave) {
        SCOPED_TRACE("wave " + std::to_string(wave));
        WaveEnemies* current = waves().currentWave.get();
        ASSERT_TRUE(current);
        EXPECT_EQ(level().currentWaveNumber, static_cast<int>(wave) + 1);
        EXPECT_EQ(waves().difficulty, wave > tableSize ? 1 : 0);
        if (current->isBoss) {
            EXPECT_EQ(feedback(), "WAVE " + std::to_string(wave) + ": BOSS BATTLE!");
        }
        if (wave == tableSize + 1) {
            // Wave 1 again: numbers × 1.33 and double hit points.
            EXPECT_EQ(waves().spawnTarget, 5);
            game->stepSeconds(0.5);
            auto now = enemies();
            ASSERT_FALSE(now.empty());
            EXPECT_FLOAT_EQ(now.back()->hitpointsMax, 2.0f);
            EXPECT_EQ(now.back()->arcadeVariables->coinReward, 2);
            EXPECT_EQ(now.back()->arcadeVariables->enemyDifficulty, 1);
            break;
        }
        ASSERT_TRUE(clearWave()) << "the wave never ended";
        EXPECT_FLOAT_EQ(level().currentWaveKills, static_cast<float>(waves().spawnTarget));
        EXPECT_TRUE(level().isWaveCD);
        const float clock = level().timePassed;
        game->stepSeconds(2.5);
        EXPECT_EQ(feedback(), "NEXT WAVE: 3");
        EXPECT_FLOAT_EQ(level().timePassed, clock) << "the clock runs in the cool-down";
        EXPECT_EQ(level().currentWaveNumber, static_cast<int>(wave) + 1) << "the next wave came early";
        game->stepSeconds(2.6);
        EXPECT_FALSE(level().isWaveCD);
    }
}

// Kills made while the cool-down runs count, but neither start a second
// cool-down nor skip a wave.
TEST_F(WaveScenario, KillsDuringTheCoolDownSkipNothing) {
    start(kArcadeRifleScene);
    game->stepSeconds(0.5);
    firstMove();
    ASSERT_TRUE(clearWave());
    game->stepSeconds(1.0);
    const float timer = level().waveTimerCD;
    for (int i = 0; i < 10; ++i) level().incrementWaveKills();
    EXPECT_TRUE(level().isWaveCD);
    EXPECT_FLOAT_EQ(level().waveTimerCD, timer);
    EXPECT_EQ(level().currentWaveNumber, 2);
    game->stepSeconds(4.1);
    EXPECT_EQ(level().currentWaveNumber, 3);
    EXPECT_FLOAT_EQ(level().currentWaveKills, 0.0f);
}

// The retry starts again at wave 1 but keeps the pass reached.
TEST_F(WaveScenario, RetryAnnouncesWaveOneAgain) {
    start(kArcadeRifleScene);
    game->stepSeconds(0.5);
    firstMove();
    ASSERT_TRUE(clearWave());
    game->stepSeconds(5.1);
    ASSERT_EQ(level().currentWaveNumber, 3);
    level().gameOver(false, false);
    game->stepSeconds(1.0);
    level().retry();
    game->stepSeconds(0.5);
    EXPECT_EQ(level().currentWaveNumber, 2);
    EXPECT_EQ(waves().waveCounter, 1);
    EXPECT_TRUE(enemies().empty()) << "the last run's enemies stayed";
}

// Timed-spawn play: fifteen at the start, none two within a unit, then one
// every 2.5 s at step 1 and a harder step every 30 s.
TEST_F(WaveScenario, TimedSpawnsOpenWithFifteenAndStepUpEveryThirtySeconds) {
    GameManager::arcadeMode = GameManager::ArcadeModes::SPAWNS;
    start(kArcadeRifleScene);
    game->stepSeconds(0.5);
    EXPECT_EQ(level().numEnemiesSpawned, 15);
    EXPECT_EQ(level().currentDifficultySpawn, 1);
    EXPECT_FLOAT_EQ(level().spawnTimerTarget, 2.5f);
    auto opening = enemies();
    ASSERT_EQ(opening.size(), 15u);
    for (size_t i = 0; i < opening.size(); ++i) {
        PlayerCharacter* e = opening[i];
        // Rifle soldiers: before the start never a commando, and the reward
        // follows kind, weapon and armour.
        float v = e->hitpointsMax == 2.0f ? 1.5f : 1.0f;
        EXPECT_NE(e->hitpointsMax, 5.0f) << "a commando before the start";
        if (e->humanWeapon == HW::PISTOL) v += 1.0f;
        if (e->humanWeapon == HW::ASSAULT_RIFLE) v += 2.0f;
        if (e->hasArmor) v += 1.0f;
        ASSERT_TRUE(e->arcadeVariables.get());
        EXPECT_FLOAT_EQ(e->arcadeVariables->scoreReward, 25.0f * v) << "enemy " << i;
        EXPECT_EQ(e->arcadeVariables->coinReward, 0);
        for (size_t j = 0; j < i; ++j)
            EXPECT_GE(glm::distance(e->transform().position(), opening[j]->transform().position()), 1.0f - 1e-3f);
    }
    firstMove();
    stepKilling(31.0);
    EXPECT_EQ(level().currentDifficultySpawn, 2);
    EXPECT_FLOAT_EQ(level().spawnTimerTarget, GAMERULES::getSpawnTimer(2, LevelManager::ArcadeTypes::RIFLE));
    // One every 2.5 s for 30 s, less the odd rifle vehicle (4 in 100), which
    // is not built until the vehicles are.
    EXPECT_GE(level().numEnemiesSpawned, 15 + 9) << "one every 2.5 s for 30 s";
    EXPECT_LE(level().numEnemiesSpawned, 15 + 12);
}

// A campaign wave level ("R1"): its own table loaded at the start, the
// announcement counts the waves, and after the last wave's last kill the
// end-level button comes instead of a cool-down.
class WaveLevel : public WaveScenario {
protected:
    void SetUp() override {
        WaveScenario::SetUp();
        static LevelLayout layout = [] {
            LevelLayout l = arcadeRifleLayout();
            l.preset.isArcade = false;
            l.preset.gameType = LevelManager::GameTypes::CAMPAIGN;
            l.preset.levelID = "R1";
            return l;
        }();
        vk::SceneManager::registerScene(kWaveLevelScene, [](vk::Scene& s) { buildLevelScene(s, layout); });
        GameManager::gameMode = GameManager::GameModes::ARCADE_LEVELS;
        GameManager::arcadeLevelMode = GameManager::ArcadeLevelsMode::RIFLE;
    }
};

TEST_F(WaveLevel, PlaysItsTableToTheEndButton) {
    start(kWaveLevelScene);
    game->stepSeconds(0.5);
    ASSERT_EQ(level().levelType, LevelManager::LevelTypes::WAVES);
    ASSERT_FALSE(level().arcadeSpawnPoints.empty());
    ASSERT_TRUE(level().loadedWaveCollection.get());
    const int total = static_cast<int>(waves().waves.size());
    ASSERT_EQ(total, 3);
    EXPECT_EQ(feedback(), "WAVE: 1/3");
    firstMove();
    for (int wave = 1; wave <= total; ++wave) {
        SCOPED_TRACE("wave " + std::to_string(wave));
        testing_support::LogCapture log;
        ASSERT_TRUE(clearWave());
        EXPECT_FALSE(log.contains("ERROR SPAWN PT")) << "a unit went to a marker that is not there";
        if (wave < total) {
            EXPECT_TRUE(level().isWaveCD);
            game->stepSeconds(GAMERULES::waveLevelCDtarget + 0.1);
            EXPECT_EQ(feedback(), "WAVE: " + std::to_string(wave + 1) + "/3");
        }
    }
    EXPECT_TRUE(level().waveLevelEnded);
    EXPECT_FALSE(level().isWaveCD);
    vk::ui::Button* end = level().UI_game->endLevelBtn.get();
    ASSERT_TRUE(end);
    EXPECT_TRUE(end->gameObject().activeInHierarchy());
}

TEST_F(WaveLevel, SpawnPointsAreFoundByTheirID) {
    start(kWaveLevelScene);
    game->stepSeconds(0.2);
    ASSERT_GE(level().arcadeSpawnPoints.size(), 2u);
    for (const auto& sp : level().arcadeSpawnPoints) EXPECT_EQ(level().getSpawnPoint(sp->ID), sp.get());
    testing_support::LogCapture log;
    EXPECT_EQ(level().getSpawnPoint(999), level().arcadeSpawnPoints.front().get());
    EXPECT_TRUE(log.contains("ERROR SPAWN PT"));
}

}  // namespace

namespace {

// Two players through the pad, as a person would hold it. The novice stands
// where he starts and turns the right stick (which aims and fires) towards
// the nearest enemy on screen, a little late and a little off. The skilled
// player aims the same way but on time, and walks away from the nearest
// enemy while he fires. Whoever is not dead after the given simulated time
// has reached the wave shown.
struct Policy {
    const char* name;
    bool moves;
    float aimError;     // degrees, either way
    int reactionFrames;  // how stale the target he aims at is
};

class WaveTuning : public WaveScenario {
protected:
    // Plays until the player dies or `seconds` pass; the highest wave started.
    int play(const Policy& p, double seconds) {
        vk::ScriptedInput& in = game->input();
        in.connectPad(0, "Test Pad");
        firstMove();
        vk::Camera* cam = level().camera.get();
        Vec3 target(0.0f);
        const int frames = static_cast<int>(seconds * 60.0);
        for (int f = 0; f < frames; ++f) {
            PlayerCharacter* pc = level().playerCharacterClass.get();
            if (level().isGameOver || !pc || !pc->isAlive) break;
            if (f % std::max(1, p.reactionFrames) == 0) {
                float best = 1e9f;
                for (PlayerCharacter* e : enemies()) {
                    const Vec3 at = e->gravityObject->physicsTransform->position();
                    const float d = glm::distance(at, playerPos());
                    if (d < best) {
                        best = d;
                        target = at;
                    }
                }
                if (best == 1e9f) target = Vec3(0.0f);
            }
            if (glm::length(target) > 0.0f && cam) {
                const Vec3 me = cam->worldToScreenPoint(playerPos());
                const Vec3 it = cam->worldToScreenPoint(target);
                float a = std::atan2(it.x - me.x, it.y - me.y) + glm::radians(vk::Random::range(-p.aimError, p.aimError));
                in.setPadAxis(0, vk::PadAxis::RightX, std::sin(a));
                in.setPadAxis(0, vk::PadAxis::RightY, std::cos(a));
                if (p.moves) {
                    in.setPadAxis(0, vk::PadAxis::LeftX, -std::sin(a));
                    in.setPadAxis(0, vk::PadAxis::LeftY, -std::cos(a));
                }
            } else {
                in.setPadAxis(0, vk::PadAxis::RightX, 0.0f);
                in.setPadAxis(0, vk::PadAxis::RightY, 0.0f);
                in.setPadAxis(0, vk::PadAxis::LeftX, 0.0f);
                in.setPadAxis(0, vk::PadAxis::LeftY, 0.0f);
            }
            game->stepFrames(1);
        }
        return level().currentWaveNumber - 1;
    }
};

TEST_F(WaveTuning, ANoviceSurvivesTheFirstThreeRifleWaves) {
    const Policy novice{"novice", false, 15.0f, 20};
    start(kArcadeRifleScene);
    game->stepSeconds(0.5);
    const int reached = play(novice, 150.0);
    PlayerCharacter* pc = level().playerCharacterClass.get();
    std::printf("[ tuning ] %s: wave %d after %.0f s, %s, %d killed\n", novice.name, reached, level().timePassed,
                pc && pc->isAlive ? "alive" : "dead", LevelManager::enemiesKilledInRun);
    EXPECT_GE(reached, 4) << "the novice did not live through wave 3";
}

}  // namespace

// The knife men of the first wave come all the way to a player who stands
// still and stab him; they used to stop at the default engage distance of 3
// and strike the air.
TEST_F(WaveScenario, TheFirstWavesKnifeMenReachAndStabAPlayerWhoStandsStill) {
    start(kArcadeRifleScene);
    firstMove();
    PlayerCharacter& player = *level().playerCharacterClass.get();
    const float full = player.hitpoints;
    const int frames = game->stepSeconds(30.0);
    ASSERT_GT(frames, 0);
    EXPECT_LT(player.hitpoints, full) << "no knife reached the player in 30 s";
    float nearest = 1e9f;
    for (PlayerCharacter* e : enemies()) {
        if (e->humanWeapon == PlayerCharacter::HumanWeapons::MELEE_1)
            nearest = std::min(nearest, glm::length(e->gravityObject->physicsTransform->position() - playerPos()));
    }
    if (player.isAlive) {
        EXPECT_LT(nearest, 1.0f) << "the knife men keep their distance";
    }
}
