/*
 * Keeps a set of voices and, on each advance(), adds them into a float block, limits the sums and
 * appends them as 16-bit samples to a WAV file or to memory. The calls that start, change or stop
 * a voice only edit its state, so they are heard from the next advance() on. finish() ends the run
 * for good. The first error is kept in error_ and decides what finish() returns.
 */
#include "platform/audio/audio_offline.h"

#include <algorithm>
#include <cmath>

#include <sndfile.h>

#include "platform/audio/audio_clip.h"
#include "platform/log.h"

namespace vk {

namespace {

// A WAV file counts its bytes in 32 bits: past this many frames (about six
// hours) its header would lie, so the mix stops there and says so.
constexpr int64_t kMaxWavFrames = (int64_t{0xFFFFFFFF} - 4096) / (OfflineMix::kChannels * 2);

SNDFILE* asFile(void* p) { return static_cast<SNDFILE*>(p); }

}  // namespace

std::unique_ptr<OfflineMix> OfflineMix::toFile(const std::filesystem::path& file, std::string& whyNot) {
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = kChannels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(file.c_str(), SFM_WRITE, &info);
    if (!f) {
        whyNot = std::string("cannot write the sound file: ") + sf_strerror(nullptr);
        return nullptr;
    }
    // The header follows every write, so a run that is killed still leaves
    // a file that plays up to where it stopped.
    sf_command(f, SFC_SET_UPDATE_HEADER_AUTO, nullptr, SF_TRUE);
    std::unique_ptr<OfflineMix> mix(new OfflineMix());
    mix->file_ = f;
    mix->path_ = file;
    mix->name_ = "offline mix (" + file.string() + ")";
    return mix;
}

std::unique_ptr<OfflineMix> OfflineMix::inMemory() {
    std::unique_ptr<OfflineMix> mix(new OfflineMix());
    mix->toMemory_ = true;
    mix->name_ = "offline mix (memory)";
    return mix;
}

OfflineMix::~OfflineMix() { finish(); }

// Ids count up from 1, since 0 tells the caller that no voice was made. The offset in seconds
// becomes a position in the clip's own frames: 0.5 s into a 44100 Hz clip is frame 22050.
AudioBackend::Voice OfflineMix::start(const std::shared_ptr<const AudioClip>& clip, double offset,
                                      const VoiceParams& params) {
    if (!clip || clip->isEmpty()) return 0;
    Voice id = ++next_;
    VoiceState& v = voices_[id];
    v.clip = clip;
    v.params = params;
    v.position = std::max(0.0, offset) * clip->frequency();
    return id;
}

void OfflineMix::update(Voice voice, const VoiceParams& params) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.params = params;
}

void OfflineMix::setPaused(Voice voice, bool paused) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = paused;
}

// Clearing ended lets a voice that ran out sound again; such a voice stays in voices_ until stop()
// removes it.
void OfflineMix::seek(Voice voice, double offset) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.position = std::max(0.0, offset) * it->second.clip->frequency();
    it->second.ended = false;
}

void OfflineMix::stop(Voice voice) { voices_.erase(voice); }

void OfflineMix::advance(double seconds) {
    // Written as !(seconds > 0.0) so that NaN is turned away along with zero and negative times.
    if (finished_ || !(seconds > 0.0) || !std::isfinite(seconds)) return;
    seconds_ += seconds;
    // Rounds the running total, not each step. At 1/144 s a step is 333.33 frames, and three calls
    // yield 333, 334 and 333, exactly 1000 together.
    int64_t count = std::llround(seconds_ * kRate) - frames_;
    if (count <= 0) return;
    if (!toMemory_ && frames_ + count > kMaxWavFrames) {
        // Mixes just what still fits. Once frames_ sits at the limit, count comes out as 0 and
        // later calls leave below.
        count = kMaxWavFrames - frames_;
        if (error_.empty()) {
            error_ = "a WAV file holds at most " + std::to_string(kMaxWavFrames / kRate / 60) +
                     " minutes; the rest of the run is not in it";
            log::error("Audio: {}: {}", path_.string(), error_);
        }
        if (count <= 0) return;
    }
    std::vector<float> mixed(static_cast<size_t>(count) * kChannels, 0.0f);
    for (auto& [id, v] : voices_) mixVoice(v, mixed, count);
    write(mixed, count);
    frames_ += count;
}

