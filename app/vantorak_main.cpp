// The game program: a window with sound and input, or --headless with a
// fixed frame time for tests and bots. Either way it reports, at the end,
// how many frames ran and in which scene it stopped, and with --report a
// JSON report of the run (platform/core/run_report.h). Headless runs can
// play a recorded input file; window runs can record one, and can play the
// pad lines of one on a virtual gamepad that SDL reports like a real one.
#include <cstdio>
#include <optional>
#include <span>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "content/content.h"
#include "content/scenes/startup_scenes.h"
#include "game/GameManager.h"
#include "game/bot/AutoPlayer.h"
#include "online/DBHandler.h"
#include "options.h"
#include "output_file.h"
#include "platform/core/platform_backend.h"
#include "platform/core/run_report.h"
#include "platform/durable_file.h"
#include "platform/input/input_script.h"
#include "platform/input/scripted_input.h"
#include "platform/input/sdl_virtual_pad.h"
#include "platform/audio/audio_offline.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/input/desktop_input.h"
#include "platform/input/input_system.h"
#include "platform/render/window_app.h"
#include "platform/ui/ui_system.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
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
    if (!options->headless && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "vantorak: no display to open a window on; running headless\n");
        options->headless = true;
    }
    if (!options->screenshot.empty() && options->headless) {
        std::fprintf(stderr, "vantorak: --screenshot needs a window (a display)\n");
        return 2;
    }
    if (!options->input.empty() && !options->headless) {
        std::fprintf(stderr, "vantorak: --input plays into a headless run: add --headless\n");
        return 2;
    }
    if (!options->virtualPad.empty() && options->headless) {
        std::fprintf(stderr,
                     "vantorak: --virtual-pad plugs a pad into the window (not headless); headless runs play pad "
                     "lines with --input\n");
        return 2;
    }
    if (!options->record.empty() && options->headless) {
        std::fprintf(stderr, "vantorak: --record writes the input of play in a window (not headless)\n");
        return 2;
    }
    if (options->autoplay && !options->headless) {
        std::fprintf(stderr, "vantorak: --autoplay plays a headless run: add --headless\n");
        return 2;
    }
    if (options->autoplay && !options->input.empty()) {
        std::fprintf(stderr, "vantorak: --autoplay and --input both play the input: give one of them\n");
        return 2;
    }
    if (!options->audioOut.empty() && !options->headless) {
        std::fprintf(stderr, "vantorak: --audio-out mixes the sound of a headless run: add --headless\n");
        return 2;
    }
    // Everything that can be wrong with the files is found before the run.
    std::optional<vk::InputScript> script;
    if (!options->input.empty()) {
        std::string why;
        script = vk::InputScript::load(options->input, &why);
        if (!script) {
            std::fprintf(stderr, "vantorak: --input %s: %s\n", options->input.c_str(), why.c_str());
            return 2;
        }
    }
    std::optional<vk::InputScript> padScript;
    if (!options->virtualPad.empty()) {
        std::string why;
        padScript = vk::InputScript::load(options->virtualPad, &why);
        if (padScript) why = vk::SdlVirtualPad::scriptProblem(*padScript);
        if (!padScript || !why.empty()) {
            std::fprintf(stderr, "vantorak: --virtual-pad %s: %s\n", options->virtualPad.c_str(), why.c_str());
            return 2;
        }
    }
    const bool reportToStdout = options->report == "-";
    for (const auto& [option, file] : {std::pair{"--report", options->report}, std::pair{"--record", options->record},
                                       std::pair{"--audio-out", options->audioOut}}) {
        if (file.empty() || (reportToStdout && std::string_view(option) == "--report")) continue;
        if (std::string why = outputFileProblem(file); !why.empty()) {
            std::fprintf(stderr, "vantorak: %s %s: %s\n", option, file.c_str(), why.c_str());
            return 2;
        }
    }
    // Headless runs stop after 60 frames (or the input file's length)
    // unless told otherwise; a window runs until it is closed. --seconds
    // counts frames at the headless frame time, with or without a window.
    long frames = options->headless ? (script ? script->frames : 60) : -1;
    if (options->frames) frames = *options->frames;
    if (options->seconds) frames = framesForSeconds(*options->seconds, vk::kHeadlessFrameSeconds);

    if (!options->dataDir.empty()) vk::paths::setDataDirOverride(fs::absolute(options->dataDir));
    fs::path dataDir = vk::paths::dataDir();
    vk::log::init({.directory = dataDir, .toStderr = false});
    vk::Settings::global().loadFile(vk::paths::configDir() / "settings.json");
    if (options->seed) vk::Random::seed(*options->seed);
    else vk::Random::seedFromClock();
    vk::log::info("vantorak {} starting, data folder {}, seed {}", VANTORAK_VERSION, dataDir.string(),
                  vk::Random::currentSeed());

    if (options->gameMode == "ARCADE") GameManager::gameMode = GameManager::GameModes::ARCADE;
    else if (options->gameMode == "ARCADE_LEVELS") GameManager::gameMode = GameManager::GameModes::ARCADE_LEVELS;
    else if (options->gameMode == "CAMPAIGN") GameManager::gameMode = GameManager::GameModes::CAMPAIGN;

    findAssets(argv[0]);
    registerContent();
    std::string first = options->scene.empty() ? kSplashScene : options->scene;
    if (!vk::SceneManager::hasScene(first)) {
        std::fprintf(stderr, "vantorak: no scene named \"%s\"\n", first.c_str());
        return 2;
    }

    int ran = 0;
    std::string endScene;
    bool shotFailed = false;
    std::string audioOutError;
    vk::RunReport report;
    std::optional<vk::InputScript> recorded;
    {
        std::unique_ptr<vk::PlatformBackend> backend;
        if (!options->headless)
            // A capture renders exactly its frames, whichever window has the
            // focus, each the headless frame time long: the same frames and
            // input give the same picture on a fast machine or a busy one.
            backend = vk::createWindowBackend({"Vantorak", options->width, options->height, options->fullscreen, true,
                                               options->screenshot.empty(),
                                               options->screenshot.empty() ? 0.0 : vk::kHeadlessFrameSeconds});
        vk::Engine engine(std::move(backend));
        if (!options->headless && !vk::attachRenderer(engine)) {
            std::fprintf(stderr, "vantorak: the window could not be opened (see the log in %s)\n", dataDir.c_str());
            return 1;
        }
        vk::OfflineMix* mix = nullptr;
        if (!options->audioOut.empty()) {
            std::string why;
            std::unique_ptr<vk::OfflineMix> made = vk::OfflineMix::toFile(options->audioOut, why);
            if (!made) {
                std::fprintf(stderr, "vantorak: --audio-out %s: %s\n", options->audioOut.c_str(), why.c_str());
                return 2;
            }
            mix = made.get();
            vk::AudioSystem::start(std::move(made));
        } else {
            vk::AudioSystem::start(vk::AudioOutput::Automatic);
        }
        vk::ui::UiSystem ui(engine);
        ui.setScreenSize(options->width, options->height);
        std::unique_ptr<vk::InputSystem> input = vk::startInput(engine);
        // Plugged in before the first scene, as a pad already in the socket
        // would be; the game learns of it from SDL's device-added event.
        std::unique_ptr<vk::SdlVirtualPad> pad;
        if (padScript) {
            pad = std::make_unique<vk::SdlVirtualPad>();
            std::string why;
            if (!pad->plugIn(vk::SdlVirtualPad::nameIn(*padScript), &why)) {
                std::fprintf(stderr, "vantorak: --virtual-pad: %s\n", why.c_str());
                return 1;
            }
            padScript->endQuietly();
            pad->play(std::move(*padScript));
            pad->playAlong(engine);
        }
        // Opened directly, a scene still has the music and interface sounds
        // that the start-up scene would have left running.
        if (first != kSplashScene) ensureAudioManager(engine.scene());
        vk::SceneManager::load(first);
        if (script) {
            // After its last frame the file lets go of everything it holds.
            script->endQuietly();
            if (auto* scripted = dynamic_cast<vk::ScriptedInput*>(&input->backend())) scripted->play(*script);
        }
        std::unique_ptr<AutoPlayer> bot;
        if (options->autoplay)
            if (auto* scripted = dynamic_cast<vk::ScriptedInput*>(&input->backend()))
                bot = std::make_unique<AutoPlayer>(engine, *scripted);
        if (!options->record.empty()) input->startRecording();
        vk::RunRecorder recorder(engine);
        ran = frames < 0 ? recorder.run() : recorder.runFrames(static_cast<int>(frames));
        if (!options->record.empty()) recorded = input->stopRecording();
        report = recorder.report();
        if (mix && !mix->finish(&audioOutError) && audioOutError.empty()) audioOutError = "see the log";
        endScene = vk::SceneManager::activeScene();
        if (!options->screenshot.empty()) shotFailed = !vk::saveScreenshot(options->screenshot);
        bot.reset();
        engine.scene().clearAll();
    }
    // A request in flight (a new player's registration) gets a second to
    // finish and is then abandoned, so a silent server cannot hold up the exit.
    DBHandler::shutdown();
    vk::log::info("stopped after {} frames in scene {}", ran, endScene);
    vk::log::shutdown();

    int status = 0;
    if (recorded && !recorded->save(options->record)) {
        std::fprintf(stderr, "vantorak: the input could not be recorded to %s (see the log)\n",
                     options->record.c_str());
        status = 1;
    }
    if (!audioOutError.empty()) {
        std::fprintf(stderr, "vantorak: the sound of the run could not all be written to %s: %s\n",
                     options->audioOut.c_str(), audioOutError.c_str());
        status = 1;
    }
    if (!options->report.empty()) {
        std::string json = report.toJson();
        if (reportToStdout) {
            std::fputs(json.c_str(), stdout);
        } else if (vk::WriteResult w = vk::writeFileDurably(
                       options->report, std::span(reinterpret_cast<const uint8_t*>(json.data()), json.size()));
                   !w) {
            std::fprintf(stderr, "vantorak: the report could not be written to %s: %s\n", options->report.c_str(),
                         w.error.c_str());
            status = 1;
        }
    }

    // Name the save file only when there is one; else say why there is none.
    std::error_code ec;
    const bool saved = !GameManager::fileLocation.empty() && fs::is_regular_file(GameManager::fileLocation, ec);
    if (!reportToStdout)
        std::printf("frames: %d\nscene: %s\nsave file: %s\n", ran, endScene.c_str(),
                    saved ? GameManager::fileLocation.c_str() : "(none)");
    if (!saved && !GameManager::fileLocation.empty()) {
        std::fprintf(stderr, "vantorak: no save file: %s\n",
                     GameManager::saveOffReason.empty() ? "it could not be written (see the log)"
                                                         : GameManager::saveOffReason.c_str());
    }
    if (shotFailed) {
        std::fprintf(stderr, "vantorak: the screenshot %s could not be written\n", options->screenshot.c_str());
        return 1;
    }
    if (!options->screenshot.empty() && !reportToStdout) std::printf("screenshot: %s\n", options->screenshot.c_str());
    return status;
}
