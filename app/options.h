// Command-line options of the game program.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

inline constexpr int kMaxFrames = std::numeric_limits<int>::max();
inline constexpr int kMaxWindowSide = 16384;
// --seconds stops below this: at the headless frame time the frames it
// makes still fit the engine's int frame count.
inline constexpr double kMaxSeconds = 35791394.0;

struct GameOptions {
    bool help = false;
    bool version = false;
    bool headless = false;
    std::optional<int> frames;  // 0 to kMaxFrames: the engine counts frames in an int
    std::optional<double> seconds;  // 0 to kMaxSeconds; not with frames
    std::string input;   // play this input script (headless)
    std::string record;  // write the live input to this file (window)
    bool autoplay = false;  // the built-in player plays (headless)
    std::string virtualPad;  // play this input script's pad lines on a virtual pad (window)
    std::string report;  // write the run's report here; "-" is standard output
    std::string audioOut;  // mix the run's sound into this WAV file (headless)
    std::string dataDir;
    std::optional<uint64_t> seed;
    std::string scene;  // start in this scene instead of the splash
    std::string gameMode;  // one of kGameModeNames; empty: the game's default
    std::string screenshot;
    bool fullscreen = false;
    int width = 1280;
    int height = 720;
};

// What --game-mode accepts, the game's own names of its modes.
inline constexpr const char* kGameModeNames[] = {"ARCADE", "ARCADE_LEVELS", "CAMPAIGN"};

// Parses argv; on a bad option returns nullopt and sets *error to one line
// naming the option and the value given.
std::optional<GameOptions> parseGameOptions(const std::vector<std::string>& args, std::string* error);

// The frames --seconds stands for at `frameSeconds` each: the fewest that
// cover it (20 s at 1/60 s is 1200 frames, 0.01 s is 1).
int framesForSeconds(double seconds, double frameSeconds);

extern const char* kGameUsage;
