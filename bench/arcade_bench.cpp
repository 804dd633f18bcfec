// Headless frames of the rifle arcade scene with the soldier walking: the
// whole game frame (input, the level controller, the HUD, the figures'
// animators, physics and its callbacks) beside the same scene's physics world
// stepped alone for the same number of fixed steps, so the ratio is what the
// game adds on top of its physics.
//
// Both start from the same place: a record whose basic tutorial is done (so
// the first move starts the game rather than a tutorial), the leaderboard off
// (no request, no network timing), the scene loaded, two seconds of walking
// with W held. Each iteration is one second of play: 60 frames for Game, the
// fixed steps those frames ran for PhysicsOnly. Times per frame are in the
// "per_frame" counter.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include <glm/geometric.hpp>

#include "content/content.h"
#include "content/scenes/arcade_rifle.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "online/DBHandler.h"
#include "platform/core/engine.h"
#include "platform/core/platform_backend.h"
#include "platform/core/resources.h"
#include "platform/core/run_report.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/paths.h"
#include "platform/physics/physics_world.h"
#include "platform/random.h"
#include "platform/settings.h"
#include "platform/ui/ui_system.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFramesPerIteration = 60;
constexpr int kWarmUpFrames = 120;

// The game as the headless program runs it, on a data folder of its own.
class ArcadeRun {
public:
    ArcadeRun() {
        folder_ = fs::temp_directory_path() / ("vantorak-arcade-bench-" + std::to_string(::getpid()));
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
        GameManager::playerData->TutorialsData.basicTutorialCompleted = true;
        vk::SceneManager::load(kArcadeRifleScene);
        engine_->runFrames(1);
        scripted_->pressKey(vk::KeyCode::W);
        engine_->runFrames(kWarmUpFrames);
    }

    ~ArcadeRun() {
        engine_->scene().clearAll();
        ui_.reset();
        input_.reset();
        engine_.reset();
        GameManager::resetForTesting();
        vk::Resources::setAssetsFolder({});
        vk::paths::setDataDirOverride({});
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    vk::Engine& engine() { return *engine_; }
    vk::PhysicsWorld& physics() { return *vk::PhysicsWorld::of(engine_->scene()); }
    // Where the level's report puts the soldier, and whether the walk started the game.
    static vk::Vec3 playerPosition() {
        auto p = vk::ReportSources::player();
        return p ? p->position : vk::Vec3(0.0f);
    }
    static bool gameStarted() {
        auto l = vk::ReportSources::level();
        return l && l->gameStarted;
    }

private:
    fs::path folder_;
    std::unique_ptr<vk::Engine> engine_;
    std::unique_ptr<vk::InputSystem> input_;
    vk::ScriptedInput* scripted_ = nullptr;
    std::unique_ptr<vk::ui::UiSystem> ui_;
};

void perFrame(benchmark::State& state) {
    state.counters["per_frame"] = benchmark::Counter(kFramesPerIteration, benchmark::Counter::kIsIterationInvariantRate |
                                                                              benchmark::Counter::kInvert);
}

void game(benchmark::State& state) {
    ArcadeRun run;
    const vk::Vec3 start = run.playerPosition();
    long steps = 0;
    vk::Engine::HookToken counter = run.engine().addHook(vk::FrameHook::PhysicsStep, [&steps] { ++steps; });
    for (auto _ : state) run.engine().runFrames(kFramesPerIteration);
    run.engine().removeHook(counter);
    perFrame(state);
    state.counters["steps_per_frame"] =
        static_cast<double>(steps) / (static_cast<double>(state.iterations()) * kFramesPerIteration);
    state.counters["walked_m"] = glm::distance(start, run.playerPosition());
    state.counters["started"] = run.gameStarted();
}

void physicsOnly(benchmark::State& state) {
    ArcadeRun run;
    vk::PhysicsWorld& world = run.physics();
    const float step = vk::Time::fixedDeltaTime();
    // The fixed steps the headless frames run, as the engine's accumulator counts them.
    const int steps = static_cast<int>(std::lround(kFramesPerIteration * vk::kHeadlessFrameSeconds / step));
    for (auto _ : state) {
        for (int s = 0; s < steps; ++s) {
            world.step(step);
            world.dispatchContacts();
        }
    }
    perFrame(state);
    state.counters["steps_per_frame"] = static_cast<double>(steps) / kFramesPerIteration;
}

}  // namespace

BENCHMARK(game)->Name("ArcadeFrame/Game")->Unit(benchmark::kMillisecond);
BENCHMARK(physicsOnly)->Name("ArcadeFrame/PhysicsOnly")->Unit(benchmark::kMillisecond);
