// The one headless set-up every scenario test plays the game through: an
// engine on the headless backend, the scripted input service, the UI at a
// fixed screen size, the game's content registered and the assets of this
// source tree, and a run recorder so that any test can read the same report
// the program writes with --report.
//
//   testing_support::HeadlessGame game({.seed = 42});
//   game.load(kSandboxScene);            // loaded at the end of one frame
//   game.input().pressKey(vk::KeyCode::W);
//   game.stepSeconds(2.0);
//   vk::RunReport r = game.report();
//
// Frames counted by the report and by stepFrames are frames the engine ran:
// while unfocused (setFocused(false)) steps run none.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/core/run_report.h"
#include "platform/input/input_script.h"

namespace vk {
class Engine;
class InputSystem;
class Scene;
class ScriptedInput;
class RunRecorder;
namespace ui {
class UiSystem;
}
}  // namespace vk

namespace testing_support {

class HeadlessGame {
public:
    struct Options {
        std::optional<uint64_t> seed;  // seeds the random generator before anything is made
        int screenWidth = 1280;
        int screenHeight = 720;
        bool registerContent = true;  // every scene and template of the game
        bool useSourceAssets = true;  // this tree's assets/ (restored when the game goes)
    };

    HeadlessGame();
    explicit HeadlessGame(Options options);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    vk::Engine& engine() { return *engine_; }
    vk::Scene& scene();
    vk::ScriptedInput& input() { return *scripted_; }
    vk::InputSystem& inputSystem() { return *input_; }
    vk::ui::UiSystem& ui() { return *ui_; }

    // Asks for the scene and runs `frames` frames (the load happens at the
    // end of the first).
    void load(std::string_view scene, int frames = 1);
    // Frames the engine ran (none while unfocused).
    int stepFrames(int n);
    // The frames that cover `seconds` at the headless frame time.
    int stepSeconds(double seconds);

    // Plays `script` from the next frame on; unless `holdAtEnd`, everything
    // it leaves held is let go after its last frame, as --input does.
    void play(vk::InputScript script, bool holdAtEnd = false);
    void startRecording();
    vk::InputScript stopRecording();

    void setFocused(bool focused);

    double frameSeconds() const;
    // The report of every frame run since the game was made.
    vk::RunReport report() const;

private:
    Options options_;
    std::unique_ptr<vk::Engine> engine_;
    std::unique_ptr<vk::InputSystem> input_;
    vk::ScriptedInput* scripted_ = nullptr;
    std::unique_ptr<vk::ui::UiSystem> ui_;
    std::unique_ptr<vk::RunRecorder> recorder_;
};

}  // namespace testing_support
