/*
 * Turns a resource path into a shared clip: load() builds a cache key, and on a miss findFile()
 * picks a file, decode() reads it whole through libsndfile and the result goes into the cache.
 * fromSamples() checks the layout it is given and bypasses the cache. A clip without usable data
 * keeps its defaults of one channel and 44100 Hz, so the length arithmetic has no zero divisor.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <system_error>

#include <sndfile.h>

#include "platform/core/resources.h"
#include "platform/log.h"

namespace vk {

namespace {

// No sound of the game comes near this (an hour of stereo at 48 kHz); a
// header claiming more is broken, and believing it would exhaust memory.
constexpr sf_count_t kMaxSamples = sf_count_t{60} * 60 * 48000 * 2;

// A function-local static is built on first use, so a load during static initialisation already
// finds it ready.
std::map<std::string, std::shared_ptr<AudioClip>>& cache() {
    static std::map<std::string, std::shared_ptr<AudioClip>> c;
    return c;
}

// Returns an empty path when neither file exists; .wav wins over .ogg. The error_code overload
// makes a failed lookup count as not found instead of throwing.
std::filesystem::path findFile(std::string_view path) {
    std::error_code ec;
    for (const char* ext : {".wav", ".ogg"}) {
        std::filesystem::path p = Resources::assetPath(path, ext);
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    return {};
}

// A non-empty error marks failure, and samples is then left empty.
struct Decoded {
    std::vector<int16_t> samples;
    int channels = 0;
    int frequency = 0;
    std::string error;
};

Decoded decode(const std::filesystem::path& file) {
    Decoded out;
    // Zeroed because libsndfile looks at info.format on opening, and for an ordinary read it must
    // be 0.
    SF_INFO info{};
    SNDFILE* f = sf_open(file.c_str(), SFM_READ, &info);
    if (!f) {
        out.error = sf_strerror(nullptr);
        return out;
    }
    // Dividing the limit, rather than multiplying frames by channels, cannot overflow on an absurd
    // header, and channels is checked first so the divisor is above 0. Stereo may have up to
    // 172,800,000 frames.
    if (info.channels <= 0 || info.samplerate <= 0 || info.frames < 0 ||
        info.frames > kMaxSamples / info.channels) {
        sf_close(f);
        out.error = "bad stream layout";
        return out;
    }
    std::vector<int16_t> raw(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    sf_count_t got = sf_readf_short(f, raw.data(), info.frames);
    sf_close(f);
    // The decoder can deliver fewer frames than the header claims; without the cut the clip would
    // end in zeros.
    raw.resize(static_cast<size_t>(got) * static_cast<size_t>(info.channels));

    // Devices take mono or stereo; anything wider is folded down to mono.
    if (info.channels > 2) {
        std::vector<int16_t> mono(static_cast<size_t>(got));
        for (size_t i = 0; i < mono.size(); ++i) {
            // Summed as int: six channels at 32767 make 196602, too big for int16_t, while their
            // average fits again.
            int sum = 0;
            for (int c = 0; c < info.channels; ++c) sum += raw[i * static_cast<size_t>(info.channels) + c];
            mono[i] = static_cast<int16_t>(sum / info.channels);
        }
        raw = std::move(mono);
        info.channels = 1;
    }
    out.samples = std::move(raw);
    out.channels = info.channels;
    out.frequency = info.samplerate;
    return out;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::load(std::string_view path) {
    // Keyed by where the clip would live, so two asset folders (tests) never
    // share a clip and a file added later is found once the cache is cleared;
    // without regard to case, as resource paths are compared.
    std::string key = (Resources::assetsFolder() / std::string(path)).generic_string();
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    auto& c = cache();
    if (auto it = c.find(key); it != c.end()) return it->second;

    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::string(path);
    std::filesystem::path file = findFile(path);
    if (file.empty()) {
        log::warn("AudioClip: no sound file for '{}' (looked for {}.wav and .ogg); it plays as silence", path,
                  (Resources::assetsFolder() / std::string(path)).generic_string());
    } else {
        Decoded d = decode(file);
        if (!d.error.empty()) {
            log::warn("AudioClip: cannot decode '{}' ({}); it plays as silence", file.string(), d.error);
        } else {
            clip->data_ = std::move(d.samples);
            clip->channels_ = d.channels;
            clip->frequency_ = d.frequency;
        }
    }
    // Reached after a failure too, so the empty clip is remembered and the disk is not searched
    // again until clearCache().
    c.emplace(std::move(key), clip);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::fromSamples(std::string name, std::vector<int16_t> samples, int channels,
                                                  int frequency) {
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    // Seven samples in two channels would leave half a frame and are refused. Zero samples pass
    // the check and give an empty clip without a warning.
    if (channels >= 1 && channels <= 2 && frequency > 0 && samples.size() % static_cast<size_t>(channels) == 0) {
        clip->data_ = std::move(samples);
        clip->channels_ = channels;
        clip->frequency_ = frequency;
    } else {
        log::warn("AudioClip: '{}' has an unusable layout ({} samples, {} channels, {} Hz); it plays as silence",
                  clip->name_, samples.size(), channels, frequency);
    }
    return clip;
}

void AudioClip::clearCache() { cache().clear(); }

// 96000 stored values in two channels are 48000 frames.
int64_t AudioClip::sampleFrames() const { return static_cast<int64_t>(data_.size()) / channels_; }

double AudioClip::lengthSeconds() const {
    return static_cast<double>(sampleFrames()) / static_cast<double>(frequency_);
}

}  // namespace vk