// Adds count frames of one voice to out and moves its position along. A paused voice or one with
// pitch 0 returns early with its position kept, so it resumes where it was held.
void OfflineMix::mixVoice(VoiceState& v, std::vector<float>& out, int64_t count) const {
    const AudioClip& clip = *v.clip;
    const int64_t length = clip.sampleFrames();
    const VoiceParams& p = v.params;
    if (length == 0 || v.paused || v.ended || !(p.pitch > 0.0f)) return;
    // Clip frames read per output frame: a 24000 Hz clip at pitch 1 moves by 0.5, at pitch 2 by 1.
    const double step = static_cast<double>(p.pitch) * clip.frequency() / kRate;
    const float gain = std::isfinite(p.gain) ? std::max(0.0f, p.gain) : 0.0f;
    const float x = p.spatial && std::isfinite(p.direction.x) ? std::clamp(p.direction.x, -1.0f, 1.0f) : 0.0f;
    // x = 0.25 leaves the left channel at 0.75 * gain and the right at gain. An unpositioned voice
    // has x = 0, so both get the full gain.
    const float left = gain * (x > 0.0f ? 1.0f - x : 1.0f);
    const float right = gain * (x < 0.0f ? 1.0f + x : 1.0f);
    const int channels = clip.channels();
    const bool stereoThrough = channels == 2 && !p.spatial;
    const std::vector<int16_t>& data = clip.data();
    auto at = [&](int64_t frame, int channel) {
        return static_cast<float>(data[static_cast<size_t>(frame * channels + channel)]);
    };
    const double end = static_cast<double>(length);
    for (int64_t i = 0; i < count; ++i) {
        if (v.position >= end) {
            if (!p.loop) {
                v.ended = true;
                return;
            }
            // Keeps the overshoot, so the loop has no jump: position 100.5 in a 100-frame clip
            // goes on at 0.5. fmod also copes with a step longer than the whole clip.
            v.position = std::fmod(v.position, end);
        }
        const auto i0 = static_cast<int64_t>(v.position);
        const float frac = static_cast<float>(v.position - static_cast<double>(i0));
        // The last frame of a clip that does not loop is held, not blended with the first.
        const int64_t i1 = i0 + 1 < length ? i0 + 1 : (p.loop ? 0 : i0);
        // Position 10.25 gives three quarters of frame 10 and one quarter of frame 11.
        auto lerp = [&](int channel) { return at(i0, channel) + (at(i1, channel) - at(i0, channel)) * frac; };
        float l = 0.0f, r = 0.0f;
        if (stereoThrough) {
            l = lerp(0);
            r = lerp(1);
        } else {
            const float mono = channels == 2 ? 0.5f * (lerp(0) + lerp(1)) : lerp(0);
            l = r = mono;
        }
        out[static_cast<size_t>(2 * i)] += l * left;
        out[static_cast<size_t>(2 * i + 1)] += r * right;
        v.position += step;
    }
}

// The output limiter: linear up to the knee, then a tanh curve that
// approaches full scale without reaching it, so voices that overlap at full
// level round off (as a device's output limiter does) instead of clipping.
float OfflineMix::limit(float x) {
    constexpr float kFull = 32767.0f;
    constexpr float kKnee = 0.8f * kFull;
    const float a = std::fabs(x);
    if (a <= kKnee) return x;
    // At the knee the curve meets the straight part with the same slope, so there is no audible
    // corner. A sum of 32767 comes out near 31205.
    const float y = kKnee + (kFull - kKnee) * std::tanh((a - kKnee) / (kFull - kKnee));
    return std::copysign(std::min(y, kFull), x);
}

void OfflineMix::write(const std::vector<float>& mixed, int64_t count) {
    // block_ is a member so that its memory is reused from one call to the next.
    block_.resize(mixed.size());
    for (size_t i = 0; i < mixed.size(); ++i) block_[i] = static_cast<int16_t>(std::lrint(limit(mixed[i])));
    if (toMemory_) {
        memory_.insert(memory_.end(), block_.begin(), block_.end());
        return;
    }
    if (!file_) return;
    // sf_writef_short() counts frames, not single samples, so it takes count and not
    // block_.size().
    const sf_count_t written = sf_writef_short(asFile(file_), block_.data(), count);
    if (written != count && error_.empty()) {
        error_ = std::string("a write failed: ") + sf_strerror(asFile(file_));
        log::error("Audio: {}: {}", path_.string(), error_);
    }
}

// Can be called again: the file is closed once, and later calls only report the stored result.
// *error is left untouched when all went well.
bool OfflineMix::finish(std::string* error) {
    if (!finished_) {
        finished_ = true;
        if (file_) {
            if (sf_close(asFile(file_)) != 0 && error_.empty()) {
                error_ = "closing the file failed";
                log::error("Audio: {}: {}", path_.string(), error_);
            }
            file_ = nullptr;
            if (error_.empty())
                log::info("Audio: wrote {:.2f} s of sound to {}", static_cast<double>(frames_) / kRate,
                          path_.string());
        }
    }
    if (error && !error_.empty()) *error = error_;
    return error_.empty();
}

}  // namespace vk
