/*
 * Builds a whole game without a window and steps it frame by frame for the scenario tests. Input
 * comes from a script, the UI gets a fixed screen size, and the stepping methods all end in the
 * recorder, which runs the engine's frames and yields the report. The engine is made before the
 * parts that attach to it and destroyed after them.
 */
#include "support/headless_game.h"

#include <cmath>
#include <string>

#include "content/content.h"
#include "platform/core/engine.h"
#include "platform/core/platform_backend.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/random.h"
#include "platform/ui/ui_system.h"

namespace testing_support {

HeadlessGame::HeadlessGame() : HeadlessGame(Options{}) {}

HeadlessGame::HeadlessGame(Options options) : options_(options) {
    if (options_.seed) vk::Random::seed(*options_.seed);
    if (options_.useSourceAssets) vk::Resources::setAssetsFolder(std::string(VANTORAK_SOURCE_DIR) + "/assets");
    engine_ = std::make_unique<vk::Engine>();
    auto backend = std::make_unique<vk::ScriptedInput>();
    // Taken before the move: input_ owns the backend from then on, so this pointer is good for as
    // long as input_ lives.
    scripted_ = backend.get();
    input_ = std::make_unique<vk::InputSystem>(std::move(backend));
    input_->attach(*engine_);
    ui_ = std::make_unique<vk::ui::UiSystem>(*engine_);
    ui_->setScreenSize(options_.screenWidth, options_.screenHeight);
    if (options_.registerContent) registerContent();
    recorder_ = std::make_unique<vk::RunRecorder>(*engine_);
}

// Written out because the members' own reverse order would destroy the UI and input before the
// scene's objects were cleared.
HeadlessGame::~HeadlessGame() {
    recorder_.reset();
    // The scene's objects may still reach the UI and input in their onDestroy.
    engine_->scene().clearAll();
    ui_.reset();
    input_.reset();
    engine_.reset();
    if (options_.useSourceAssets) vk::Resources::setAssetsFolder({});
}

vk::Scene& HeadlessGame::scene() { return engine_->scene(); }

void HeadlessGame::load(std::string_view scene, int frames) {
    vk::SceneManager::load(scene);
    stepFrames(frames);
}

int HeadlessGame::stepFrames(int n) { return recorder_->runFrames(n); }

double HeadlessGame::frameSeconds() const {
    auto* headless = dynamic_cast<vk::HeadlessBackend*>(&engine_->backend());
    return headless ? headless->fixedFrameSeconds() : vk::kHeadlessFrameSeconds;
}

int HeadlessGame::stepSeconds(double seconds) {
    // Phrased as a negation so that NaN gives 0 frames too.
    if (!(seconds > 0.0)) return 0;
    // Rounds up to cover the whole time: at 1/60 s a frame, 0.051 s is 3.06 frames and runs 4. The
    // 1e-9 stops a quotient that rounding left just above 3 from running a fourth.
    return stepFrames(static_cast<int>(std::ceil(seconds / frameSeconds() - 1e-9)));
}

void HeadlessGame::play(vk::InputScript script, bool holdAtEnd) {
    if (!holdAtEnd) script.endQuietly();
    scripted_->play(std::move(script));
}

void HeadlessGame::startRecording() { input_->startRecording(); }

vk::InputScript HeadlessGame::stopRecording() { return input_->stopRecording(); }

void HeadlessGame::setFocused(bool focused) { engine_->setFocused(focused); }

vk::RunReport HeadlessGame::report() const { return recorder_->report(); }

}  // namespace testing_support
