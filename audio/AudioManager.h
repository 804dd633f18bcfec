// Music and interface sounds. This header holds the enumerations; the manager
// itself is a component that survives scene changes.
#pragma once

class AudioManager {
public:
    enum class MusicTracks { MUTED = 0, MENU = 1, STEALTH = 2, STEALTH_2 = 3, TRACK1 = 4, ARCADE_1 = 5, ARCADE_2 = 6, ARCADE_3 = 7 };
    enum class SoundFiles {
        FINISHED = 0, TAP = 1, COIN = 2, AWARD = 3, ENTER_VEHICLE = 4, DEFEAT = 5, VICTORY = 6,
        ALARM = 7, ALERT = 8, ALERT2 = 9, TUTORIAL_COMPLETED = 10, SPAWN_COMPLETED = 11,
        FIRE_NUKE = 12, VISION_START = 13, VISION_END = 14, ABILITY1_READY = 15, ABILITY2_READY = 16
    };
};
