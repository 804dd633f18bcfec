/*
 * Runs headless engines whose sound goes into an offline mix and checks the interleaved stereo
 * samples it collects, mostly one by one. MixRig ties the pieces together: it starts audio on an
 * in-memory mix, keeps a borrowed pointer to it, and lets a test set up sources, advance the
 * engine and then read what those frames produced. Since an engine frame adds 800 sample frames,
 * tests turn engine frames into sample positions by multiplying. The closing tests cover the mix
 * written to a WAV file, paths it cannot write to, and audio that was already started.
 */
#include <gtest/gtest.h>

#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_offline.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "support/test_support.h"

using namespace vk;

namespace {

// At 48000 Hz this is exactly 800 with no remainder, so a position computed as engine frames times
// this value never drifts.
constexpr int64_t kFrameSamples = OfflineMix::kRate / 60;  // one headless frame

// A clip at the mix's own rate holding `value` throughout, so what lands in
// the mix can be compared sample for sample.
std::shared_ptr<AudioClip> steady(double seconds, int16_t value, int rate = OfflineMix::kRate) {
    // Adding 0.5 before the truncating cast rounds to the nearest count, so a product landing a
    // hair below 4800 still gives 4800 samples.
    std::vector<int16_t> s(static_cast<size_t>(seconds * rate + 0.5), value);
    return AudioClip::fromSamples("steady", std::move(s), 1, rate);
}

// Sample i holds i (mod 30000): shows where in the clip the mix reads.
std::shared_ptr<AudioClip> ramp(int frames) {
    std::vector<int16_t> s(static_cast<size_t>(frames));
    // The modulo keeps values within int16_t, whose top is 32767. A ramp longer than 30000 starts
    // again at 0 there, so a value names a clip position by itself only below that.
    for (int i = 0; i < frames; ++i) s[static_cast<size_t>(i)] = static_cast<int16_t>(i % 30000);
    return AudioClip::fromSamples("ramp", std::move(s), 1, OfflineMix::kRate);
}

// A headless engine whose audio is an in-memory offline mix, with a listener
// at the origin facing +Z. Tables make one per row.
struct MixRig {
    // The raw pointer is taken before the move, because `m` is empty afterwards and the mix then
    // belongs to the audio system.
    MixRig() {
        auto m = OfflineMix::inMemory();
        mix = m.get();
        // This must come before anything else starts audio in this engine: a running system keeps
        // its output and the mix handed in goes unused.
        AudioSystem::start(std::move(m));
        listener = engine.scene().createObject("Camera").addComponent<AudioListener>();
    }

    // Each call makes a new object, so two calls give two sources that can sound together. The
    // caller sets volume, pitch or blend on the result and calls play().
    AudioSource& source(std::shared_ptr<AudioClip> clip, Vec3 at = Vec3{0.0f}) {
        auto* s = engine.scene().createObject("speaker").addComponent<AudioSource>();
        s->clip = std::move(clip);
        s->transform().setPosition(at);
        return *s;
    }

    // Samples are interleaved with left first, so frame f sits at 2f and 2f + 1. The index is not
    // checked: run the engine past `frame` before reading it.
    int16_t left(int64_t frame) const { return mix->samples()[static_cast<size_t>(2 * frame)]; }
    int16_t right(int64_t frame) const { return mix->samples()[static_cast<size_t>(2 * frame + 1)]; }

    // The first frame in [from, to) whose left channel is not `value`; -1 when none.
    int64_t firstLeftNot(int16_t value, int64_t from, int64_t to) const {
        for (int64_t f = from; f < to; ++f)
            if (left(f) != value) return f;
        // Frames count from 0, so -1 cannot be mistaken for one. An empty range ends up here too,
        // which makes -1 the mark of unbroken silence when `value` is 0.
        return -1;
    }

    // Frames with sound in either channel.
    int64_t soundingFrames() const {
        int64_t n = 0;
        // The || gives 0 or 1, so a frame heard on both sides counts once. A sample of exactly 0
        // counts as silence, so clips measured this way need a level other than 0.
        for (int64_t f = 0; f < mix->frames(); ++f) n += left(f) != 0 || right(f) != 0;
        return n;
    }

