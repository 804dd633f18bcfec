/*
 * Plays the game's music and sounds through one manager that is kept across scene loads. awake
 * loads the clips and makes one looping source for music and a ring of sources for sounds.
 * playTrack, fadeIn and fadeTo work on the music source, while playSound and playPowerSound take
 * turns on the ring. pendingFadeIn_ and fade_ hold the music change under way, so that a newer one
 * can cancel it. Leaving the game can also schedule a reminder notification, which coming back
 * cancels.
 */
#include "audio/AudioManager.h"

#include <algorithm>

#include "game/GameManager.h"
#include "game/LevelData.h"
#include "game/PlayerData.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/calendar.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/log.h"
#include "platform/services/notifications.h"

namespace {

// With no player record loaded yet, music counts as not muted.
bool musicMuted() {
    return GameManager::playerData && GameManager::playerData->settingsData.musicMuted;
}

vk::AudioSource* makeSource(vk::Scene& scene, vk::Transform& parent, std::string name, bool loop) {
    auto* s = scene.createObject(std::move(name), &parent).addComponent<vk::AudioSource>();
    s->playOnAwake = false;
    s->loop = loop;
    s->spatialBlend = 0.0f;
    return s;
}

}  // namespace

void AudioManager::awake() {
    // The check comes before any loading, so a second manager leaves instance and the running
    // music alone.
    if (instance.get() && instance.get() != this) {
        // One manager per run: a second one (from a later scene) steps aside.
        vk::destroy(gameObject());
        return;
    }
    instance = vk::Ref<AudioManager>(this);
    vk::dontDestroyOnLoad(gameObject());

    track1 = vk::AudioClip::load(trackClip(MusicTracks::TRACK1));
    track2 = vk::AudioClip::load(trackClip(MusicTracks::STEALTH));
    track3 = vk::AudioClip::load(trackClip(MusicTracks::STEALTH_2));
    trackMenu = vk::AudioClip::load(trackClip(MusicTracks::MENU));
    trackArcade1 = vk::AudioClip::load(trackClip(MusicTracks::ARCADE_1));
    trackArcade2 = vk::AudioClip::load(trackClip(MusicTracks::ARCADE_2));
    trackArcade3 = vk::AudioClip::load(trackClip(MusicTracks::ARCADE_3));
    // A sound with no clip name leaves its slot empty, and playSound tests for that.
    for (int i = 0; i < kNumSoundFiles; ++i)
        if (const char* clip = soundEntry(static_cast<SoundFiles>(i)).clip)
            soundClips[static_cast<size_t>(i)] = vk::AudioClip::load(clip);
    // The loop goes by number up to and including COOLDOWNS, so a power numbered above it would
    // get no clip.
    for (int i = 0; i <= static_cast<int>(ItemEnums::ArcadePowerType::COOLDOWNS); ++i) {
        auto power = static_cast<ItemEnums::ArcadePowerType>(i);
        if (const char* clip = powerClip(power)) powerClips.emplace_back(power, vk::AudioClip::load(clip));
    }

    vk::Scene& scene = gameObject().scene();
    musicSource = makeSource(scene, transform(), "Music", true);
    for (int i = 0; i < kNumSoundSources; ++i)
        soundSources.emplace_back(makeSource(scene, transform(), "soundSource" + std::to_string(i + 1), false));
    // Both are set before the playTrack calls below: MUTED keeps the first track from looking like
    // a repeat, and firstTrack makes it fade in at once.
    currentTrackID = MusicTracks::MUTED;
    firstTrack = true;

    if (!GameManager::inited) return;
    // A level's own music goes before the track chosen by game state.
    if (const LevelData* level = GameManager::currentLevelData.get()) {
        playTrack(level->musicID);
        return;
    }
    using G = GameManager::GameStates;
    switch (GameManager::GAME_STATE) {
        case G::ARCADE_TANK: playTrack(MusicTracks::ARCADE_1); break;
        case G::ARCADE_SNIPER: playTrack(MusicTracks::ARCADE_2); break;
        case G::ARCADE_RIFLE: playTrack(MusicTracks::ARCADE_3); break;
        default: playTrack(MusicTracks::MENU); break;
    }
}

void AudioManager::onDestroy() {
    // A second manager that stepped aside is destroyed too and must not clear the reference to the
    // live one.
    if (instance.get() == this) instance = {};
}

void AudioManager::update() {
    if (!alertCD) return;
    alertTimer += vk::Time::deltaTime();
    if (alertTimer >= kAlertCooldown) {
        alertCD = false;
        alertTimer = 0.0f;
    }
}

// A track with no case of its own, MUTED included, gives track1.
std::shared_ptr<vk::AudioClip> AudioManager::clipOfTrack(MusicTracks track) const {
    switch (track) {
        case MusicTracks::MENU: return trackMenu;
        case MusicTracks::STEALTH: return track2;
        case MusicTracks::STEALTH_2: return track3;
        case MusicTracks::ARCADE_1: return trackArcade1;
        case MusicTracks::ARCADE_2: return trackArcade2;
        case MusicTracks::ARCADE_3: return trackArcade3;
        default: return track1;
    }
}

void AudioManager::playTrack(MusicTracks musicTrack) {
    // Asking for the current track again lets it play on instead of starting it over.
    if (musicTrack == currentTrackID) return;
    currentTrackID = musicTrack;
    currentTrack = clipOfTrack(musicTrack);
    if (musicMuted()) return;

    // Only the latest change counts: a fade-in still waiting from an earlier
    // change would otherwise restart the music on top of this one.
    pendingFadeIn_.cancel();
    // Nothing is playing yet, so there is no fade-out to wait for.
    if (firstTrack) {
        firstTrack = false;
        fadeIn();
        return;
    }
    // The old track fades out for kFadeSeconds, and the callback, due after the same time, swaps
    // the clip and fades in. It holds a Ref rather than a bare this, because the manager may be
    // gone by then.
    fadeTo(0.0f, kFadeSeconds);
    pendingFadeIn_ = vk::after(*this, kFadeSeconds, [self = vk::Ref<AudioManager>(this)] {
        if (AudioManager* m = self.get()) m->fadeIn();
    }, true);
}

