// The offline mix: a backend that plays like the silent one (no device, the
// sources keep their own clocks) yet mixes every voice it is given into
// 16-bit stereo at 48 kHz, so a headless run can be listened to afterwards
// (`--audio-out FILE`) and tests can measure what was heard and when.
//
// The audio system hands it each frame's real time before the sources move
// on, so the samples of one game frame hold what sounded during it: a clip
// started during frame k begins k frame times into the mix, as it would on a
// device. With the fixed headless frame time the result is the same, sample
// for sample, for the same seed and input.
//
// How a voice is placed in the two channels:
// - gain is the source's mix (volume, distance fall-off, spatial blend);
// - a 2D voice (spatial off) plays as it is: a mono clip in both channels at
//   the gain, a stereo clip left to left and right to right;
// - a positioned voice is folded to mono (as the device does) and panned by
//   the sideways part of its direction, x in [-1, 1]: the far channel is cut
//   by |x|, the near one keeps the gain. Straight ahead (and a 2D direction)
//   is both channels at the gain; fully right is the right channel only.
// - clips of any rate are resampled by linear interpolation; pitch scales the
//   read speed (0 holds the voice), so pitch 2 halves a clip's length.
// Voices are summed and the sum passes an output limiter: unchanged up to
// 80 % of full scale (-1.9 dBFS), rounded off above so that it never clips.
//
// It does NOT apply Doppler shift, reverb, front/back or height cues, or
// smooth gain changes within a frame (a frame's settings hold for all of it).
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_backend.h"

namespace vk {

class OfflineMix final : public AudioBackend {
public:
    static constexpr int kRate = 48000;
    static constexpr int kChannels = 2;

    // Mixes into a WAV file at `file` (replaced if it exists); null with
    // `whyNot` filled in when the file cannot be made.
    static std::unique_ptr<OfflineMix> toFile(const std::filesystem::path& file, std::string& whyNot);
    // Mixes into memory only (tests): samples() holds the whole mix.
    static std::unique_ptr<OfflineMix> inMemory();
    ~OfflineMix() override;

    std::string_view name() const override { return name_; }
    bool hasDevice() const override { return false; }
    Voice start(const std::shared_ptr<const AudioClip>& clip, double offset, const VoiceParams& params) override;
    void update(Voice voice, const VoiceParams& params) override;
    void setPaused(Voice voice, bool paused) override;
    void seek(Voice voice, double offset) override;
    void stop(Voice voice) override;
    size_t voiceCount() const override { return voices_.size(); }
    // Mixes the next `seconds` of sound (rounded to whole samples over the
    // whole run, so frame times that do not divide 48 kHz do not drift).
    void advance(double seconds) override;

    // Stereo frames mixed so far.
    int64_t frames() const { return frames_; }
    // Interleaved left/right samples; only kept for an in-memory mix.
    const std::vector<int16_t>& samples() const { return memory_; }
    // Closes the file (later frames are not mixed); false with `error` filled
    // in when a write failed at any point of the run. Called by the destructor
    // when nobody did.
    bool finish(std::string* error = nullptr);

private:
    struct VoiceState {
        std::shared_ptr<const AudioClip> clip;
        double position = 0.0;  // in the clip's frames
        VoiceParams params;
        bool paused = false;
        bool ended = false;  // a non-looping voice past its end
    };

    OfflineMix() = default;
    void mixVoice(VoiceState& v, std::vector<float>& out, int64_t count) const;
public:
    // The limiter on one summed sample (16-bit scale in, 16-bit scale out).
    static float limit(float x);
private:
    void write(const std::vector<float>& mixed, int64_t count);

    std::string name_ = "offline mix";
    void* file_ = nullptr;  // SNDFILE*, kept out of this header
    std::filesystem::path path_;
    bool toMemory_ = false;
    bool finished_ = false;
    std::string error_;
    std::map<Voice, VoiceState> voices_;  // ordered: the sum is the same every run
    Voice next_ = 0;
    double seconds_ = 0.0;
    int64_t frames_ = 0;
    std::vector<int16_t> memory_;
    std::vector<int16_t> block_;
};

}  // namespace vk