    // The two pointers below borrow from what this engine runs and must not be used once it is
    // gone.
    Engine engine;
    OfflineMix* mix = nullptr;
    AudioListener* listener = nullptr;
};

// Inheriting the rig gives each TEST_F a fresh engine and mix and lets its body call source() or
// left() directly.
class OfflineMixTest : public testing::Test, public MixRig {};

// With no source in the scene the mix must grow by engine frames alone: 1 + 179 frames give 180 *
// 800 = 144000 sample frames, three seconds of silence.
TEST_F(OfflineMixTest, OneHeadlessFrameIsOneFrameOfSound) {
    EXPECT_FALSE(AudioSystem::instance().hasDevice());
    EXPECT_EQ(AudioSystem::instance().backendName(), "offline mix (memory)");
    engine.runFrames(1);
    EXPECT_EQ(mix->frames(), kFrameSamples);
    engine.runFrames(179);
    EXPECT_EQ(mix->frames(), 3 * OfflineMix::kRate);
    EXPECT_EQ(mix->samples().size(), static_cast<size_t>(2 * mix->frames()));
    EXPECT_EQ(soundingFrames(), 0) << "nothing played, nothing heard";
}

// For the row that plays after 7 frames, the start is 7 * 800 = 5600 and the 0.25 s clip lasts
// 12000 sample frames, so frames 5600 to 17599 must hold 10000 on both sides and the others 0.
TEST(OfflineMixRows, AClipLandsAtTheFrameItWasPlayedInAtItsLevel) {
    struct Row {
        int playAfterFrames;  // played between frames: the next frame's sound starts it
        float volume;
        bool mute;
        int16_t level;
    } rows[] = {
        {0, 1.0f, false, 10000}, {7, 1.0f, false, 10000}, {3, 0.5f, false, 5000},
        {2, 0.0f, false, 0},     {2, 1.0f, true, 0},     {1, 4.0f, false, 10000},  // volume caps at 1
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("after " + std::to_string(r.playAfterFrames) + " volume " + std::to_string(r.volume));
        MixRig rig;
        AudioSource& s = rig.source(steady(0.25, 10000));
        s.volume = r.volume;
        s.mute = r.mute;
        rig.engine.runFrames(r.playAfterFrames);
        s.play();
        // 30 frames are 24000 sample frames, twice the clip's length, so the silence after its end
        // is checked as well.
        rig.engine.runFrames(30);
        const int64_t start = r.playAfterFrames * kFrameSamples;
        const int64_t end = start + OfflineMix::kRate / 4;
        ASSERT_EQ(rig.mix->frames(), (r.playAfterFrames + 30) * kFrameSamples);
        for (int64_t f = 0; f < rig.mix->frames(); ++f) {
            const int16_t want = f >= start && f < end ? r.level : 0;
            // ASSERT leaves the test at the first wrong frame; a clip that is off by one would
            // otherwise report failures for thousands of frames.
            ASSERT_EQ(rig.left(f), want) << "frame " << f;
            ASSERT_EQ(rig.right(f), want) << "frame " << f;
        }
    }
}

// The first source sounds from 0 to 0.5 s and the second from 0.25 to 0.75 s, so one run yields
// four quarters: first alone, both, second alone, silence. Each is read 100 sample frames in,
// clear of its edge.
TEST(OfflineMixRows, SourcesAddUpAndALoudSumIsLimitedNotClipped) {
    struct Row {
        int16_t a, b;
        // Equal bounds demand the exact sum, as in 3000 + 4000 = 7000. For louder sums a band is
        // enough: 20000 + 20000 = 40000 does not fit int16_t and must land from 32000 to 32766.
        int lo, hi;  // where the sum lands
    } rows[] = {{3000, 4000, 7000, 7000},
                {3000, -4000, -1000, -1000},
                {13000, 13000, 26000, 26000},  // under the knee: exact
                {20000, 20000, 32000, 32766},
                {-20000, -20000, -32766, -32000},
                {32767, 32767, 32600, 32767}};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.a) + " + " + std::to_string(r.b));
        MixRig rig;
        AudioSource& first = rig.source(steady(0.5, r.a));
        AudioSource& second = rig.source(steady(0.5, r.b));
        first.play();
        rig.engine.runFrames(15);  // 0.25 s: the second starts halfway through the first
        second.play();
        rig.engine.runFrames(60);
        const int64_t quarter = OfflineMix::kRate / 4;
        // A lone source passes through the limiter too, and 32767 lies above the range known to
        // come out unchanged, so the expected level is computed with limit() instead of taken from
        // the row.
        const auto alone = [](int16_t v) { return static_cast<int>(std::lrint(OfflineMix::limit(v))); };
        EXPECT_EQ(rig.left(100), alone(r.a)) << "the first alone";
        const int sum = rig.right(quarter + 100);
        EXPECT_GE(sum, r.lo) << "both";
        EXPECT_LE(sum, r.hi) << "both";
        EXPECT_EQ(rig.left(2 * quarter + 100), alone(r.b)) << "the second alone";
        EXPECT_EQ(rig.left(3 * quarter + 100), 0) << "both over";
    }
}

