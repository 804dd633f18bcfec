#include "platform/audio/audio_backend.h"

namespace vk {

namespace {

// Makes no sound and opens nothing. It hands out no voices, so every call
// after start() is ignored; the sources' own clocks carry playback.
class SilentAudioBackend final : public AudioBackend {
public:
    std::string_view name() const override { return "silent"; }
    bool hasDevice() const override { return false; }
    Voice start(const std::shared_ptr<const AudioClip>&, double, const VoiceParams&) override { return 0; }
    void update(Voice, const VoiceParams&) override {}
    void setPaused(Voice, bool) override {}
    void seek(Voice, double) override {}
    void stop(Voice) override {}
    size_t voiceCount() const override { return 0; }
};

}  // namespace

std::unique_ptr<AudioBackend> makeSilentAudioBackend() { return std::make_unique<SilentAudioBackend>(); }

}  // namespace vk
