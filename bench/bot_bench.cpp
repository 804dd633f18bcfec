// Five simulated minutes of the rifle arcade played by the built-in player,
// headless, as `vantorak --headless --autoplay` plays them: how many times
// faster than real time the game runs on one core, and what single frames
// cost. Each iteration is one whole run on a data folder of its own (the
// leaderboard off); the run ends early when the level does, as the
// program's does.
//
// "BotRun/RifleArcade" plays from a record whose tutorials are all done, so
// that the waves start at once and the run spends its five minutes in them
// (the run of `vantorak --headless --autoplay --seed 1` on such a record,
// report for report); "BotRun/RifleArcade/FreshRecord" plays from a new
// player's record, tutorials and all.
//
// Counters: "x_realtime" (simulated seconds per wall-clock second),
// "p50_ms", "p99_ms" and "max_ms" of the frames, "sim_s" (simulated
// seconds played) and "wave" (the wave the level had reached).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "content/content.h"
#include "content/scenes/arcade_rifle.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "game/bot/AutoPlayer.h"
#include "level/LevelManager.h"
#include "online/DBHandler.h"
#include "platform/core/engine.h"
#include "platform/core/platform_backend.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "platform/settings.h"
#include "platform/ui/ui_system.h"

namespace {

namespace fs = std::filesystem;

constexpr double kRunSeconds = 300.0;

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    const size_t at = std::min(v.size() - 1, static_cast<size_t>(std::ceil(p * static_cast<double>(v.size()))) - 1);
    std::nth_element(v.begin(), v.begin() + static_cast<long>(at), v.end());
    return v[at];
}

// Marks every tutorial of the record on disk done, as a player who has
// played them all has it; the level reads it at its own start-up.
void saveRecordWithTutorialsDone() {
    GameManager::init();
    TutorialsData& t = GameManager::playerData->TutorialsData;
    for (bool* done : {&t.vehicleTutorialCompleted, &t.basicTutorialCompleted, &t.vehicleExitTutorialCompleted,
                       &t.vehicleBoostTutorialCompleted, &t.vehicleBoost2TutorialCompleted,
                       &t.joystickAimTutorialCompleted, &t.grenadeTutorialCompleted, &t.spawnTutorialCompleted,
                       &t.sniperTutorialCompleted, &t.sniperTutorial2Completed, &t.nukeTutorialCompleted,
                       &t.upgradeTutorialCompleted, &t.freezeTutorialCompleted})
        *done = true;
    GameManager::Save();
    GameManager::resetForTesting();
}

void botRun(benchmark::State& state, bool tutorialsDone) {
    std::vector<double> frameMs;
    double simulated = 0.0;
    double wall = 0.0;
    int wave = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path folder =
            fs::temp_directory_path() / ("vantorak-bot-bench-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        vk::paths::setDataDirOverride(folder);
        vk::Settings::global().set(DBHandler::kEnabledSetting, "false");
        vk::Resources::setAssetsFolder(std::string(VANTORAK_SOURCE_DIR) + "/assets");
        GameManager::resetForTesting();
        if (tutorialsDone) saveRecordWithTutorialsDone();
        vk::Random::seed(1);
        {
            vk::Engine engine;
            auto backend = std::make_unique<vk::ScriptedInput>();
            vk::ScriptedInput& scripted = *backend;
            vk::InputSystem input(std::move(backend));
            input.attach(engine);
            vk::ui::UiSystem ui(engine);
            ui.setScreenSize(1280, 720);
            registerContent();
            GameManager::init();
            vk::SceneManager::load(kArcadeRifleScene);
            AutoPlayer bot(engine, scripted);
            const int frames = static_cast<int>(std::lround(kRunSeconds / vk::kHeadlessFrameSeconds));
            state.ResumeTiming();

            using Clock = std::chrono::steady_clock;
            const auto start = Clock::now();
            int ran = 0;
            for (; ran < frames && !engine.quitRequested(); ++ran) {
                const auto t0 = Clock::now();
                engine.runFrames(1);
                frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            }
            wall += std::chrono::duration<double>(Clock::now() - start).count();
            simulated += ran * vk::kHeadlessFrameSeconds;

            state.PauseTiming();
            if (LevelManager* level = LevelManager::instance.get()) wave = level->currentWaveNumber;
            engine.scene().clearAll();
        }
        GameManager::resetForTesting();
        vk::Resources::setAssetsFolder({});
        vk::paths::setDataDirOverride({});
        vk::Settings::global().clear();
        std::error_code ec;
        fs::remove_all(folder, ec);
        state.ResumeTiming();
    }
    state.counters["x_realtime"] = wall > 0.0 ? simulated / wall : 0.0;
    state.counters["sim_s"] = simulated / static_cast<double>(state.iterations());
    state.counters["p50_ms"] = percentile(frameMs, 0.50);
    state.counters["p99_ms"] = percentile(frameMs, 0.99);
    state.counters["max_ms"] = frameMs.empty() ? 0.0 : *std::max_element(frameMs.begin(), frameMs.end());
    state.counters["wave"] = wave;
}

}  // namespace

BENCHMARK_CAPTURE(botRun, tutorialsDone, true)->Name("BotRun/RifleArcade")->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(botRun, freshRecord, false)
    ->Name("BotRun/RifleArcade/FreshRecord")
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
