// The save record's typed mapping, to and from memory: a record with fifty
// rifle progress entries of a few coins each, the size of a well-played save.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "game/PlayerData.h"
#include "game/PlayerDataSerializer.h"

namespace {

constexpr const char* kAssembly = "Vantorak, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// Fills the record from the loop index alone, with no random values, so both benchmarks work on
// the same data in every run.
PlayerData playedRecord() {
    PlayerData d;
    for (int i = 0; i < 50; ++i) {
        auto p = std::make_shared<LevelProgress>();
        p->levelID = "R" + std::to_string(i + 1);
        p->objective_completed = true;
        // The flags and stars cycle at different periods, so entries differ: i = 6 gives both
        // objectives met, 2 stars and coins 18, 19 and 20.
        p->objective_enemiesKilled = i % 2 == 0;
        p->objective_timerBeat = i % 3 == 0;
        p->finishTime = 30.5f + static_cast<float>(i);
        p->numStars = i % 4;
        p->coinsCollected = {i * 3, i * 3 + 1, i * 3 + 2};
        d.levels_RIFLE.push_back(std::move(p));
    }
    d.levels_TANK.push_back(std::make_shared<LevelProgress>());
    d.unlockedVehicles = {1, 2, 5};
    d.vehicleUpgrades.push_back(VehicleUpgrades{.characterID = 1});
    d.awards = {3, 1, 0, 2};
    d.arcadeData.reset();
    d.profileData = ProfileData{true, "Player_512", "0f8fad5b-d9cb-469f-a165-70867728950e", 1, 240, 0};
    d.settingsData.showNotifications = true;
    d.qualitySettings = GameManager::QualitySettings::MEDIUM;
    return d;
}

void BM_SaveRecord(benchmark::State& state) {
    const PlayerData d = playedRecord();
    std::vector<uint8_t> out;
    for (auto _ : state) {
        // Clearing keeps the vector's capacity, so later passes can reuse the memory the first one
        // allocated.
        out.clear();
        save::serialize(d, out, kAssembly);
        benchmark::DoNotOptimize(out.data());
    }
    // The buffer still holds the last pass's record, and the input is const, so its size stands
    // for every pass.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * out.size()));
}
BENCHMARK(BM_SaveRecord);

void BM_LoadRecord(benchmark::State& state) {
    std::vector<uint8_t> bytes;
    // Serialized once before the loop, so the timing covers loading only.
    save::serialize(playedRecord(), bytes, kAssembly);
    for (auto _ : state) {
        // The loaded record goes out of scope at the end of each pass, so freeing it is timed too.
        auto d = save::deserialize(bytes);
        benchmark::DoNotOptimize(d.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_LoadRecord);

}  // namespace
