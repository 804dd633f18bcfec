/*
 * Checks how audio sources keep time and state on the silent backend, where the engine's frame
 * clock alone decides how far a clip has played. The fixture owns a headless engine, makeSource
 * puts a source into its scene, and framesUntilSilent steps that engine until playback ends, so
 * clip lengths are measured in frames of 1/60 s. Clips come from clipOf, which makes them of an
 * exact length. The last tests ask the audio system itself how many sources play, how a position
 * is mixed and which listener counts.
 */
#include <gtest/gtest.h>

#include "audio_test_clips.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "support/test_support.h"

using namespace vk;
using audio_test::clipOf;

namespace {

// GoogleTest builds a new fixture for each test, so sources and listeners never carry over.
class AudioPlayback : public testing::Test {
protected:
    AudioSource& makeSource(const char* name = "speaker") {
        GameObject& g = engine.scene().createObject(name);
        auto* s = g.addComponent<AudioSource>();
        return *s;
    }

    // Frames (of 1/60 s) until the source stops playing; -1 if it still
    // plays after `limit` frames.
    int framesUntilSilent(AudioSource& s, int limit = 1000) {
        // The frame runs before the look, so 1 means the source stopped during the first frame. A
        // source that was silent to begin with also returns 1, not 0.
        for (int f = 1; f <= limit; ++f) {
            engine.runFrames(1);
            if (!s.isPlaying()) return f;
        }
        return -1;
    }

    Engine engine;  // headless: the silent backend
};

}  // namespace

TEST_F(AudioPlayback, HeadlessEnginesGetTheSilentBackend) {
    AudioSystem& a = AudioSystem::instance();
    EXPECT_FALSE(a.hasDevice());
    EXPECT_EQ(a.backendName(), "silent");
    EXPECT_EQ(&AudioSystem::instance(), &a);
    {
        // A nested engine becomes the current one, so instance() and find() now answer for its
        // audio; when the block ends they answer for the outer engine again.
        Engine nested;
        // This has to precede the instance() call below, which creates the system that find()
        // merely looks for.
        EXPECT_EQ(AudioSystem::find(), nullptr) << "each engine has its own audio";
        EXPECT_NE(&AudioSystem::instance(), &a);
    }
    EXPECT_EQ(AudioSystem::find(), &a);
}

// A clip stops in frame length * 60 / pitch, with pitch held to 3: 0.5 s at pitch 9 ends in frame
// 30 / 3 = 10. The 0.01 s clip is shorter than one frame and ends in the first.
TEST_F(AudioPlayback, ClipsEndOnTheFrameClockTimesPitch) {
    struct Case {
        double length;
        float pitch;
        float timeScale;
        int frames;  // frame in which it stops (1/60 s frames)
    } cases[] = {
        {0.5, 1.0f, 1.0f, 30},  {1.0, 1.0f, 1.0f, 60},  {1.0, 2.0f, 1.0f, 30},  {1.0, 0.5f, 1.0f, 120},
        {0.5, 1.0f, 0.0f, 30},  // the game's time scale does not slow sound down
        {0.5, 1.0f, 3.0f, 30},  {0.5, 9.0f, 1.0f, 10},  // pitch is capped at 3
        {0.01, 1.0f, 1.0f, 1},
    };
    for (const auto& c : cases) {
        Engine e;
        Time::setTimeScale(c.timeScale);
        auto* s = e.scene().createObject("s").addComponent<AudioSource>();
        s->clip = clipOf(c.length);
        s->pitch = c.pitch;
        s->play();
        EXPECT_TRUE(s->isPlaying());
        int stoppedAt = -1;
        // The limit keeps a source that never ends from hanging the test; stoppedAt then stays -1
        // and the comparison fails.
        for (int f = 1; f <= 500 && stoppedAt < 0; ++f) {
            e.runFrames(1);
            if (!s->isPlaying()) stoppedAt = f;
        }
        EXPECT_EQ(stoppedAt, c.frames) << "length " << c.length << " pitch " << c.pitch << " scale " << c.timeScale;
        // A clip that runs out goes back to time 0; it does not stay at its end.
        EXPECT_EQ(s->time(), 0.0f);
    }
}

TEST_F(AudioPlayback, TimeAdvancesFromTheNextFrame) {
    AudioSource& s = makeSource();
    s.clip = clipOf(1.0);
    engine.runFrames(1);
    s.play();
    EXPECT_EQ(s.time(), 0.0f);
    // 15 frames of 1/60 s are 0.25 s, so the first frame after play() already counts in full.
    engine.runFrames(15);
    EXPECT_NEAR(s.time(), 0.25f, 1e-5f);
}

