// Every clip the game loads by path is a file under assets/ that decodes,
// with a length and loudness fit for its use.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "audio/AudioManager.h"
#include "audio/TemplateClips.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/engine.h"
#include "platform/core/resources.h"

namespace {

struct Range {
    // Lengths are in seconds; the loudness floor is in decibels below full scale, so values nearer
    // 0 are louder.
    double minSeconds, maxSeconds, minRmsDb;
};

Range rangeOf(clips::Use use) {
    using U = clips::Use;
    // Without a default label the compiler can warn when a new use has no range here.
    switch (use) {
        case U::Shot: return {0.1, 1.5, -32.0};
        case U::Click: return {0.05, 0.8, -32.0};
        case U::Impact: return {0.1, 1.0, -30.0};
        case U::Explosion: return {0.5, 3.0, -28.0};
        case U::Loop: return {0.4, 2.0, -26.0};
        case U::Voice: return {0.15, 1.2, -20.0};
        case U::Cue: return {0.2, 4.0, -26.0};
    }
    // An unlisted use gets all zeros, a range that no real clip meets: its length is over 0 s.
    // Such a use fails its checks and does not slip through.
    return {};
}

struct Measured {
    // Stays at -200 for a clip without samples, where there is no mean to take.
    double peak = 0.0, rmsDb = -200.0;
    int clipped = 0;
};

Measured measure(const vk::AudioClip& clip) {
    Measured m;
    double sum = 0.0;
    for (int16_t s : clip.data()) {
        // Widened before abs so that -32768 gives exactly 1.0.
        double v = std::abs(static_cast<double>(s)) / 32768.0;
        m.peak = std::max(m.peak, v);
        sum += v * v;
        if (s >= 32767 || s <= -32767) ++m.clipped;
    }
    // Ten times the log of the mean square equals twenty times the log of the RMS: an RMS of 0.1
    // has a mean square of 0.01 and gives -20 dB. The tiny term keeps the log finite, so pure
    // silence reads -200.
    if (!clip.data().empty()) m.rmsDb = 10.0 * std::log10(sum / static_cast<double>(clip.data().size()) + 1e-20);
    return m;
}

class ClipAssets : public ::testing::Test {
protected:
    void SetUp() override {
        vk::Resources::setAssetsFolder(std::filesystem::path(VANTORAK_SOURCE_DIR) / "assets");
        // Clips cached under another assets folder must not answer for files in this one.
        vk::AudioClip::clearCache();
    }
    void TearDown() override {
        vk::Resources::setAssetsFolder({});
        vk::AudioClip::clearCache();
    }
    void check(const std::string& path, Range r) {
        SCOPED_TRACE(path);
        auto clip = vk::AudioClip::load(path);
        // Ends the check of this path only; the loops that call it go on to the next clip.
        ASSERT_FALSE(clip->isEmpty()) << "no file or it does not decode";
        EXPECT_GE(clip->length(), r.minSeconds);
        EXPECT_LE(clip->length(), r.maxSeconds);
        Measured m = measure(*clip);
        EXPECT_EQ(m.clipped, 0) << "clipping";
        EXPECT_LT(m.peak, 0.99);
        EXPECT_GT(m.peak, 0.3) << "too quiet to be heard in a mix";
        EXPECT_GT(m.rmsDb, r.minRmsDb) << "next to silence";
    }
    vk::Engine engine;
};

TEST_F(ClipAssets, EveryTrackIsALoopOfAMinuteOrMore) {
    for (auto t : {AudioManager::MusicTracks::MENU, AudioManager::MusicTracks::STEALTH,
                   AudioManager::MusicTracks::STEALTH_2, AudioManager::MusicTracks::TRACK1,
                   AudioManager::MusicTracks::MUTED}) {
        std::string path = AudioManager::trackClip(t);
        check(path, {60.0, 180.0, -34.0});  // a bed under the effects, near -28 dBFS
        auto clip = vk::AudioClip::load(path);
        EXPECT_EQ(clip->channels(), 2) << path;
        // The seam: the step from the last frame back to the first is no
        // bigger than the steps the music takes inside.
        const auto& d = clip->data();
        // Needed before the reads at d[0] and d[d.size() - 2].
        ASSERT_GT(d.size(), 8u);
        int maxStep = 0;
        // Stereo samples alternate, so steps of 2 from index 0 stay on one channel. If the largest
        // step inside is 900, a seam from 500 to -300 is 800 and passes.
        for (size_t i = 2; i < d.size(); i += 2) maxStep = std::max(maxStep, std::abs(d[i] - d[i - 2]));
        EXPECT_LE(std::abs(d[0] - d[d.size() - 2]), maxStep) << path;
    }
}

TEST_F(ClipAssets, EveryInterfaceAndPowerSoundOfTheManagerIsThere) {
    for (const std::string& path : AudioManager::allClipPaths()) {
        // Tracks last a minute or more and have their own test; the 4 s limit here would fail
        // them.
        if (path.rfind("Music/", 0) == 0) continue;
        check(path, {0.05, 4.0, -26.0});
    }
}

TEST_F(ClipAssets, EveryClipATemplateCarriesIsThereAndFitsItsUse) {
    for (const clips::Entry& e : clips::allTemplateClips()) check(e.path, rangeOf(e.use));
}

}  // namespace
