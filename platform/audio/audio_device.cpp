// The device backend on OpenAL. Every voice is a listener-relative source:
// loudness and direction come in ready-made from audio_mix (so OpenAL's own
// distance model is off), which keeps the device and the silent backend in
// step. Buffers are made per clip on first use (a mono fold of a stereo clip
// for positioned voices) and let go once no voice and no one else holds the clip.
//
// It does NOT stream (clips are decoded whole), apply Doppler shift, reverb or
// other effects, follow devices plugged in later, or reopen a lost device.
#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"
#include "platform/log.h"

namespace vk {

namespace {

// OpenAL refuses a pitch of 0; a held voice is paused instead.
constexpr float kMinPitch = 0.01f;

class OpenAlBackend final : public AudioBackend {
public:
    OpenAlBackend(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
        const ALCchar* deviceName = alcGetString(device_, ALC_DEVICE_SPECIFIER);
        name_ = std::string("OpenAL (") + (deviceName ? deviceName : "default device") + ")";
    }

    ~OpenAlBackend() override {
        makeCurrent();
        for (auto& [id, v] : voices_) {
            alSourceStop(v.source);
            alDeleteSources(1, &v.source);
        }
        voices_.clear();
        for (auto& [key, b] : buffers_) alDeleteBuffers(1, &b.id);
        buffers_.clear();
        if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    std::string_view name() const override { return name_; }
    bool hasDevice() const override { return true; }

    Voice start(const std::shared_ptr<const AudioClip>& clip, double offset, const VoiceParams& params) override {
        if (!clip || clip->isEmpty()) return 0;
        makeCurrent();
        const bool mono = params.spatial && clip->channels() == 2;
        Buffer* buffer = bufferFor(clip, mono);
        if (!buffer) return 0;
        alGetError();
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) {
            if (!warnedFull_) log::warn("Audio: the device has no free voices; further sounds play as silence");
            warnedFull_ = true;
            return 0;
        }
        ++buffer->users;
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer->id));
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
        Voice id = ++next_;
        VoiceState& v = voices_[id];
        v.source = source;
        v.buffer = {clip.get(), mono};
        configure(v, params);
        if (offset > 0.0) alSourcef(source, AL_SEC_OFFSET, static_cast<float>(offset));
        refreshRunning(v);
        return id;
    }

    void update(Voice voice, const VoiceParams& params) override {
        VoiceState* v = find(voice);
        if (!v) return;
        makeCurrent();
        configure(*v, params);
        refreshRunning(*v);
    }

    void setPaused(Voice voice, bool paused) override {
        VoiceState* v = find(voice);
        if (!v) return;
        makeCurrent();
        v->userPaused = paused;
        refreshRunning(*v);
    }

    void seek(Voice voice, double offset) override {
        VoiceState* v = find(voice);
        if (!v) return;
        makeCurrent();
        alSourcef(v->source, AL_SEC_OFFSET, static_cast<float>(offset));
        // A voice the device already ran to its end starts again from there.
        if (v->running && state(*v) == AL_STOPPED) alSourcePlay(v->source);
    }

    void stop(Voice voice) override {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return;
        makeCurrent();
        alSourceStop(it->second.source);
        alDeleteSources(1, &it->second.source);
        auto key = it->second.buffer;
        voices_.erase(it);
        releaseBuffer(key);
    }

    size_t voiceCount() const override { return voices_.size(); }

private:
    using BufferKey = std::pair<const AudioClip*, bool>;

    struct Buffer {
        std::shared_ptr<const AudioClip> clip;
        ALuint id = 0;
        int users = 0;
    };

    struct VoiceState {
        ALuint source = 0;
        BufferKey buffer{nullptr, false};
        bool userPaused = false;
        bool held = false;     // pitch 0
        bool running = false;  // told to play (the device may have reached the end since)
    };

    void makeCurrent() {
        if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
    }

    VoiceState* find(Voice voice) {
        auto it = voices_.find(voice);
        return it == voices_.end() ? nullptr : &it->second;
    }

    ALint state(const VoiceState& v) const {
        ALint s = AL_INITIAL;
        alGetSourcei(v.source, AL_SOURCE_STATE, &s);
        return s;
    }

    void configure(VoiceState& v, const VoiceParams& p) {
        alSourcef(v.source, AL_GAIN, p.gain);
        v.held = !(p.pitch > 0.0f);
        alSourcef(v.source, AL_PITCH, v.held ? 1.0f : std::max(p.pitch, kMinPitch));
        alSourcei(v.source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
        // Our frame has +Z ahead; OpenAL's has -Z ahead.
        alSource3f(v.source, AL_POSITION, p.direction.x, p.direction.y, -p.direction.z);
    }

    void refreshRunning(VoiceState& v) {
        const bool want = !v.userPaused && !v.held;
        if (want == v.running) return;
        v.running = want;
        if (!want) {
            alSourcePause(v.source);
            return;
        }
        // Resuming must not restart a voice the device has played to its end.
        ALint s = state(v);
        if (s == AL_INITIAL || s == AL_PAUSED) alSourcePlay(v.source);
    }

    Buffer* bufferFor(const std::shared_ptr<const AudioClip>& clip, bool mono) {
        BufferKey key{clip.get(), mono};
        if (auto it = buffers_.find(key); it != buffers_.end()) return &it->second;
        std::vector<int16_t> folded;
        const std::vector<int16_t>* data = &clip->data();
        if (mono) {
            folded.resize(clip->data().size() / 2);
            for (size_t i = 0; i < folded.size(); ++i)
                folded[i] = static_cast<int16_t>((clip->data()[2 * i] + clip->data()[2 * i + 1]) / 2);
            data = &folded;
        }
        const ALenum format = mono || clip->channels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
        alGetError();
        ALuint id = 0;
        alGenBuffers(1, &id);
        alBufferData(id, format, data->data(), static_cast<ALsizei>(data->size() * sizeof(int16_t)),
                     clip->frequency());
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &id);
            log::warn("Audio: the device refused the sound '{}'; it plays as silence", clip->name());
            return nullptr;
        }
        Buffer& b = buffers_[key];
        b.clip = clip;
        b.id = id;
        return &b;
    }

    // A buffer goes once no voice plays it and nobody but us holds its clip
    // (a clip still held elsewhere is likely to be played again).
    void releaseBuffer(const BufferKey& key) {
        auto it = buffers_.find(key);
        if (it == buffers_.end()) return;
        if (--it->second.users > 0 || it->second.clip.use_count() > 1) return;
        alDeleteBuffers(1, &it->second.id);
        buffers_.erase(it);
    }

    ALCdevice* device_;
    ALCcontext* context_;
    std::string name_;
    std::map<BufferKey, Buffer> buffers_;
    std::unordered_map<Voice, VoiceState> voices_;
    Voice next_ = 0;
    bool warnedFull_ = false;
};

}  // namespace

std::unique_ptr<AudioBackend> openAudioDevice(std::string& whyNot) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        whyNot = "no audio device could be opened";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        whyNot = "the audio device refused a context";
        return nullptr;
    }
    alDistanceModel(AL_NONE);
    return std::make_unique<OpenAlBackend>(device, context);
}

}  // namespace vk
