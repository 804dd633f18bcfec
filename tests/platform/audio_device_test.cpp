#include <gtest/gtest.h>

#include <cstdlib>

#include "audio_test_clips.h"
#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "support/test_support.h"

using namespace vk;
using audio_test::clipOf;

namespace {

// OpenAL reads its driver list once, when it is first used. Pointing it at
// its null output before anything runs keeps test runs quiet on a desk with
// speakers and lets the device backend be exercised on machines with no
// sound hardware at all. ALSOFT_DRIVERS set by the caller wins.
const bool kQuietDevice = [] { return setenv("ALSOFT_DRIVERS", "null", 0) == 0; }();

}  // namespace

TEST(AudioDevice, OpensADeviceOrSaysOnceThatItRunsSilent) {
    ASSERT_TRUE(kQuietDevice);
    testing_support::LogCapture log;
    Engine engine;
    AudioSystem& audio = AudioSystem::start(AudioOutput::Device);
    if (audio.hasDevice()) {
        EXPECT_TRUE(log.contains("Audio: playing through OpenAL"));
    } else {
        EXPECT_TRUE(log.contains("the game runs without sound"));
        EXPECT_EQ(audio.backendName(), "silent");
    }
    EXPECT_EQ(&AudioSystem::start(AudioOutput::Silent), &audio) << "the output stays as it started";
}

TEST(AudioDevice, PlaysOnTheSameClockAsTheSilentBackend) {
    Engine engine;
    AudioSystem& audio = AudioSystem::start(AudioOutput::Device);
    if (!audio.hasDevice()) GTEST_SKIP() << "no audio device on this machine";

    engine.scene().createObject("Camera").addComponent<AudioListener>();
    auto* s = engine.scene().createObject("speaker").addComponent<AudioSource>();
    s->clip = clipOf(0.5);
    s->spatialBlend = 1.0f;
    s->maxDistance = 15.0f;
    s->transform().setPosition({3, 0, 4});
    s->play();
    EXPECT_EQ(audio.backend().voiceCount(), 1u);

    // A stereo one-shot on a positioned source goes through the mono fold.
    std::vector<int16_t> stereo(2 * 250, 100);
    s->playOneShot(AudioClip::fromSamples("stereo", std::move(stereo), 2, 1000));
    EXPECT_EQ(audio.backend().voiceCount(), 2u);

    engine.runFrames(15);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(audio.backend().voiceCount(), 1u) << "the one-shot has ended";
    s->pause();
    s->pitch = 0.0f;
    engine.runFrames(30);
    s->pitch = 1.5f;
    s->unPause();
    s->setTime(0.2f);
    int frames = 0;
    while (s->isPlaying() && frames < 100) {
        engine.runFrames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 12);  // 0.3 s left at pitch 1.5
    EXPECT_EQ(audio.backend().voiceCount(), 0u);

    s->loop = true;
    s->play();
    engine.runFrames(45);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(audio.backend().voiceCount(), 1u);
    destroy(s->gameObject());
    engine.runFrames(1);
    EXPECT_EQ(audio.backend().voiceCount(), 0u);
}