TEST_F(AudioPlayback, LoopingWrapsAndPitchZeroHolds) {
    AudioSource& s = makeSource();
    s.clip = clipOf(0.5);
    s.loop = true;
    s.play();
    // 45 frames are 0.75 s: one lap of 0.5 s and 0.25 s into the next.
    engine.runFrames(45);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.25f, 1e-4f);
    engine.runFrames(600);
    EXPECT_TRUE(s.isPlaying());

    // At pitch 0 the position stands still but the source still counts as playing, unlike a paused
    // one. The time is compared exactly because nothing may be added to it.
    s.pitch = 0.0f;
    const float held = s.time();
    engine.runFrames(60);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(s.time(), held);

    s.pitch = 1.0f;
    s.loop = false;  // the current lap is the last
    int f = framesUntilSilent(s);
    EXPECT_GT(f, 0);
    // Less than one lap can be left, and a lap of 0.5 s is 30 frames.
    EXPECT_LE(f, 30);
}

TEST_F(AudioPlayback, PauseHoldsTimeAndUnpauseGoesOn) {
    AudioSource& s = makeSource();
    s.clip = clipOf(1.0);
    s.play();
    engine.runFrames(30);
    s.pause();
    // A paused source reports not playing, so isPaused() is what tells it apart from a stopped
    // one.
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(s.isPaused());
    EXPECT_NEAR(s.time(), 0.5f, 1e-5f);
    engine.runFrames(200);
    EXPECT_NEAR(s.time(), 0.5f, 1e-5f);
    EXPECT_FALSE(s.isPlaying());
    s.unPause();
    EXPECT_TRUE(s.isPlaying());
    // Half of the 60-frame clip was played before the pause, and the 200 paused frames must not
    // have used up any of the rest.
    EXPECT_EQ(framesUntilSilent(s), 30);

    // Pausing or resuming a stopped source does nothing.
    s.pause();
    EXPECT_FALSE(s.isPaused());
    s.unPause();
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioPlayback, PlayRestartsStopRewindsSetTimeSeeks) {
    AudioSource& s = makeSource();
    s.clip = clipOf(1.0);
    s.play();
    engine.runFrames(30);
    s.play();
    // Calling play() on a source that is already playing goes back to the start, with no stop()
    // needed.
    EXPECT_EQ(s.time(), 0.0f) << "play() starts over";
    engine.runFrames(6);
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.0f);

    s.setTime(0.75f);  // stopped: where the next play starts
    EXPECT_FLOAT_EQ(s.time(), 0.75f);
    s.play();
    EXPECT_FLOAT_EQ(s.time(), 0.75f);
    // The clip starts at 0.75 s, so a quarter of a second is left: 15 frames.
    EXPECT_EQ(framesUntilSilent(s), 15);

    // The clip had run out, so this play starts at 0 and the 30 frames below come from the seek
    // alone.
    s.play();
    s.setTime(0.5f);  // playing: a seek
    EXPECT_EQ(framesUntilSilent(s), 30);

    s.setTime(7.0f);  // clamped to the clip
    // A time past the end becomes the clip's length; it does not wrap round, which would give 0.
    EXPECT_FLOAT_EQ(s.time(), 1.0f);
}

TEST_F(AudioPlayback, ANewClipOnAPlayingSourceStopsIt) {
    AudioSource& s = makeSource();
    s.clip = clipOf(1.0, "first");
    s.play();
    engine.runFrames(5);
    s.clip = clipOf(1.0, "second");
    // The check comes after one frame, so the test asks for the stop by the next frame and not at
    // the assignment itself.
    engine.runFrames(1);
    EXPECT_FALSE(s.isPlaying());
    s.play();
    // The new clip plays its full 60 frames; the five already played of the first one are not
    // carried over.
    EXPECT_EQ(framesUntilSilent(s), 60);
}

// isPlaying() covers one-shots as well as the clip, while time() follows the clip alone. After 60
// frames the 1 s clip is over and time() is back at 0, yet the 2 s one-shot keeps the source
// playing until stop() ends both.
TEST_F(AudioPlayback, OneShotsPlayOverTheClipAndStopWithTheSource) {
    AudioSource& s = makeSource();
    s.playOneShot(clipOf(0.25), 0.5f);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(s.clip, nullptr) << "the source's clip is left alone";
    EXPECT_EQ(framesUntilSilent(s), 15);

    s.clip = clipOf(1.0);
    s.play();
    s.playOneShot(clipOf(2.0));
    engine.runFrames(60);
    EXPECT_TRUE(s.isPlaying()) << "the longer one-shot still sounds";
    EXPECT_EQ(s.time(), 0.0f) << "the clip has ended";
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    engine.runFrames(1);
    EXPECT_EQ(AudioSystem::instance().playingCount(), 0u);

    // A null one-shot is ignored and leaves the source silent.
    s.playOneShot(nullptr);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioPlayback, PlayOnAwakeAndDisabling) {
    struct Case {
        bool playOnAwake;
        bool withClip;
        bool playing;
    } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
    for (const auto& c : cases) {
        GameObject* g = nullptr;
        AudioSource* s = nullptr;
        {
            // Inside the scope the new object does not wake yet, so playOnAwake and the clip can
            // be set after addComponent and still count. Playback begins when the scope closes.
            Scene::BuildScope build(engine.scene());
            g = &engine.scene().createObject("built");
            s = g->addComponent<AudioSource>();
            s->playOnAwake = c.playOnAwake;
            if (c.withClip) s->clip = clipOf(1.0);
            EXPECT_FALSE(s->isPlaying());
        }
        EXPECT_EQ(s->isPlaying(), c.playing) << c.playOnAwake << c.withClip;

        engine.runFrames(10);
        g->setActive(false);
        EXPECT_FALSE(s->isPlaying()) << "a disabled source is silent";
        // The refused play() must not be remembered: the row without playOnAwake stays silent when
        // the object is enabled again.
        s->play();
        EXPECT_FALSE(s->isPlaying()) << "and cannot play";
        g->setActive(true);
        EXPECT_EQ(s->isPlaying(), c.playing) << "enabling plays on awake again, from the start";
        EXPECT_EQ(s->time(), 0.0f);
    }
}

