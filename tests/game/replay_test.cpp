// A recorded run played back headless must end in exactly the same world:
// the sandbox (planets, rolling bodies, the UI button that kicks them) run
// from a seed with a touch on its button, recorded, saved, and replayed twice.
#include <gtest/gtest.h>

#include <cstring>

#include "content/scenes/sandbox.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/input/input_script.h"
#include "platform/input/scripted_input.h"
#include "support/headless_game.h"
#include "support/test_support.h"

namespace {

constexpr int kFrames = 240;

// FNV-1a over the bits of every object's world position and rotation, in
// creation order: any difference at all shows.
uint64_t worldHash(const vk::Scene& scene) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    scene.forEachComponent<vk::Component>([&](vk::Component& c) {
        vk::Vec3 p = c.transform().position();
        vk::Quat q = c.transform().rotation();
        mix(&p, sizeof p);
        mix(&q, sizeof q);
    });
    return h;
}

// Runs the sandbox for kFrames; with `script` the input replays it, else a
// finger taps the kick button at frame 30 and the run is recorded into *recorded.
uint64_t run(const vk::InputScript* script, vk::InputScript* recorded) {
    testing_support::HeadlessGame game({.seed = 42});
    game.load(kSandboxScene);
    if (script) game.play(*script);
    else game.startRecording();
    for (int frame = 0; frame < kFrames; ++frame) {
        if (!script && frame == 30) game.input().touchDown(0, {150.0f, 60.0f});
        if (!script && frame == 32) game.input().touchUp(0, {150.0f, 60.0f});
        EXPECT_EQ(game.stepFrames(1), 1);
    }
    if (recorded) *recorded = game.stopRecording();
    return worldHash(game.scene());
}

}  // namespace

TEST(Replay, ARecordedRunReplaysToTheSameWorld) {
    vk::InputScript recorded;
    const uint64_t live = run(nullptr, &recorded);

    testing_support::TempDir dir;
    const auto file = dir.path() / "kick.input";
    ASSERT_TRUE(recorded.save(file));
    std::string error;
    auto loaded = vk::InputScript::load(file, &error);
    ASSERT_TRUE(loaded) << error;

    EXPECT_EQ(run(&*loaded, nullptr), live);
    EXPECT_EQ(run(&*loaded, nullptr), live) << "a second replay too";

    vk::InputScript quiet;
    quiet.frames = loaded->frames;
    EXPECT_NE(run(&quiet, nullptr), live) << "the tap on the button changed the world";
}