TEST(OfflineMixRows, TheLimiterKeepsOrderAndStaysWithinFullScale) {
    // Seeded with limit(0), so the first round compares a value with itself and passes.
    float last = OfflineMix::limit(0.0f);
    for (float x = 0.0f; x <= 200000.0f; x += 250.0f) {
        const float y = OfflineMix::limit(x);
        // Equal neighbours are accepted, since the curve may go flat close to full scale.
        ASSERT_GE(y, last) << "at " << x;
        ASSERT_LE(y, 32767.0f) << "at " << x;
        // The mirrored input must give the mirrored output, so negative samples need no sweep of
        // their own.
        EXPECT_FLOAT_EQ(OfflineMix::limit(-x), -y);
        last = y;
    }
    EXPECT_FLOAT_EQ(OfflineMix::limit(26000.0f), 26000.0f);
}

// The expected count is seconds * 48000 / pitch, with pitch held to 3: 0.25 s at pitch 3 gives
// 12000 / 3 = 4000, and 0.5 s at pitch 9 gives 24000 / 3 = 8000. The clip's own rate drops out
// because resampling keeps its duration.
TEST(OfflineMixRows, PitchAndTheClipsRateSetHowLongItSounds) {
    struct Row {
        int rate;
        double seconds;
        float pitch;
        int64_t frames;  // sounding frames in the mix
    } rows[] = {
        {48000, 0.5, 1.0f, 24000}, {48000, 0.5, 2.0f, 12000}, {48000, 0.5, 0.5f, 48000},
        {24000, 0.5, 1.0f, 24000}, {22050, 0.5, 1.0f, 24000}, {8000, 0.25, 3.0f, 4000},
        {48000, 0.5, 9.0f, 8000},  // pitch caps at 3
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.rate) + " Hz pitch " + std::to_string(r.pitch));
        MixRig rig;
        AudioSource& s = rig.source(steady(r.seconds, 8000, r.rate));
        s.pitch = r.pitch;
        s.play();
        // 150 frames are 120000 sample frames, well past the longest row's 48000, so each clip
        // ends within the run.
        rig.engine.runFrames(150);
        int64_t sounding = rig.soundingFrames();
        // One frame of slack, because 22050 Hz does not divide 48000 evenly and the last read
        // position may fall on either side of the clip's end.
        EXPECT_NEAR(static_cast<double>(sounding), static_cast<double>(r.frames), 1.0);
        EXPECT_EQ(rig.left(10), 8000) << "a steady clip stays steady when resampled";
    }
}

