// Where the game keeps its files: the persistent data folder (save file, its
// backup, logs, analytics) and the config folder (settings that are not the
// player's).
#pragma once

#include <filesystem>

namespace vk::paths {

// $XDG_DATA_HOME/vantorak, else ~/.local/share/vantorak, unless overridden.
std::filesystem::path dataDir();
// $XDG_CONFIG_HOME/vantorak, else ~/.config/vantorak.
std::filesystem::path configDir();

// --data-dir; an empty path restores the default.
void setDataDirOverride(const std::filesystem::path& dir);

}  // namespace vk::paths
