// Music and interface sounds. One manager lives for the whole run: it is
// created by the first scene and survives every scene change. It loads every
// track and interface sound when it is made, cross-fades between tracks,
// plays interface sounds through a ring of ten sources so overlapping sounds
// do not cut each other off, and schedules the daily reminder when the game
// loses focus or quits.
#pragma once

#include <array>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "combat/ItemEnums.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scheduler.h"

namespace vk {
class AudioClip;
class AudioSource;
}  // namespace vk

class AudioManager : public vk::Component {
public:
    enum class MusicTracks { MUTED = 0, MENU = 1, STEALTH = 2, STEALTH_2 = 3, TRACK1 = 4, ARCADE_1 = 5, ARCADE_2 = 6, ARCADE_3 = 7 };
    enum class SoundFiles {
        FINISHED = 0, TAP = 1, COIN = 2, AWARD = 3, ENTER_VEHICLE = 4, DEFEAT = 5, VICTORY = 6,
        ALARM = 7, ALERT = 8, ALERT2 = 9, TUTORIAL_COMPLETED = 10, SPAWN_COMPLETED = 11,
        FIRE_NUKE = 12, VISION_START = 13, VISION_END = 14, ABILITY1_READY = 15, ABILITY2_READY = 16
    };
    static constexpr int kNumSoundFiles = 17;
    static constexpr int kNumSoundSources = 10;
    // Seconds of the fade out and of the fade in of a track change.
    static constexpr float kFadeSeconds = 1.0f;
    static constexpr float kAlertCooldown = 0.3f;
    static constexpr float kTapPitch = 0.4f;
    static constexpr const char* kReminderTitle = "Vantorak";
    static constexpr const char* kReminderText = "Beat your highscore today?";

    static inline vk::Ref<AudioManager> instance;

    // The clip tables (AudioManagerTables.cpp): resource path and volume of
    // each interface sound, the clip of each track and of each power.
    struct SoundEntry {
        const char* clip;
        float volume;
    };
    static SoundEntry soundEntry(SoundFiles id);
    static const char* trackClip(MusicTracks track);
    // Null for a power without a voice line.
    static const char* powerClip(ItemEnums::ArcadePowerType power);
    // Every path the manager loads, once each.
    static std::vector<std::string> allClipPaths();
    // Hours from a local hour of the day to the reminder.
    static int reminderDelayHours(int localHour);

    std::shared_ptr<vk::AudioClip> track1, track2, track3, trackMenu, trackArcade1, trackArcade2, trackArcade3;
    MusicTracks currentTrackID = MusicTracks::MUTED;
    std::shared_ptr<vk::AudioClip> currentTrack;
    vk::Ref<vk::AudioSource> musicSource;
    bool firstTrack = true;

    std::array<std::shared_ptr<vk::AudioClip>, kNumSoundFiles> soundClips;
    std::vector<std::pair<ItemEnums::ArcadePowerType, std::shared_ptr<vk::AudioClip>>> powerClips;
    std::shared_ptr<vk::AudioClip> currentSound;
    std::vector<vk::Ref<vk::AudioSource>> soundSources;
    int soundSourceID = 0;

    bool alertCD = false;
    float alertTimer = 0.0f;

    void awake() override;
    void update() override;
    void onDestroy() override;
    void onApplicationFocus(bool focused) override;
    void onApplicationQuit() override;

    void playTrack(MusicTracks musicTrack);
    void stopMusic();
    // An interface sound; comboValue has no effect (callers pass -1).
    void playSound(SoundFiles id, float pitchValue = 1.0f, int comboValue = -1);
    // The voice line of an arcade power that was just picked up.
    void playPowerSound(ItemEnums::ArcadePowerType id);

    // The daily reminder, when the record allows one today (focus lost, quit).
    void scheduleReminder();

private:
    std::shared_ptr<vk::AudioClip> clipOfTrack(MusicTracks track) const;
    void fadeIn();
    void fadeTo(float targetVolume, float duration);
    vk::AudioSource* nextSource();

    vk::Routine fade_;
    vk::DelayedCall pendingFadeIn_;
};
