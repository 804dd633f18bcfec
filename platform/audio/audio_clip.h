// AudioClip: a sound decoded into memory as 16-bit PCM. Clips load by
// resource path from the assets folder ("Sound/2D/tap" ->
// assets/Sound/2D/tap.wav, else .ogg), once per file; later loads of the same
// file share the clip.
//
// A clip whose file is missing or cannot be decoded is logged once per file
// and comes back empty (length 0). Playing an empty clip is silence that ends
// at once: the source does not report it as playing, so code waiting for the
// end of a sound goes on as if a very short one had played.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vk {

class AudioClip {
public:
    static std::shared_ptr<AudioClip> load(std::string_view path);
    // A clip made in code (generated sounds, tests). `samples` holds
    // `channels` interleaved values per frame; a bad layout gives an empty clip.
    static std::shared_ptr<AudioClip> fromSamples(std::string name, std::vector<int16_t> samples, int channels,
                                                  int frequency);
    // Drops the cache (clips in use stay alive with their users) and the
    // record of missing files, so the next load looks at the disk again.
    static void clearCache();

    const std::string& name() const { return name_; }
    // Seconds.
    float length() const { return static_cast<float>(lengthSeconds()); }
    double lengthSeconds() const;
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Frames (one sample per channel each).
    int64_t sampleFrames() const;
    const std::vector<int16_t>& data() const { return data_; }
    bool isEmpty() const { return data_.empty(); }

private:
    AudioClip() = default;

    std::string name_;
    std::vector<int16_t> data_;
    int channels_ = 1;
    int frequency_ = 44100;
};

}  // namespace vk
