/*
 * Runs playback on the source's own clocks and mirrors it to the audio backend. play() and
 * playOneShot() start voices and hand the source to AudioSystem::track(); advance() moves the
 * clocks, drops what has ended and sends fresh parameters to the voices that remain. A voice id of
 * 0 means the backend gave none, yet its clock still runs, so a sound ends on time without a
 * device. The main voice and the one-shots share pitch and pause state.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_system.h"
#include "platform/core/gameobject.h"
#include "platform/log.h"

namespace vk {

namespace {

// Positions are sums of float frame times; this absorbs their rounding so a
// clip due to end by exact arithmetic does not run a frame long.
constexpr double kEndSlack = 1e-6;
// The cap reaches clock and voice alike, as both take their pitch from clampedPitch().
constexpr float kMaxPitch = 3.0f;

}  // namespace

// After stop() the ids are 0 and shots_ is empty, so nothing here touches the game object or the
// system.
AudioSource::~AudioSource() {
    stopVoice(main_);
    for (Voice& v : shots_) stopVoice(v);
}

float AudioSource::clampedPitch() const { return std::isfinite(pitch) ? std::clamp(pitch, 0.0f, kMaxPitch) : 1.0f; }

// Restarts the main voice and leaves one-shots running, though a paused source is resumed as a
// whole. A start time stored by setTime() is used once and then cleared, even if the clip turns
// out to be empty.
void AudioSource::play() {
    if (!isActiveAndEnabled()) {
        log::debug("AudioSource: '{}' is disabled and cannot play", gameObject().name);
        return;
    }
    stopMain();
    const double start = startAt_;
    startAt_ = 0.0;
    if (paused_) unPause();
    // A missing or empty clip is silence that is over at once.
    if (!clip || clip->isEmpty()) return;
    main_.clip = clip;
    main_.time = std::clamp(start, 0.0, clip->lengthSeconds());
    main_.volumeScale = 1.0f;
    playing_ = true;
    AudioSystem& system = AudioSystem::of(gameObject().scene());
    startVoice(main_, system, main_.time);
    system.track(*this);
}

void AudioSource::stop() {
    stopMain();
    for (Voice& v : shots_) stopVoice(v);
    shots_.clear();
    paused_ = false;
    startAt_ = 0.0;
}

void AudioSource::pause() {
    if (!isPlaying()) return;
    paused_ = true;
    if (AudioSystem* s = AudioSystem::find(gameObject().scene())) {
        if (main_.id) s->backend().setPaused(main_.id, true);
        for (const Voice& v : shots_)
            if (v.id) s->backend().setPaused(v.id, true);
    }
}

void AudioSource::unPause() {
    if (!paused_) return;
    paused_ = false;
    if (AudioSystem* s = AudioSystem::find(gameObject().scene())) {
        if (main_.id) s->backend().setPaused(main_.id, false);
        for (const Voice& v : shots_)
            if (v.id) s->backend().setPaused(v.id, false);
    }
}

bool AudioSource::isPlaying() const { return !paused_ && (playing_ || !shots_.empty()); }

// While nothing plays, this returns the start time that the next play() will use.
float AudioSource::time() const { return static_cast<float>(playing_ ? main_.time : startAt_); }

void AudioSource::setTime(float seconds) {
    // A playing source is measured by the clip it started with, because the public clip may have
    // been swapped since.
    const AudioClip* c = playing_ ? main_.clip.get() : clip.get();
    const double length = c ? c->lengthSeconds() : 0.0;
    const double t = std::isfinite(seconds) ? std::clamp(static_cast<double>(seconds), 0.0, length) : 0.0;
    if (!playing_) {
        startAt_ = t;
        return;
    }
    main_.time = t;
    if (AudioSystem* s = AudioSystem::find(gameObject().scene()); s && main_.id) s->backend().seek(main_.id, t);
}

void AudioSource::playOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!isActiveAndEnabled() || !oneShot || oneShot->isEmpty()) return;
    Voice v;
    v.clip = std::move(oneShot);
    // No upper bound: a scale above 1 makes the shot louder than the source's own volume.
    v.volumeScale = std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 1.0f;
    AudioSystem& system = AudioSystem::of(gameObject().scene());
    startVoice(v, system, 0.0);
    // A shot fired on a paused source waits with the others; its clock stands still too until
    // unPause().
    if (paused_ && v.id) system.backend().setPaused(v.id, true);
    shots_.push_back(std::move(v));
    system.track(*this);
}

void AudioSource::onEnable() {
    if (playOnAwake && clip) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::onDestroy() { stop(); }

// Returns true while anything is left to play, and a paused source counts.
bool AudioSource::advance(double seconds, AudioSystem& system) {
    // A new clip put on a playing source stops it, as if play() were due.
    if (playing_ && clip != main_.clip) stopMain();
    if (!paused_) {
        const double step = std::max(0.0, seconds) * clampedPitch();
        if (playing_) {
            const double length = main_.clip->lengthSeconds();
            main_.time += step;
            if (main_.time + kEndSlack >= length) {
                if (loop) {
                    // The length is above 0 because play() refuses empty clips. A 2 s loop at 2.01
                    // s goes on at 0.01 s.
                    main_.time = std::fmod(main_.time, length);
                    // A time just short of the end got here through the slack and fmod leaves it
                    // as it is, so it is set to the start by hand.
                    if (length - main_.time <= kEndSlack) main_.time = 0.0;
                } else {
                    stopMain();
                }
            }
        }
        for (Voice& v : shots_) {
            v.time += step;
            if (v.time + kEndSlack < v.clip->lengthSeconds()) continue;
            stopVoice(v);
            // The empty clip pointer marks the shot for the erase below, which keeps the vector
            // unchanged during the loop.
            v.clip.reset();
        }
        std::erase_if(shots_, [](const Voice& v) { return !v.clip; });
    }
    // Runs while paused as well, so changes in volume or position still reach held voices.
    sync(system);
    return playing_ || !shots_.empty();
}

void AudioSource::sync(AudioSystem& system) {
    if (main_.id) system.backend().update(main_.id, paramsFor(main_, system));
    for (const Voice& v : shots_)
        if (v.id) system.backend().update(v.id, paramsFor(v, system));
}

VoiceParams AudioSource::paramsFor(const Voice& v, const AudioSystem& system) const {
    const audio::Mix m = system.mixFor(*this);
    VoiceParams p;
    p.gain = m.gain * v.volumeScale;
    p.pitch = clampedPitch();
    // The address tells the main voice from one-shots, which do not loop; passing a copy of main_
    // would lose its looping.
    p.loop = &v == &main_ && loop;
    p.direction = m.direction;
    p.spatial = spatialBlend > 0.0f;
    return p;
}

void AudioSource::startVoice(Voice& v, AudioSystem& system, double offset) {
    v.id = system.backend().start(v.clip, offset, paramsFor(v, system));
}

void AudioSource::stopVoice(Voice& v) {
    if (!v.id) return;
    if (AudioSystem* s = AudioSystem::find(gameObject().scene())) s->backend().stop(v.id);
    v.id = 0;
}

// Leaves startAt_, paused_ and the one-shots alone; stop() resets those as well.
void AudioSource::stopMain() {
    stopVoice(main_);
    main_.clip.reset();
    main_.time = 0.0;
    playing_ = false;
}

}  // namespace vk
