// clipgen: makes every sound and music clip of the game from code.
//
//   cmake --build build --target clipgen
//   build/tools/clipgen/clipgen assets            (everything)
//   build/tools/clipgen/clipgen assets effects    (only the short sounds)
//   build/tools/clipgen/clipgen assets music      (only the four loops)
//
// Short sounds are written as 16-bit mono WAV at 44.1 kHz (Ogg Vorbis from a
// second up), music as stereo Ogg Vorbis at a modest quality. One fixed seed
// drives all randomness, so a run gives the same files every time, byte for
// byte: the encoder is deterministic, and the Ogg stream serial number, which
// the library draws at random, is replaced by one made from the clip's path.
// The output is committed under assets/, so a checkout has every clip
// without running this.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sndfile.h>

#include "clipgen.h"

namespace {

constexpr uint64_t kSeed = 0x5EED1234ABCDull;
constexpr double kMusicQuality = 0.15;
constexpr double kLongEffectQuality = 0.4;
// Short sounds stay WAV (exact length, no encoder delay); longer ones are
// Vorbis to keep the checkout small.
constexpr double kLongEffectSeconds = 1.0;

// The checksum of an Ogg page: CRC-32 with polynomial 0x04c11db7, no
// reflection, starting from 0.
uint32_t oggCrc(const uint8_t* data, size_t n) {
    uint32_t crc = 0;
    for (size_t i = 0; i < n; ++i) {
        crc ^= static_cast<uint32_t>(data[i]) << 24;
        for (int b = 0; b < 8; ++b) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    return crc;
}

void putLe32(uint8_t* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Gives every page of the Ogg file one serial number and fixes its checksum.
bool stampSerial(const std::filesystem::path& file, uint32_t serial) {
    std::vector<uint8_t> bytes;
    {
        std::ifstream in(file, std::ios::binary);
        if (!in) return false;
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    size_t at = 0;
    while (at + 27 <= bytes.size()) {
        if (bytes[at] != 'O' || bytes[at + 1] != 'g' || bytes[at + 2] != 'g' || bytes[at + 3] != 'S') return false;
        const size_t segments = bytes[at + 26];
        if (at + 27 + segments > bytes.size()) return false;
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i) body += bytes[at + 27 + i];
        const size_t length = 27 + segments + body;
        if (at + length > bytes.size()) return false;
        putLe32(&bytes[at + 14], serial);
        putLe32(&bytes[at + 22], 0);
        putLe32(&bytes[at + 22], oggCrc(&bytes[at], length));
        at += length;
    }
    if (at != bytes.size()) return false;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// A stable number for a clip: FNV-1a of its path.
uint32_t serialOf(const std::string& path) {
    uint32_t h = 2166136261u;
    for (unsigned char c : path) h = (h ^ c) * 16777619u;
    return h;
}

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
    if (vorbis && !stampSerial(file, serialOf(clip.path))) {
        std::fprintf(stderr, "clipgen: %s is not the Ogg file it should be\n", file.c_str());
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
