// Headless frames of the skirmish under campaign rules in the thick of a
// fight: fifty soldiers with mixed weapons hunting the player across the
// planet and some two hundred bullets in the air. The whole game frame
// (input, the level controller, every character's behaviour and path
// requests, the bullets' sweeps and alerts, the figures' animators, physics
// and its callbacks) beside the same world's physics stepped alone for the
// same number of fixed steps, so the ratio is what the game adds on top of
// its physics.
//
// Both start from the same place: a record whose tutorials are done, the
// leaderboard off, the game mode CAMPAIGN, the scene loaded, the enemies
// brought in the way the level's spawner brings them (character template,
// body set-up, character set-up, then the chase at once), the player made
// invincible and walking, two seconds of fighting. The bullets are kept
// near two hundred: before every frame the shortfall is fired through the
// characters' own attack path (a quarter by the player, the rest by armed
// enemies), with long lifetimes so that only hits end them.
//
// Each iteration is one second of play (60 frames). Game times every frame
// on its own: "mean_ms" and "p99_ms" are the mean and the 99th percentile of
// those, "x_physics" the mean over PhysicsOnly's mean per frame when that
// benchmark ran first in the same program.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include <glm/geometric.hpp>

#include "characters/PlayerCharacter.h"
#include "combat/Bullet.h"
#include "combat/Weapon.h"
#include "content/content.h"
#include "content/scenes/skirmish.h"
#include "content/templates/human_templates.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "level/GameArea.h"
#include "level/LevelManager.h"
#include "online/DBHandler.h"
#include "planets/GravityObject.h"
#include "planets/Magnet.h"
#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/core/platform_backend.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/paths.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/random.h"
#include "platform/settings.h"
#include "platform/ui/ui_system.h"

