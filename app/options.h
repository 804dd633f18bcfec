// Command-line options of the game program.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

inline constexpr int kMaxFrames = std::numeric_limits<int>::max();
inline constexpr int kMaxWindowSide = 16384;

struct GameOptions {
    bool help = false;
    bool version = false;
    bool headless = false;
    std::optional<int> frames;  // 0 to kMaxFrames: the engine counts frames in an int
    std::string dataDir;
    std::optional<uint64_t> seed;
    std::string scene;  // start in this scene instead of the splash
    std::string screenshot;
    bool fullscreen = false;
    int width = 1280;
    int height = 720;
};

// Parses argv; on a bad option returns nullopt and sets *error to one line
// naming the option and the value given.
std::optional<GameOptions> parseGameOptions(const std::vector<std::string>& args, std::string* error);

extern const char* kGameUsage;
