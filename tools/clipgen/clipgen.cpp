// clipgen: makes every sound and music clip of the game from code.
//
//   cmake --build build --target clipgen
//   build/tools/clipgen/clipgen assets            (everything)
//   build/tools/clipgen/clipgen assets effects    (only the short sounds)
//   build/tools/clipgen/clipgen assets music      (only the four loops)
//
// Short sounds are written as 16-bit mono WAV at 44.1 kHz (Ogg Vorbis from a
// second up), music as stereo Ogg Vorbis at a modest quality. One fixed seed drives all randomness, so a
// run gives the same audio every time (the WAV files byte for byte; the Ogg
// files decode to the same sound, their stream serial numbers differ).
// The output is committed under assets/, so a checkout has every clip
// without running this.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include <sndfile.h>

#include "clipgen.h"

namespace {

constexpr uint64_t kSeed = 0x5EED1234ABCDull;
constexpr double kMusicQuality = 0.15;
constexpr double kLongEffectQuality = 0.4;
// Short sounds stay WAV (exact length, no encoder delay); longer ones are
// Vorbis to keep the checkout small.
constexpr double kLongEffectSeconds = 1.0;

bool write(const std::filesystem::path& root, const clipgen::Clip& clip, bool vorbis, double quality) {
    std::filesystem::path file = root / (clip.path + (vorbis ? ".ogg" : ".wav"));
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    for (const char* other : {".wav", ".ogg"}) {
        std::filesystem::path stale = root / (clip.path + other);
        if (stale != file) std::filesystem::remove(stale, ec);
    }
    SF_INFO info{};
    info.samplerate = clipgen::kRate;
    info.channels = clip.channels;
    info.format = vorbis ? (SF_FORMAT_OGG | SF_FORMAT_VORBIS) : (SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    SNDFILE* f = sf_open(file.c_str(), SFM_WRITE, &info);
    if (!f) {
        std::fprintf(stderr, "clipgen: cannot write %s: %s\n", file.c_str(), sf_strerror(nullptr));
        return false;
    }
    if (vorbis) {
        double q = quality;
        sf_command(f, SFC_SET_VBR_ENCODING_QUALITY, &q, sizeof(q));
    }
    // Our buffers are already within full scale; no normalisation on the way.
    sf_command(f, SFC_SET_NORM_FLOAT, nullptr, SF_TRUE);
    sf_count_t frames = static_cast<sf_count_t>(clip.samples.size()) / clip.channels;
    // In blocks: the Vorbis encoder does not take a whole song in one call.
    sf_count_t wrote = 0;
    while (wrote < frames) {
        sf_count_t n = std::min<sf_count_t>(4096, frames - wrote);
        sf_count_t got = sf_writef_float(f, clip.samples.data() + wrote * clip.channels, n);
        if (got != n) break;
        wrote += got;
    }
    sf_close(f);
    if (wrote != frames) {
        std::fprintf(stderr, "clipgen: short write to %s\n", file.c_str());
        return false;
    }
    std::printf("%-48s %7.2f s\n", (clip.path + (vorbis ? ".ogg" : ".wav")).c_str(),
                static_cast<double>(frames) / clipgen::kRate);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s ASSETS_DIR [effects|music]\n", argv[0]);
        return 2;
    }
    std::filesystem::path root = argv[1];
    std::string what = argc == 3 ? argv[2] : "all";
    if (what != "all" && what != "effects" && what != "music") {
        std::fprintf(stderr, "clipgen: unknown part '%s' (effects or music)\n", what.c_str());
        return 2;
    }
    bool ok = true;
    if (what != "music")
        for (const clipgen::Clip& c : clipgen::makeEffects(kSeed)) {
            bool longClip = static_cast<double>(c.samples.size()) / clipgen::kRate >= kLongEffectSeconds;
            ok = write(root, c, longClip, kLongEffectQuality) && ok;
        }
    if (what != "effects")
        for (const clipgen::Clip& c : clipgen::makeMusic(kSeed ^ 0x6D75736963ull)) ok = write(root, c, true, kMusicQuality) && ok;
    return ok ? 0 : 1;
}
