// Music and interface sounds. One manager lives for the whole run: it is
// created by the first scene and survives every scene change.
#pragma once

#include "combat/ItemEnums.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

class AudioManager : public vk::Component {
public:
    enum class MusicTracks { MUTED = 0, MENU = 1, STEALTH = 2, STEALTH_2 = 3, TRACK1 = 4, ARCADE_1 = 5, ARCADE_2 = 6, ARCADE_3 = 7 };
    enum class SoundFiles {
        FINISHED = 0, TAP = 1, COIN = 2, AWARD = 3, ENTER_VEHICLE = 4, DEFEAT = 5, VICTORY = 6,
        ALARM = 7, ALERT = 8, ALERT2 = 9, TUTORIAL_COMPLETED = 10, SPAWN_COMPLETED = 11,
        FIRE_NUKE = 12, VISION_START = 13, VISION_END = 14, ABILITY1_READY = 15, ABILITY2_READY = 16
    };

    static inline vk::Ref<AudioManager> instance;

    MusicTracks currentTrack = MusicTracks::MUTED;

    void awake() override;
    void onDestroy() override;

    void playMusic(MusicTracks track);
    // An interface sound; comboValue has no effect (callers pass -1).
    void playSound(SoundFiles id, float pitchValue, int comboValue);
    // The voice line of an arcade power that was just picked up.
    void playPowerSound(ItemEnums::ArcadePowerType id);
};