// Resetting the track and firstTrack lets a later playTrack start even the same track again, with
// a plain fade-in.
void AudioManager::stopMusic() {
    currentTrackID = MusicTracks::MUTED;
    firstTrack = true;
    // A track change under way must not bring the music back after the stop.
    pendingFadeIn_.cancel();
    fade_.cancel();
    if (vk::AudioSource* s = musicSource.get()) s->stop();
}

void AudioManager::fadeIn() {
    vk::AudioSource* s = musicSource.get();
    if (!s) return;
    s->clip = currentTrack;
    s->play();
    fadeTo(1.0f, kFadeSeconds);
}

// Music fades on real time, so a track change stays a cross-fade while the
// game is paused (time scale 0) instead of leaving the music silent.
void AudioManager::fadeTo(float targetVolume, float duration) {
    vk::AudioSource* s = musicSource.get();
    if (!s) return;
    // Two fades running together would both write the volume of the one music source.
    fade_.cancel();
    // A fade starts from the opposite end and not from the present volume: target 1 starts at 0,
    // any other target at 1.
    s->volume = targetVolume == 1.0f ? 0.0f : 1.0f;
    const float from = s->volume;
    // The elapsed time is shared through a pointer because the routine adds to it from one call to
    // the next.
    auto t = std::make_shared<float>(0.0f);
    fade_ = vk::startRoutine(*this, [src = vk::Ref<vk::AudioSource>(s), from, targetVolume, duration, t] {
        vk::AudioSource* a = src.get();
        if (!a) return true;
        *t += vk::Time::unscaledDeltaTime();
        // With a duration of 2 s, 0.5 s into a fade from 0 to 1 gives u = 0.25 and volume 0.25.
        // The cap stops a long last frame from overshooting the target, and a zero duration jumps
        // to it without dividing by zero.
        float u = duration > 0.0f ? std::min(*t / duration, 1.0f) : 1.0f;
        a->volume = from + (targetVolume - from) * u;
        return *t > duration;
    });
}

// Hands out the sources in a circle, with three of them 0, 1, 2, 0, so a new sound takes the one
// handed out longest ago. The result can be null, which the callers check.
vk::AudioSource* AudioManager::nextSource() {
    if (soundSources.empty()) return nullptr;
    vk::AudioSource* s = soundSources[static_cast<size_t>(soundSourceID)].get();
    soundSourceID = (soundSourceID + 1) % static_cast<int>(soundSources.size());
    return s;
}

void AudioManager::playSound(SoundFiles id, float pitchValue, int /*comboValue*/) {
    vk::log::debug("AudioManager: playSound {} at pitch {}", static_cast<int>(id), pitchValue);
    if (GameManager::soundMuted()) return;
    float volume = 1.0f;
    int index = static_cast<int>(id);
    if (index >= 0 && index < kNumSoundFiles && soundClips[static_cast<size_t>(index)]) {
        currentSound = soundClips[static_cast<size_t>(index)];
        volume = soundEntry(id).volume;
    }
    // Both alerts share one cooldown: an ALERT2 soon after an ALERT is dropped before it takes a
    // source from the ring. update ends the cooldown after kAlertCooldown.
    if (id == SoundFiles::ALERT || id == SoundFiles::ALERT2) {
        if (alertCD) return;
        alertCD = true;
        alertTimer = 0.0f;
    }
    // A tap has a fixed pitch, whatever the caller passed.
    if (id == SoundFiles::TAP) pitchValue = kTapPitch;
    vk::AudioSource* s = nextSource();
    if (!s) return;
    // The source may still be playing an older sound, which is cut off here before its settings
    // change.
    s->stop();
    s->pitch = pitchValue;
    s->volume = volume;
    s->clip = currentSound;
    s->play();
}

// Power sounds share the ring and the mute setting with playSound, but play at full volume and
// ignore the alert cooldown.
void AudioManager::playPowerSound(ItemEnums::ArcadePowerType id) {
    if (GameManager::soundMuted()) return;
    for (const auto& [power, clip] : powerClips)
        if (power == id) currentSound = clip;
    vk::AudioSource* s = nextSource();
    if (!s) return;
    s->stop();
    s->volume = 1.0f;
    s->clip = currentSound;
    s->play();
}

void AudioManager::onApplicationFocus(bool focused) {
    if (!focused) {
        scheduleReminder();
        return;
    }
    vk::notifications().cancelAll();
}

void AudioManager::onApplicationQuit() { scheduleReminder(); }

void AudioManager::scheduleReminder() {
    const PlayerData* record = GameManager::playerData.get();
    if (!record || !record->settingsData.showNotifications || record->notificationShowed ||
        vk::calendar::dayOfYear() != record->startDay)
        return;
    vk::NotificationsService& r = vk::notifications();
    std::time_t now = vk::calendar::now();
    std::tm local{};
    localtime_r(&now, &local);
    // The delay depends on the local hour of leaving and is turned into seconds: 20 hours would
    // add 72000.
    std::time_t due = now + static_cast<std::time_t>(reminderDelayHours(local.tm_hour)) * 3600;
    // Losing the focus and then quitting both lead here, so the earlier reminder is removed first
    // and just one stays scheduled.
    r.cancelAll();
    r.schedule(kReminderTitle, kReminderText, due);
}