// The side facing away loses the sideways share of the direction, and the other side keeps its
// level. At (3, 0, 4) the distance is 5 and the sideways share 3 / 5 = 0.6, so left gets 0.4 *
// 10000 = 4000. A blend of 0.5 halves the loss: straight right then leaves 5000 on the left, not
// 0.
TEST(OfflineMixRows, PositionedSoundsArePannedByWhereTheyAreFromTheListener) {
    struct Row {
        const char* what;
        Vec3 at;
        float blend;
        float listenerYaw;  // degrees about +Y; 90 faces the listener to +X
        int16_t left, right;
    } rows[] = {
        {"right", {5, 0, 0}, 1.0f, 0, 0, 10000},
        {"left", {-5, 0, 0}, 1.0f, 0, 10000, 0},
        {"ahead", {0, 0, 5}, 1.0f, 0, 10000, 10000},
        {"behind", {0, 0, -5}, 1.0f, 0, 10000, 10000},
        {"ahead and right", {3, 0, 4}, 1.0f, 0, 4000, 10000},
        {"right, half 3D", {5, 0, 0}, 0.5f, 0, 5000, 10000},
        {"right, 2D", {5, 0, 0}, 0.0f, 0, 10000, 10000},
        {"ahead, halfway to the far end", {0, 0, 55}, 1.0f, 0, 5000, 5000},
        {"beyond the far end", {0, 0, 120}, 1.0f, 0, 0, 0},
        {"ahead of a listener turned right", {5, 0, 0}, 1.0f, 90, 10000, 10000},
        {"on the left of a listener turned right", {0, 0, 5}, 1.0f, 90, 10000, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        MixRig rig;
        // At yaw 90 the listener's forward is +X and its left is +Z, so a source at (5, 0, 0) is
        // ahead and one at (0, 0, 5) is on the left.
        rig.listener->transform().setRotation(math::angleAxis(r.listenerYaw, math::kUp));
        AudioSource& s = rig.source(steady(0.5, 10000), r.at);
        s.spatialBlend = r.blend;
        // Gain falls linearly between the two distances: at 55, (55 - 10) / (100 - 10) = 0.5 is
        // lost. Rows at 5 units are inside minDistance, so they show panning alone.
        s.minDistance = 10.0f;
        s.maxDistance = 100.0f;
        s.play();
        rig.engine.runFrames(10);
        EXPECT_NEAR(rig.left(4000), r.left, 2);
        EXPECT_NEAR(rig.right(4000), r.right, 2);
    }
}

TEST_F(OfflineMixTest, StereoClipsKeepTheirSidesIn2DAndFoldWhenPositioned) {
    std::vector<int16_t> lr;
    // Appends one interleaved pair per frame, 1000 left and 3000 right, so the two sides can be
    // told apart in the mix.
    for (int i = 0; i < OfflineMix::kRate / 2; ++i) lr.insert(lr.end(), {1000, 3000});
    auto& flat = source(AudioClip::fromSamples("lr", lr, 2, OfflineMix::kRate));
    flat.play();
    engine.runFrames(10);
    EXPECT_EQ(left(100), 1000);
    EXPECT_EQ(right(100), 3000);
    // After 10 frames a third of a second of this clip is left, which would add to the second
    // source's samples.
    flat.stop();
    auto& placed = source(AudioClip::fromSamples("lr", lr, 2, OfflineMix::kRate), {5, 0, 0});
    placed.spatialBlend = 1.0f;
    placed.minDistance = 10.0f;
    placed.play();
    engine.runFrames(10);
    const int64_t f = 10 * kFrameSamples + 100;
    EXPECT_EQ(left(f), 0);
    // The fold is the average, (1000 + 3000) / 2 = 2000.
    EXPECT_EQ(right(f), 2000) << "folded to mono, then panned right";
}

// A move between frames is heard one frame later. The source moves after frame 5, so the block
// from sample 4000 keeps the old panning and the one from 4800 has the new.
TEST_F(OfflineMixTest, MovingTheSourceOrTheListenerChangesTheNextFrame) {
    auto& s = source(steady(2.0, 10000), {5, 0, 0});
    s.spatialBlend = 1.0f;
    s.minDistance = 10.0f;
    s.play();
    engine.runFrames(5);
    EXPECT_EQ(left(5 * kFrameSamples - 1), 0);
    s.transform().setPosition({-5, 0, 0});
    engine.runFrames(5);
    EXPECT_EQ(right(5 * kFrameSamples + 1), 10000) << "the frame after the move still sounds as set before it";
    EXPECT_EQ(right(6 * kFrameSamples + 1), 0);
    EXPECT_EQ(left(6 * kFrameSamples + 1), 10000);
    listener->transform().setRotation(math::angleAxis(180.0f, math::kUp));
    // Two frames, because the check reads the second one after the turn, which begins at 11 * 800
    // = 8800.
    engine.runFrames(2);
    EXPECT_EQ(left(11 * kFrameSamples + 1), 0) << "turned round, the left is on the right";
    EXPECT_EQ(right(11 * kFrameSamples + 1), 10000);
}

TEST_F(OfflineMixTest, LoopsWrapPausesHoldAndSeeksJump) {
    // Looping: a tenth of a second clip sounds without a gap until stopped.
    auto& looped = source(ramp(4800));
    looped.loop = true;
    looped.play();
    engine.runFrames(30);
    EXPECT_EQ(left(4799), 4799);
    EXPECT_EQ(left(4800), 0) << "wrapped to the start";
    EXPECT_EQ(left(4801), 1);
    // The last sample of 30 frames is 23999, and 23999 % 4800 = 4799: the very end of the fifth
    // lap.
    EXPECT_EQ(left(30 * kFrameSamples - 1), (30 * kFrameSamples - 1) % 4800);
    looped.stop();
    engine.runFrames(2);
    EXPECT_EQ(firstLeftNot(0, 31 * kFrameSamples, 32 * kFrameSamples), -1) << "stopped is silent";

    // Paused for five frames, it goes on from where it was held.
    auto& held = source(ramp(48000));
    held.play();
    // The looped part has already filled 32 frames, so positions for this clip are counted from
    // here.
    const int64_t base = mix->frames();
    engine.runFrames(10);
    held.pause();
    engine.runFrames(5);
    held.unPause();
    engine.runFrames(5);
    EXPECT_EQ(left(base + 10 * kFrameSamples - 1), 10 * kFrameSamples - 1);
    EXPECT_EQ(firstLeftNot(0, base + 10 * kFrameSamples, base + 15 * kFrameSamples), -1) << "paused is silent";
    // Ten frames read clip samples 0 to 7999, so after five silent frames the next one heard must
    // be 8000.
    EXPECT_EQ(left(base + 15 * kFrameSamples), 10 * kFrameSamples) << "resumed where it was held";

    // A seek moves the read point in the next frame.
    held.setTime(0.5f);
    engine.runFrames(1);
    // Playback had reached sample 12000 after 15 sounding frames; 0.5 s is sample 24000, so this
    // value can only come from the seek.
    EXPECT_EQ(left(base + 20 * kFrameSamples), 24000);
}

TEST_F(OfflineMixTest, OneShotsPlayBesideTheClipAtTheirOwnScale) {
    auto& s = source(steady(0.5, 2000));
    s.play();
    s.playOneShot(steady(0.1, 6000), 0.5f);
    engine.runFrames(12);
    // The one-shot adds 6000 * 0.5 = 3000 to the clip's 2000. It lasts 4800 sample frames, so at
    // 4810 the clip is alone again.
    EXPECT_EQ(left(10), 5000);
    EXPECT_EQ(left(OfflineMix::kRate / 10 + 10), 2000) << "the one-shot is over";
}

// Plays the same scene twice, first into a file and then into memory, and expects the decoded file
// to match sample for sample. 10 + 110 frames make 120 * 800 = 96000 sample frames, the two
// seconds the file must report.
TEST(OfflineMixFile, WritesA16BitStereoWavAt48kHz) {
    testing_support::TempDir dir;
    const auto file = dir.path() / "run.wav";
    std::vector<int16_t> memory;
    for (int pass = 0; pass < 2; ++pass) {
        Engine e;
        std::string why;
        std::unique_ptr<OfflineMix> m = pass == 0 ? OfflineMix::toFile(file, why) : OfflineMix::inMemory();
        ASSERT_TRUE(m) << why;
        OfflineMix* out = m.get();
        AudioSystem::start(std::move(m));
        auto* s = e.scene().createObject("s").addComponent<AudioSource>();
        s->clip = steady(0.5, 12345);
        s->pitch = 1.5f;
        e.runFrames(10);
        s->play();
        e.runFrames(110);
        std::string error;
        EXPECT_TRUE(out->finish(&error)) << error;
        // Copied out because the mix does not outlast this pass's engine.
        if (pass == 1) memory = out->samples();
    }
    // libsndfile wants the format field zero when a file is opened for reading, hence the empty
    // braces.
    SF_INFO info{};
    SNDFILE* f = sf_open(file.c_str(), SFM_READ, &info);
    ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
    EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.samplerate, 48000);
    EXPECT_EQ(info.frames, 2 * 48000);
    // sf_readf_short counts frames, not single values, so the buffer needs two slots for each.
    std::vector<int16_t> read(static_cast<size_t>(info.frames) * 2);
    EXPECT_EQ(sf_readf_short(f, read.data(), info.frames), info.frames);
    sf_close(f);
    EXPECT_EQ(read, memory) << "the file holds what the mix made";
}

TEST(OfflineMixFile, AFileThatCannotBeMadeIsRefusedWithAReason) {
    testing_support::TempDir dir;
    // One path lies in folders that do not exist and the other is itself a folder; toFile must
    // return null for both and fill in the reason.
    for (const auto& bad : {dir.path() / "no" / "such" / "folder.wav", dir.path()}) {
        std::string why;
        EXPECT_EQ(OfflineMix::toFile(bad, why), nullptr) << bad;
        EXPECT_NE(why.find("cannot write the sound file"), std::string::npos) << why;
    }
}

TEST(OfflineMixFile, AudioStartedEarlierKeepsItsOutput) {
    testing_support::LogCapture log;
    Engine e;
    AudioSystem& first = AudioSystem::start(AudioOutput::Silent);
    // Comparing addresses shows that the second start hands back the running system instead of
    // replacing it.
    EXPECT_EQ(&AudioSystem::start(OfflineMix::inMemory()), &first);
    EXPECT_EQ(first.backendName(), "silent");
    EXPECT_TRUE(log.contains("the offline mix (memory) is not used"));
}

}  // namespace
