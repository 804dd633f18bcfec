// The output side of audio. Playback state (playing, paused, position, clip
// ends) is kept by AudioSource on the frame clock whatever the backend, so a
// backend only has to make sound: it gets told when a voice starts, how loud
// and where it is each frame, and when it pauses, seeks or stops.
//
// Three backends exist. The silent one makes no sound and opens nothing; it is
// what headless runs use, and what a windowed run falls back to when no
// device opens. The device one plays through OpenAL (audio_device.cpp). The
// offline mix (audio_offline.h) plays like the silent one and writes what
// would have sounded into a file, for headless runs given --audio-out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/math.h"

namespace vk {

class AudioClip;

struct VoiceParams {
    float gain = 1.0f;
    float pitch = 1.0f;  // 0 holds the voice still
    bool loop = false;
    // Where the sound comes from, in the listener's frame (+Z ahead); see audio_mix.h.
    Vec3 direction{0.0f, 0.0f, 1.0f};
    // Positioned at all (spatial blend above 0): stereo clips are folded to
    // mono for such voices, since a device cannot place a stereo sound.
    bool spatial = false;
};

class AudioBackend {
public:
    using Voice = uint32_t;  // 0: none

    virtual ~AudioBackend() = default;
    virtual std::string_view name() const = 0;
    virtual bool hasDevice() const = 0;

    // Starts `clip` `offset` seconds in; 0 when nothing will sound (the
    // silent backend, or the device is out of voices). Calls with voice 0
    // are ignored.
    virtual Voice start(const std::shared_ptr<const AudioClip>& clip, double offset, const VoiceParams& params) = 0;
    virtual void update(Voice voice, const VoiceParams& params) = 0;
    virtual void setPaused(Voice voice, bool paused) = 0;
    virtual void seek(Voice voice, double offset) = 0;
    virtual void stop(Voice voice) = 0;
    // Voices started and not yet stopped.
    virtual size_t voiceCount() const = 0;
    // `seconds` of real time have passed with the voices as last set; the
    // audio system calls it once a frame before the sources move on. A
    // device keeps its own time, so only the offline mix uses it.
    virtual void advance(double seconds) { (void)seconds; }
};

std::unique_ptr<AudioBackend> makeSilentAudioBackend();
// The OpenAL device backend, or null with `whyNot` filled in when no device opens.
std::unique_ptr<AudioBackend> openAudioDevice(std::string& whyNot);

}  // namespace vk
