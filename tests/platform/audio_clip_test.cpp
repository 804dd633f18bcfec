/*
 * Loads clips from a temporary assets folder and from samples in memory, then checks their layout,
 * length and caching. The assets folder and the clip cache are shared by the whole process, so
 * tests set the folder, clear the cache and undo both afterwards. A file that can't be loaded
 * still gives a clip, an empty one that plays as silence and is cached like any other.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "audio_test_clips.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "support/test_support.h"

using namespace vk;

namespace {

// Points the resources at a fresh folder for each test. The members are built before the
// constructor's body and destroyed after the destructor's, so the folder exists for as long as the
// resources refer to it. The cache is cleared at both ends so that no clip passes from one test to
// another.
class AudioClipTest : public testing::Test {
protected:
    AudioClipTest() {
        Resources::setAssetsFolder(dir.path());
        AudioClip::clearCache();
    }
    ~AudioClipTest() override {
        Resources::setAssetsFolder({});
        AudioClip::clearCache();
    }

    testing_support::TempDir dir;
    Engine engine;
};

// Counts lines, not occurrences: a line holding the text twice counts once.
size_t countLines(const testing_support::LogCapture& log, const std::string& text) {
    auto lines = log.lines();
    return static_cast<size_t>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != l.npos; }));
}

}  // namespace

TEST_F(AudioClipTest, DecodesWavFilesByResourcePath) {
    struct Case {
        const char* file;  // under the assets folder
        const char* path;  // as the game asks for it
        int channels, rate, frames;
        double seconds;
    } cases[] = {
        {"Sound/2D/mono.wav", "Sound/2D/mono", 1, 8000, 4000, 0.5},
        {"Sound/2D/stereo.wav", "Sound/2D/stereo", 2, 16000, 4000, 0.25},
        {"Sound/weapons/rpg.wav", "sound/WEAPONS/Rpg", 1, 22050, 22050, 1.0},  // spelt in another case
        // Without a .wav the .ogg is taken (the decoder goes by the content).
        {"Music/Track1.ogg", "Music/Track1", 2, 8000, 8000, 1.0},
    };
    for (const auto& c : cases) {
        audio_test::writeWav(dir.path() / c.file, c.channels, c.rate, c.frames);
        auto clip = AudioClip::load(c.path);
        ASSERT_TRUE(clip) << c.path;
        EXPECT_FALSE(clip->isEmpty()) << c.path;
        EXPECT_EQ(clip->channels(), c.channels) << c.path;
        EXPECT_EQ(clip->frequency(), c.rate) << c.path;
        EXPECT_EQ(clip->sampleFrames(), c.frames) << c.path;
        EXPECT_DOUBLE_EQ(clip->lengthSeconds(), c.seconds) << c.path;
        // The clip keeps the path as it was asked for, not the spelling on disk.
        EXPECT_EQ(clip->name(), c.path);
        // The samples are the file's, in order.
        EXPECT_EQ(clip->data()[1], 37) << c.path;
        // Compares the pointers, so an equal but newly decoded clip would fail.
        EXPECT_EQ(AudioClip::load(c.path), clip) << "cached by path";
    }
}

TEST_F(AudioClipTest, MissingOrBrokenFilesLogOnceAndPlaySilence) {
    std::filesystem::create_directories(dir.path() / "Sound/2D");
    // Starts like a WAV file, so it is found by its path and fails only in decoding.
    std::ofstream(dir.path() / "Sound/2D/broken.wav", std::ios::binary) << "RIFF this is not audio";
    for (const char* path : {"Sound/2D/nothing_here", "Sound/2D/broken"}) {
        testing_support::LogCapture log;
        auto first = AudioClip::load(path);
        std::string shouted = path;
        std::transform(shouted.begin(), shouted.end(), shouted.begin(), ::toupper);
        // Must return the same clip without a second log line, which shows that the cache ignores
        // case and remembers failures too.
        auto second = AudioClip::load(shouted);  // the same path in another case
        ASSERT_TRUE(first);
        EXPECT_EQ(first, second);
        EXPECT_TRUE(first->isEmpty());
        EXPECT_EQ(first->length(), 0.0f);
        EXPECT_EQ(countLines(log, "silence"), 1u) << path << ": logged once";

        GameObject& g = engine.scene().createObject("speaker");
        auto* s = g.addComponent<AudioSource>();
        s->clip = first;
        s->play();
        // Checked before any frame runs, so the source must not count as playing even for a
        // moment.
        EXPECT_FALSE(s->isPlaying()) << "an empty clip ends at once";
        engine.runFrames(3);
        EXPECT_FALSE(s->isPlaying());
        EXPECT_EQ(countLines(log, "silence"), 1u) << "playing it logs nothing more";
    }
}

TEST_F(AudioClipTest, AFileAddedLaterIsFoundAfterTheCacheIsCleared) {
    EXPECT_TRUE(AudioClip::load("Sound/2D/late")->isEmpty());
    audio_test::writeWav(dir.path() / "Sound/2D/late.wav", 1, 1000, 100);
    EXPECT_TRUE(AudioClip::load("Sound/2D/late")->isEmpty()) << "the cache keeps the first answer";
    AudioClip::clearCache();
    // 100 frames at 1000 Hz last 0.1 s.
    EXPECT_FLOAT_EQ(AudioClip::load("Sound/2D/late")->length(), 0.1f);
}

TEST_F(AudioClipTest, ClipsFromSamplesCheckTheirLayout) {
    struct Case {
        size_t samples;
        int channels, rate;
        bool usable;
        double seconds;
    } cases[] = {
        {1000, 1, 1000, true, 1.0}, {1000, 2, 1000, true, 0.5}, {999, 2, 1000, false, 0.0},
        {1000, 3, 1000, false, 0.0}, {1000, 1, 0, false, 0.0},  {0, 1, 1000, true, 0.0},
    };
    for (const auto& c : cases) {
        auto clip = AudioClip::fromSamples("gen", std::vector<int16_t>(c.samples, 5), c.channels, c.rate);
        EXPECT_EQ(!clip->isEmpty(), c.usable && c.samples > 0) << c.samples << " " << c.channels << " " << c.rate;
        EXPECT_DOUBLE_EQ(clip->lengthSeconds(), c.seconds);
    }
}

// Works without the fixture, on the project's own assets folder.
TEST(AudioAssets, TheGeneratedTapSoundLoads) {
    Engine engine;
    Resources::setAssetsFolder(std::filesystem::path(VANTORAK_SOURCE_DIR) / "assets");
    AudioClip::clearCache();
    auto tap = AudioClip::load("Sound/2D/tap");
    // The shared state is put back before the first ASSERT, which would leave the test early. The
    // clip held here outlives the cleared cache.
    Resources::setAssetsFolder({});
    AudioClip::clearCache();
    ASSERT_FALSE(tap->isEmpty());
    EXPECT_EQ(tap->channels(), 1);
    EXPECT_EQ(tap->frequency(), 44100);
    EXPECT_NEAR(tap->length(), 0.07f, 1e-4f);
}
