// The game program. For now it runs headless: start-up, then N frames, and
// it reports where it ended up.
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "content/content.h"
#include "content/scenes/startup_scenes.h"
#include "game/GameManager.h"
#include "online/DBHandler.h"
#include "options.h"
#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/core/scene_manager.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "platform/settings.h"

namespace fs = std::filesystem;

namespace {

// The assets folder: $VANTORAK_ASSETS_DIR, else ./assets, else the one of the
// source tree this program was built from (build/app/vantorak -> assets/).
void findAssets(const char* argv0) {
    if (std::getenv("VANTORAK_ASSETS_DIR")) return;
    std::error_code ec;
    if (fs::is_directory("assets", ec)) return;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(argv0, ec);
    for (fs::path p = exe.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path()) {
        if (fs::is_directory(p / "assets", ec) && fs::exists(p / "CMakeLists.txt", ec)) {
            vk::Resources::setAssetsFolder(p / "assets");
            return;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = parseGameOptions(args, &error);
    if (!options) {
        std::fprintf(stderr, "vantorak: %s\n%s", error.c_str(), kGameUsage);
        return 2;
    }
    if (options->help) {
        std::fputs(kGameUsage, stdout);
        return 0;
    }
    if (options->version) {
        std::printf("vantorak %s\n", VANTORAK_VERSION);
        return 0;
    }
    if (!options->headless) {
        std::fprintf(stderr, "vantorak: this build runs headless only; running with --headless\n");
        options->headless = true;
    }
    long frames = options->frames.value_or(60);

    if (!options->dataDir.empty()) vk::paths::setDataDirOverride(fs::absolute(options->dataDir));
    fs::path dataDir = vk::paths::dataDir();
    vk::log::init({.directory = dataDir, .toStderr = false});
    vk::Settings::global().loadFile(vk::paths::configDir() / "settings.json");
    if (options->seed) vk::Random::seed(*options->seed);
    else vk::Random::seedFromClock();
    vk::log::info("vantorak {} starting, data folder {}, seed {}", VANTORAK_VERSION, dataDir.string(),
                  vk::Random::currentSeed());

    findAssets(argv[0]);
    registerContent();
    std::string first = options->scene.empty() ? kSplashScene : options->scene;
    if (!vk::SceneManager::hasScene(first)) {
        std::fprintf(stderr, "vantorak: no scene named \"%s\"\n", first.c_str());
        return 2;
    }

    int ran = 0;
    std::string endScene;
    {
        vk::Engine engine;
        vk::SceneManager::load(first);
        ran = engine.runFrames(static_cast<int>(frames));
        endScene = vk::SceneManager::activeScene();
    }
    // Let a request in flight (a new player's registration) finish or time out.
    DBHandler::shutdown();
    vk::log::info("stopped after {} frames in scene {}", ran, endScene);
    vk::log::shutdown();

    std::printf("frames: %d\nscene: %s\nsave file: %s\n", ran, endScene.c_str(),
                GameManager::fileLocation.empty() ? "(none)" : GameManager::fileLocation.c_str());
    return 0;
}
