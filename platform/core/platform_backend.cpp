#include "platform/core/platform_backend.h"

#include <cstdlib>

#include "platform/paths.h"

namespace vk {

std::filesystem::path PlatformBackend::dataFolder() const { return paths::dataDir(); }

std::filesystem::path PlatformBackend::assetsFolder() const {
    // Installed builds point this at their data; a checkout runs from its root.
    if (const char* dir = std::getenv("VANTORAK_ASSETS_DIR"); dir && *dir) return dir;
    return "assets";
}

HeadlessBackend::HeadlessBackend(double frameSeconds) : frame_(frameSeconds > 0.0 ? frameSeconds : kHeadlessFrameSeconds) {}

double HeadlessBackend::frameSeconds() {
    clock_ += frame_;
    return frame_;
}

void HeadlessBackend::setFrameSeconds(double seconds) {
    if (seconds > 0.0) frame_ = seconds;
}

}  // namespace vk
