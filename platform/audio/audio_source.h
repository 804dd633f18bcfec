// AudioSource: plays clips from its object's position. Playback is kept on
// the frame clock in the same way with or without a sound device: the
// position advances by the real frame time times the pitch (the game's time
// scale does not slow sound down), a non-looping clip stops at its end and a
// looping one wraps. The clock moves at the start of each frame, so a clip
// started during a frame begins counting in the next one.
//
// Fields are read every frame, so changing volume, pitch, loop or the 3D
// settings while a clip plays takes effect at once. Giving a playing source
// another clip stops it (play() starts the new one).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/component.h"

namespace vk {

class AudioClip;
class AudioSystem;
struct VoiceParams;

class AudioSource : public Component {
public:
    AudioSource() = default;
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;        // 0..1
    float pitch = 1.0f;         // 0..3; 0 holds the sound still
    bool loop = false;
    float spatialBlend = 0.0f;  // 0: 2D, 1: fully 3D (see audio_mix.h)
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    bool mute = false;          // keeps playing, unheard
    // Plays `clip` whenever the source becomes enabled on an active object.
    bool playOnAwake = true;

    // Starts `clip` from its beginning (or from the time set while stopped),
    // restarting it if it already plays. Nothing happens without a clip or
    // while the source is disabled; an empty clip ends at once.
    void play();
    // Stops the clip and every one-shot; the time goes back to 0.
    void stop();
    // Holds the clip and the one-shots where they are; unPause() goes on.
    void pause();
    void unPause();
    // The clip or a one-shot is sounding (false while paused).
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Seconds into the clip.
    float time() const;
    // Seeks a playing or paused clip; on a stopped source, the point the next
    // play() starts from. Clamped to the clip.
    void setTime(float seconds);
    // Plays `oneShot` over whatever this source plays, with this source's
    // settings and volume × volumeScale, without touching `clip`.
    void playOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class AudioSystem;

    struct Voice {
        std::shared_ptr<AudioClip> clip;
        double time = 0.0;
        float volumeScale = 1.0f;
        uint32_t id = 0;  // the backend's voice, 0 when it plays nothing
    };

    // One frame of `seconds` real time; false once nothing is left to play.
    bool advance(double seconds, AudioSystem& system);
    void sync(AudioSystem& system);
    VoiceParams paramsFor(const Voice& v, const AudioSystem& system) const;
    void startVoice(Voice& v, AudioSystem& system, double offset);
    void stopVoice(Voice& v);
    void stopMain();
    float clampedPitch() const;

    Voice main_;
    bool playing_ = false;  // main_ holds a clip in play (possibly paused)
    bool paused_ = false;
    double startAt_ = 0.0;  // where the next play() starts
    bool tracked_ = false;  // in the system's list of sources in play
    std::vector<Voice> shots_;
};

}  // namespace vk
