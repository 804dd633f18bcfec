/*
 * Works out the data and config folders from the environment on each call, with an override held
 * in memory that affects the data folder only.
 */
#include "platform/paths.h"

#include <cstdlib>

namespace vk::paths {
namespace {

std::filesystem::path& dataOverride() {
    static std::filesystem::path p;
    return p;
}

std::filesystem::path xdg(const char* var, const char* fallback) {
    const char* v = std::getenv(var);
    // An empty variable counts as unset. Without HOME either, the temp directory is the base,
    // giving for example /tmp/.config/vantorak.
    if (v && *v) return std::filesystem::path(v) / "vantorak";
    const char* home = std::getenv("HOME");
    std::filesystem::path base = (home && *home) ? std::filesystem::path(home) : std::filesystem::temp_directory_path();
    return base / fallback / "vantorak";
}

}  // namespace

std::filesystem::path dataDir() {
    if (!dataOverride().empty()) return dataOverride();
    return xdg("XDG_DATA_HOME", ".local/share");
}

std::filesystem::path configDir() { return xdg("XDG_CONFIG_HOME", ".config"); }

void setDataDirOverride(const std::filesystem::path& dir) { dataOverride() = dir; }

}  // namespace vk::paths
