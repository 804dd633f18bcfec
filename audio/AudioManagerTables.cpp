// The audio manager's clip tables: which file each track, interface sound
// and power line plays, and how loud.
#include <algorithm>

#include "audio/AudioManager.h"

namespace {

using S = AudioManager::SoundFiles;
using P = ItemEnums::ArcadePowerType;

struct SoundRow {
    S id;
    AudioManager::SoundEntry entry;
};

// Rows are found by their id, not by position, so their order is free. Two ids may share a clip:
// TUTORIAL_COMPLETED and SPAWN_COMPLETED both play hostage_rescued at 0.375.
constexpr SoundRow kSounds[] = {
    {S::FINISHED, {"Sound/2D/level_cleared", 0.8f}},
    {S::TAP, {"Sound/2D/tap", 0.75f}},
    {S::COIN, {"Sound/2D/coin", 0.235f}},
    {S::AWARD, {"Sound/2D/award", 0.6f}},
    {S::ENTER_VEHICLE, {"Sound/2D/enter_vehicle", 0.6f}},
    {S::DEFEAT, {"Sound/2D/defeat", 1.0f}},
    {S::VICTORY, {"Sound/2D/victory", 1.0f}},
    {S::ALARM, {"Sound/Characters/alarmBuzzer", 0.15f}},
    {S::ALERT, {"Sound/Characters/alert3", 0.33f}},
    {S::ALERT2, {"Sound/Characters/alert2", 0.5f}},
    {S::TUTORIAL_COMPLETED, {"Sound/2D/hostage_rescued", 0.375f}},
    {S::SPAWN_COMPLETED, {"Sound/2D/hostage_rescued", 0.375f}},
    {S::FIRE_NUKE, {"Sound/weapons/rpg", 0.45f}},
    {S::VISION_START, {"Sound/2D/vision_start", 0.525f}},
    {S::VISION_END, {"Sound/2D/vision_end", 0.525f}},
    {S::ABILITY1_READY, {"Sound/2D/ability1_ready", 0.6f}},
    {S::ABILITY2_READY, {"Sound/2D/ability2_ready", 0.6f}},
};

struct PowerRow {
    P power;
    const char* clip;
};

constexpr PowerRow kPowers[] = {
    {P::COMBO_SCORE_INCREASE, "Sound/powers/Bonus increased"},
    {P::COMBO_SCORE_3, "Sound/powers/Tripple bonus"},
    {P::FIRE_RATE, "Sound/powers/Attack speed"},
    {P::MOVEMENT_SPEED, "Sound/powers/Haste"},
    {P::ABILITY_DURATION, "Sound/powers/Ability power"},
    {P::INVINCIBILITY, "Sound/powers/Invincible"},
    {P::BIG_BULLETS, "Sound/powers/Rockets"},
    {P::GO_THROUGH_BULLETS, "Sound/powers/Penetrate"},
    {P::AUTO_AIM, "Sound/powers/Aim bot"},
    {P::HEALTH, "Sound/powers/Health"},
    {P::COOLDOWNS, "Sound/powers/Cooldowns reset"},
};

}  // namespace

// Scans the rows from the top and returns a copy of the first match. An id without a row gets a
// null clip at full volume, so the clip has to be tested before it is used as a path.
AudioManager::SoundEntry AudioManager::soundEntry(SoundFiles id) {
    for (const SoundRow& row : kSounds)
        if (row.id == id) return row.entry;
    return {nullptr, 1.0f};
}

// Several tracks share a file: STEALTH and ARCADE_2 both give Track2, while TRACK1, ARCADE_1 and
// ARCADE_3 fall to the default. MUTED lands there too and gets a real path, so null never signals
// silence here.
const char* AudioManager::trackClip(MusicTracks track) {
    switch (track) {
        case MusicTracks::MENU: return "Music/TrackMenu";
        case MusicTracks::STEALTH: return "Music/Track2";
        case MusicTracks::STEALTH_2: return "Music/Track3";
        case MusicTracks::ARCADE_2: return "Music/Track2";
        default: return "Music/Track1";
    }
}

const char* AudioManager::powerClip(ItemEnums::ArcadePowerType power) {
    for (const PowerRow& row : kPowers)
        if (row.power == power) return row.clip;
    return nullptr;
}

std::vector<std::string> AudioManager::allClipPaths() {
    std::vector<std::string> paths;
    // Skips null and any path already in the list. The search compares a std::string with the
    // pointer's text, so equal paths from different literals count as duplicates. Order of first
    // appearance is kept.
    auto add = [&paths](const char* p) {
        if (p && std::find(paths.begin(), paths.end(), p) == paths.end()) paths.emplace_back(p);
    };
    // The seven tracks add four paths, the seventeen sounds sixteen and the eleven powers eleven,
    // 31 in all. A new track has to be added to this list by hand, whereas new table rows are
    // picked up by the loops below.
    for (MusicTracks t : {MusicTracks::MENU, MusicTracks::STEALTH, MusicTracks::STEALTH_2, MusicTracks::TRACK1,
                          MusicTracks::ARCADE_1, MusicTracks::ARCADE_2, MusicTracks::ARCADE_3})
        add(trackClip(t));
    for (const SoundRow& row : kSounds) add(row.entry.clip);
    for (const PowerRow& row : kPowers) add(row.clip);
    return paths;
}

// Keeps the reminder out of the night, for hours 0 to 23. From 8 to 21 it comes at the same hour
// the next day. At 22 or 23 it comes 21 hours later, at 19 or 20. Before 8 the sum always reaches
// 34, which is 10 the next morning: at 3 the delay is 31 hours. The test for late hours must come
// first, since 22 also passes the second one.
int AudioManager::reminderDelayHours(int localHour) {
    if (localHour > 21) return 21;
    if (localHour >= 8) return 24;
    return 34 - localHour;
}