namespace {

namespace fs = std::filesystem;
using W = PlayerCharacter::HumanWeapons;

constexpr int kFramesPerIteration = 60;
constexpr int kWarmUpFrames = 120;
constexpr int kEnemies = 50;
constexpr size_t kBulletsInFlight = 200;
// Long enough that a bullet ends on something it hits, not of old age.
constexpr float kBulletLifeTime = 30.0f;
// Enough that the crossfire never thins the crowd during a run.
constexpr float kEnemyHitpoints = 100000.0f;
// Where the spawner keeps new enemies from the player and from each other.
constexpr float kMinPlayerDistance = 4.0f;
constexpr float kSpawnClearance = 1.0f;
constexpr float kEnemySpeed = 0.65f;
// Half the crowd with guns that fire often, the rest knives and rockets.
constexpr W kWeapons[] = {W::PISTOL, W::ASSAULT_RIFLE, W::MELEE_1, W::PISTOL, W::ASSAULT_RIFLE,
                          W::RPG,    W::MINI_GUN,      W::MELEE_1, W::SNIPER, W::ASSAULT_RIFLE};

// The game as the headless program runs it, on a data folder of its own,
// with the skirmish loaded and the fight under way.
class SkirmishRun {
public:
    SkirmishRun() {
        folder_ = fs::temp_directory_path() / ("vantorak-skirmish-bench-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        vk::paths::setDataDirOverride(folder_);
        vk::Settings::global().set(DBHandler::kEnabledSetting, "false");
        vk::Random::seed(42);
        vk::Resources::setAssetsFolder(std::string(VANTORAK_SOURCE_DIR) + "/assets");
        GameManager::resetForTesting();

        engine_ = std::make_unique<vk::Engine>();
        auto backend = std::make_unique<vk::ScriptedInput>();
        scripted_ = backend.get();
        input_ = std::make_unique<vk::InputSystem>(std::move(backend));
        input_->attach(*engine_);
        ui_ = std::make_unique<vk::ui::UiSystem>(*engine_);
        ui_->setScreenSize(1280, 720);
        registerContent();

        GameManager::init();
        GameManager::gameMode = GameManager::GameModes::CAMPAIGN;
        PlayerData& data = *GameManager::playerData;
        data.TutorialsData.basicTutorialCompleted = true;
        data.TutorialsData.freezeTutorialCompleted = true;
        vk::SceneManager::load(kSkirmishScene);
        engine_->runFrames(1);
        scripted_->pressKey(vk::KeyCode::W);
        engine_->runFrames(30);

        LevelManager* level = LevelManager::instance.get();
        if (!level || !level->playerCharacterClass) return;
        PlayerCharacter& player = *level->playerCharacterClass.get();
        player.setInvincible(true, false);
        player_ = &player;
        spawnEnemies(*level);
        for (int i = 0; i < kWarmUpFrames; ++i) frame();
    }

    ~SkirmishRun() {
        engine_->scene().clearAll();
        ui_.reset();
        input_.reset();
        engine_.reset();
        GameManager::resetForTesting();
        vk::Resources::setAssetsFolder({});
        vk::paths::setDataDirOverride({});
        vk::Settings::global().clear();
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    bool ready() const { return player_ && enemies_.size() == static_cast<size_t>(kEnemies); }
    vk::Engine& engine() { return *engine_; }
    vk::PhysicsWorld& physics() { return *vk::PhysicsWorld::of(engine_->scene()); }

    // One game frame with the bullets topped up first: the shots are part
    // of the fight, so they are part of the frame.
    void frame() {
        topUpBullets();
        engine_->runFrames(1);
    }

    size_t bulletsAlive() {
        std::erase_if(bullets_, [](const vk::Ref<Bullet>& b) { return !b || b->hasExploded; });
        return bullets_.size();
    }
    int enemiesChasing() const {
        int n = 0;
        for (const auto& e : enemies_)
            if (e && e->isAlive && e->isFollowingPlayer) ++n;
        return n;
    }

private:
    // As the level's spawner: a free point one unit above the planet, away
    // from the player and from the others, the character template there,
    // its weapon and hit points, the body's and the character's set-up and
    // the hunt at once.
    void spawnEnemies(LevelManager& level) {
        Magnet* planet = level.magnetsOnLevel.empty() ? nullptr : level.magnetsOnLevel.front().get();
        GameArea* area = level.gameArea.get();
        GravityObject* playerBody = player_->gravityObject.get();
        if (!planet || !area || !playerBody) return;
        const vk::Vec3 centre = planet->transform().position();
        const float height = glm::distance(playerBody->physicsTransform->position(), centre) + 1.0f;
        const vk::Vec3 playerAt = playerBody->physicsTransform->position();
        std::vector<vk::Vec3> taken;
        for (int i = 0; i < kEnemies; ++i) {
            vk::Vec3 at{0.0f};
            for (int attempt = 0; attempt < 2000; ++attempt) {
                at = centre + vk::Random::onUnitSphere() * height;
                if (glm::distance(at, playerAt) < kMinPlayerDistance) continue;
                if (std::any_of(taken.begin(), taken.end(),
                                [&](const vk::Vec3& t) { return glm::distance(t, at) < kSpawnClearance; }))
                    continue;
                vk::QueryFilter occupied{vk::layers::mask(vk::layers::kBodyHitboxes) |
                                             vk::layers::mask(vk::layers::kObstacles),
                                         true};
                if (vk::Physics::checkSphere(at, kSpawnClearance, occupied)) continue;
                break;
            }
            taken.push_back(at);
            vk::GameObject* go = vk::Resources::instantiate(kHumanCharacterTemplate, at,
                                                            vk::math::fromToRotation(vk::math::kUp,
                                                                                     glm::normalize(at - centre)),
                                                            area->enemyObjects.get())
                                     .get();
            PlayerCharacter* pc = go ? go->getComponent<PlayerCharacter>() : nullptr;
            if (!pc || !pc->gravityObject) continue;
            go->name = "Bench enemy " + std::to_string(i + 1);
            pc->isPlayer = false;
            pc->humanWeapon = kWeapons[static_cast<size_t>(i) % std::size(kWeapons)];
            pc->hitpointsMax = kEnemyHitpoints;
            pc->movementSpeed = kEnemySpeed;
            pc->gravityObject->setup();
            pc->init();
            pc->followPlayer(false, true, false);
            enemies_.emplace_back(pc);
        }
    }

    // Fires the shortfall one shot at a time, round the shooters in turn.
    void topUpBullets() {
        size_t alive = bulletsAlive();
        for (int guard = 0; alive < kBulletsInFlight && guard < 4 * kEnemies; ++guard) {
            PlayerCharacter* shooter = nextShooter();
            if (!shooter) return;
            if (fire(*shooter)) ++alive;
        }
    }

    PlayerCharacter* nextShooter() {
        ++turn_;
        if (turn_ % 4 == 0) return player_.get();
        for (size_t tries = 0; tries < enemies_.size(); ++tries) {
            PlayerCharacter* e = enemies_[(turn_ + tries) % enemies_.size()].get();
            Weapon* w = e ? e->weapon.get() : nullptr;
            if (e && e->isAlive && w && w->weaponBulletType == Weapon::WeaponType::RANGED) return e;
        }
        return nullptr;
    }

    // The bullet the weapon would fire, made ready as the attack makes it
    // and then handed to the attack itself, which places, aims and sets it up.
    bool fire(PlayerCharacter& shooter) {
        Weapon* w = shooter.weapon.get();
        if (!w || w->weaponBulletType != Weapon::WeaponType::RANGED) return false;
        vk::GameObject* obj =
            vk::Resources::instantiate(std::string("prefabs/BULLETS/") + std::string(enumName(w->bulletType))).get();
        Bullet* bullet = obj ? obj->getComponent<Bullet>() : nullptr;
        if (!bullet) return false;
        bullet->damage = w->weaponDamage * w->weaponDamageModifier;
        bullet->alertRange = w->weaponBulletAlertRange;
        if (bullet->aoeEffect == 0.0f) bullet->aoeEffect = w->aoeEffect;
        bullet->lifeTimeTarget = kBulletLifeTime;
        bullet->speed = (bullet->speed != 0.0f ? bullet->speed : w->bulletSpeed) * w->bulletSpeedMultiplier;
        bullet->weaponType = w->weaponType;
        bullet->bulletType = w->weaponBulletTypeRanged;
        shooter.attack(false, obj, false, true);
        if (!bullet->isSetup) {
            vk::destroy(*obj);
            return false;
        }
        if (bullet->hasExploded) return false;
        bullets_.emplace_back(bullet);
        return true;
    }

    fs::path folder_;
    std::unique_ptr<vk::Engine> engine_;
    std::unique_ptr<vk::InputSystem> input_;
    vk::ScriptedInput* scripted_ = nullptr;
    std::unique_ptr<vk::ui::UiSystem> ui_;
    vk::Ref<PlayerCharacter> player_;
    std::vector<vk::Ref<PlayerCharacter>> enemies_;
    std::vector<vk::Ref<Bullet>> bullets_;
    size_t turn_ = 0;
};

// PhysicsOnly's mean frame, for Game's ratio.
double physicsOnlyMeanMs = 0.0;

void game(benchmark::State& state) {
    SkirmishRun run;
    if (!run.ready()) {
        state.SkipWithError("the skirmish did not set up its player and enemies");
        return;
    }
    long steps = 0;
    vk::Engine::HookToken counter = run.engine().addHook(vk::FrameHook::PhysicsStep, [&steps] { ++steps; });
    std::vector<double> frameMs;
    double bulletSum = 0.0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        for (int f = 0; f < kFramesPerIteration; ++f) {
            const auto t0 = Clock::now();
            run.frame();
            frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        }
        state.PauseTiming();
        bulletSum += static_cast<double>(run.bulletsAlive());
        state.ResumeTiming();
    }
    run.engine().removeHook(counter);
    if (frameMs.empty()) return;
    double mean = 0.0;
    for (double ms : frameMs) mean += ms;
    mean /= static_cast<double>(frameMs.size());
    std::vector<double> sorted = frameMs;
    const size_t at99 = std::min(sorted.size() - 1, static_cast<size_t>(std::ceil(0.99 * sorted.size())) - 1);
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(at99), sorted.end());
    state.counters["mean_ms"] = mean;
    state.counters["p99_ms"] = sorted[at99];
    state.counters["max_ms"] = *std::max_element(frameMs.begin(), frameMs.end());
    if (physicsOnlyMeanMs > 0.0) state.counters["x_physics"] = mean / physicsOnlyMeanMs;
    state.counters["steps_per_frame"] = static_cast<double>(steps) / static_cast<double>(frameMs.size());
    state.counters["bullets"] = bulletSum / static_cast<double>(state.iterations());
    state.counters["chasing"] = run.enemiesChasing();
}

void physicsOnly(benchmark::State& state) {
    SkirmishRun run;
    if (!run.ready()) {
        state.SkipWithError("the skirmish did not set up its player and enemies");
        return;
    }
    vk::PhysicsWorld& world = run.physics();
    const float step = vk::Time::fixedDeltaTime();
    // The fixed steps the headless frames run, as the engine's accumulator counts them.
    const int steps = static_cast<int>(std::lround(kFramesPerIteration * vk::kHeadlessFrameSeconds / step));
    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    for (auto _ : state) {
        for (int s = 0; s < steps; ++s) {
            world.step(step);
            world.dispatchContacts();
        }
    }
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    physicsOnlyMeanMs = ms / (static_cast<double>(state.iterations()) * kFramesPerIteration);
    state.counters["mean_ms"] = physicsOnlyMeanMs;
    state.counters["steps_per_frame"] = static_cast<double>(steps) / kFramesPerIteration;
}

}  // namespace

BENCHMARK(physicsOnly)->Name("SkirmishFrame/PhysicsOnly")->Unit(benchmark::kMillisecond);
BENCHMARK(game)->Name("SkirmishFrame/Game")->Unit(benchmark::kMillisecond);
