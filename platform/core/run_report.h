// The report of a run: what a headless run (or a window run) ends with, as
// one JSON object, for scripts, bots and the scenario tests.
//
//   {"scene": ..., "seed": ..., "frames": ..., "seconds": ...,
//    "level": {"gameStarted", "isGameOver", "timePassed", "score", "currentWaveNumber",
//              "enemiesAlive", "enemiesKilled", "bulletsAlive", "wavesReached", "cratesCalled"},
//    "player": {"characterType", "hitpoints", "hitpointsMax", "isAlive",
//               "position": [x, y, z], "planet", "planetRadius",
//               "distanceFromCentre", "pathLength", "weapon", "ammo", "ammoSpecial",
//               "coins", "powersTaken"},
//    "frameCost": {"meanMs", "p50Ms", "p99Ms"}}
//
// The key names are read by tools outside the game: never rename one; new
// keys may be added. `seconds` is frames x the headless frame time, whatever
// the time scale. `level` and `player` come from whatever the game has
// registered with ReportSources (the level controller does, for as long as
// it lives); with nothing registered they are null. `pathLength` is summed
// by the recorder from the player's position after every frame. Everything
// but `frameCost` (wall time) is a function of the binary, seed and input.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace vk {

class Engine;

struct LevelReport {
    bool gameStarted = false;
    bool isGameOver = false;
    float timePassed = 0.0f;
    float score = 0.0f;
    int currentWaveNumber = 0;
    int enemiesAlive = 0;
    int enemiesKilled = 0;  // during the run, under any rules
    int bulletsAlive = 0;
    int wavesReached = 0;  // the highest wave number that started during the run
    int cratesCalled = 0;
};

struct PlayerReport {
    std::string characterType;  // the enumeration's name, e.g. "SOLDIER"
    float hitpoints = 0.0f;
    float hitpointsMax = 0.0f;
    bool isAlive = false;
    Vec3 position{0.0f};
    int planet = -1;  // index in the scene's list of planets; -1 for none
    float planetRadius = 0.0f;
    float distanceFromCentre = 0.0f;
    float pathLength = 0.0f;  // filled in by the recorder; sources leave it
    std::string weapon;  // the enumeration's name of the weapon in hand
    int ammo = 0;         // -1: unlimited
    int ammoSpecial = 0;  // -1: unlimited
    int coins = 0;        // in the player's record
    int powersTaken = 0;
};

struct FrameCost {
    double meanMs = 0.0;
    double p50Ms = 0.0;
    double p99Ms = 0.0;
    // Mean and nearest-rank percentiles of the frames' wall times; all 0
    // without frames.
    static FrameCost of(std::vector<double> milliseconds);
};

struct RunReport {
    std::string scene;
    uint64_t seed = 0;
    int frames = 0;
    double seconds = 0.0;
    std::optional<LevelReport> level;
    std::optional<PlayerReport> player;
    FrameCost frameCost;

    // The JSON text (indented, ending in a newline). Without frame cost the
    // key is left out, so two runs compare byte for byte.
    std::string toJson(bool withFrameCost = true) const;
};

// Where the report's level and player parts come from. The newest source
// registered answers; removing it brings back the one before. A source may
// answer nullopt (no player yet), which reports null.
class ReportSources {
public:
    using LevelSource = std::function<std::optional<LevelReport>()>;
    using PlayerSource = std::function<std::optional<PlayerReport>()>;

    static int addLevelSource(LevelSource source);
    static int addPlayerSource(PlayerSource source);
    // Either kind; unknown tokens are ignored.
    static void remove(int token);

    static std::optional<LevelReport> level();
    static std::optional<PlayerReport> player();
};

// Steps an engine and keeps what the report needs: frames run, the wall
// time of each, the player's path. Make it just before the run.
class RunRecorder {
public:
    explicit RunRecorder(Engine& engine);

    // One engine step (see Engine::step); false once quit was requested.
    bool step();
    // Up to n steps; returns the frames run (steps while unfocused run none).
    int runFrames(int n);
    // Steps until quit is requested.
    int run();

    int frames() const { return frames_; }
    RunReport report() const;

private:
    void followPlayer();

    Engine& engine_;
    int frames_ = 0;
    std::vector<double> frameMs_;
    std::optional<Vec3> lastPosition_;
    double pathLength_ = 0.0;
};

}  // namespace vk