TEST_F(AudioPlayback, DestroyedSourcesLeaveTheSystem) {
    AudioSource& a = makeSource("a");
    AudioSource& b = makeSource("b");
    // Clips of 10 s, one of them looping, cannot end within these few frames, so the count can
    // only fall because the sources are destroyed.
    a.clip = b.clip = clipOf(10.0);
    a.loop = true;
    a.play();
    b.play();
    engine.runFrames(2);
    EXPECT_EQ(AudioSystem::instance().playingCount(), 2u);
    // One source goes along with its whole object, the other as a single component; both ways must
    // take it out of the system.
    destroy(a.gameObject());
    destroy(b);
    engine.runFrames(2);
    EXPECT_EQ(AudioSystem::instance().playingCount(), 0u);
}

// Gain is 1 - (distance - min) / (max - min): at 8 units that is 1 - 7 / 14 = 0.5. Facing +X, the
// listener has -Z on its right, so the source at (0, 0, -4) gets direction (1, 0, 0). Past
// maxDistance the gain is 0 but a direction is still given.
TEST_F(AudioPlayback, ListenerPlacesTheSound) {
    GameObject& ears = engine.scene().createObject("Camera");
    ears.addComponent<AudioListener>();
    ears.transform().setPosition({0, 0, 0});
    ears.transform().setEulerAngles({0, 90, 0});  // facing +X
    AudioSource& s = makeSource();
    s.spatialBlend = 1.0f;
    s.minDistance = 1.0f;
    s.maxDistance = 15.0f;

    struct Case {
        Vec3 at;
        float gain;
        Vec3 direction;  // in the listener's frame
    } cases[] = {
        {{8, 0, 0}, 1.0f - 7.0f / 14.0f, {0, 0, 1}},   // ahead
        {{0, 0, -4}, 1.0f - 3.0f / 14.0f, {1, 0, 0}},  // the listener's right
        {{0, 0, 20}, 0.0f, {-1, 0, 0}},                // beyond maxDistance
        {{0.5f, 0, 0}, 1.0f, {0, 0, 1}},               // inside minDistance
    };
    for (const auto& c : cases) {
        s.transform().setPosition(c.at);
        // The mix is worked out from the current transforms when asked for, so no frame has to run
        // after a move.
        audio::Mix m = AudioSystem::instance().mixFor(s);
        EXPECT_NEAR(m.gain, c.gain, 1e-5f) << c.at.x << "," << c.at.z;
        EXPECT_NEAR(m.direction.x, c.direction.x, 1e-5f) << c.at.x << "," << c.at.z;
        EXPECT_NEAR(m.direction.z, c.direction.z, 1e-5f) << c.at.x << "," << c.at.z;
    }

    // Without a listener the sound is heard from the origin facing +Z.
    ears.setActive(false);
    s.transform().setPosition({0, 0, 8});
    audio::Mix m = AudioSystem::instance().mixFor(s);
    EXPECT_NEAR(m.gain, 0.5f, 1e-5f);
    EXPECT_NEAR(m.direction.z, 1.0f, 1e-5f);
}

TEST_F(AudioPlayback, ASecondListenerIsLoggedAndTheFirstIsUsed) {
    // Made before the listeners, so that it is there when the message is written.
    testing_support::LogCapture log;
    GameObject& first = engine.scene().createObject("Main Camera");
    first.addComponent<AudioListener>();
    EXPECT_FALSE(log.contains("audio listeners"));
    GameObject& second = engine.scene().createObject("Second Camera");
    second.addComponent<AudioListener>();
    EXPECT_TRUE(log.contains("2 audio listeners are enabled"));
    EXPECT_TRUE(log.contains("Main Camera"));
    EXPECT_EQ(&AudioSystem::instance().listener()->gameObject(), &first);
    first.setActive(false);
    // Disabling the listener in use hands over to the one still enabled.
    EXPECT_EQ(&AudioSystem::instance().listener()->gameObject(), &second);
}
