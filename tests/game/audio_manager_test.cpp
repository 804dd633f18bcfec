// The music and sound manager in a headless game: cross-fades, the ring of
// interface sources, the mute settings across a restart and the daily
// reminder, behind a recording notification service.
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "content/scenes/arcade_rifle.h"
#include "level/LevelManager.h"
#include "game_fixture.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene.h"
#include "platform/input/scripted_input.h"
#include "platform/services/notifications.h"
#include "support/headless_game.h"

namespace {

using Track = AudioManager::MusicTracks;
using Sound = AudioManager::SoundFiles;

// The notification service sits in a global slot, so the fixture fills it with a recorder before a
// test and empties it afterwards. The scheduling test reads what the manager asked for through the
// reminders pointer.
class AudioManagerTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        game = std::make_unique<testing_support::HeadlessGame>();
        auto recording = std::make_unique<vk::RecordingNotifications>();
        // The pointer is taken before ownership moves to the service slot, because the local
        // unique_ptr no longer holds the recorder after that.
        reminders = recording.get();
        vk::setNotifications(std::move(recording));
    }
    void TearDown() override {
        vk::setNotifications(nullptr);
        game.reset();
        GameFixture::TearDown();
    }
    // Adds a new manager to the current scene on each call. The reference belongs to that scene,
    // so it must not be used once game is reset.
    AudioManager& make() {
        return *game->scene().createObject("AudioManager").addComponent<AudioManager>();
    }
    vk::AudioSource& music(AudioManager& m) { return *m.musicSource.get(); }
    // An empty string stands for silence: a stopped source and a source without a clip give the
    // same result.
    std::string playingTrack(AudioManager& m) {
        vk::AudioSource& s = music(m);
        return s.isPlaying() && s.clip ? s.clip->name() : "";
    }

    std::unique_ptr<testing_support::HeadlessGame> game;
    vk::RecordingNotifications* reminders = nullptr;  // owned by the service slot
};

TEST_F(AudioManagerTest, MusicCrossFadesFromTheMenuToTheArcadeTrack) {
    GameManager::Load();
    AudioManager& m = make();
    m.playTrack(Track::MENU);
    EXPECT_EQ(playingTrack(m), "Music/TrackMenu") << "the first track starts at once";
    game->stepSeconds(1.2);
    EXPECT_FLOAT_EQ(music(m).volume, 1.0f) << "faded in over a second";

    m.playTrack(Track::ARCADE_3);
    game->stepSeconds(0.5);
    EXPECT_EQ(playingTrack(m), "Music/TrackMenu");
    EXPECT_NEAR(music(m).volume, 0.5f, 0.06f) << "half-way out";
    // Counted from the request, 1.2 s have now passed: one second of fade-out and about 0.2 s of
    // fade-in, so the volume is well under 0.5.
    game->stepSeconds(0.7);
    EXPECT_EQ(playingTrack(m), "Music/Track1") << "the arcade track after the fade out";
    EXPECT_LT(music(m).volume, 0.5f) << "and it comes in from silence";
    game->stepSeconds(1.2);
    EXPECT_FLOAT_EQ(music(m).volume, 1.0f);

    m.playTrack(Track::ARCADE_3);
    // A fade started by mistake would show here, since 0.3 s into a one-second fade-out the volume
    // would be about 0.7.
    game->stepSeconds(0.3);
    EXPECT_FLOAT_EQ(music(m).volume, 1.0f) << "asking for the current track does nothing";
}

TEST_F(AudioManagerTest, AStopDuringAChangeKeepsTheMusicStopped) {
    GameManager::Load();
    AudioManager& m = make();
    m.playTrack(Track::MENU);
    game->stepSeconds(0.2);
    m.playTrack(Track::STEALTH);
    // Half a second in, the menu track is still fading out and the stealth track has yet to start,
    // which is the state the stop has to cancel.
    game->stepSeconds(0.5);
    m.stopMusic();
    game->stepSeconds(1.5);
    EXPECT_EQ(playingTrack(m), "") << "the pending fade-in must not restart it";
    m.playTrack(Track::STEALTH);
    EXPECT_EQ(playingTrack(m), "Music/Track2") << "after a stop the same track starts at once";
}

// The index moves on by one per sound and wraps after ten: the first ten sounds fill sources 0 to
// 9, the eleventh lands on 0 again and leaves soundSourceID at 1.
TEST_F(AudioManagerTest, TheEleventhSoundReusesTheFirstSourceOfTheRing) {
    GameManager::Load();
    AudioManager& m = make();
    ASSERT_EQ(m.soundSources.size(), 10u);
    // Even slots get the victory sound and odd slots the coin. No time is stepped, so all ten are
    // still playing when the next sound needs a source.
    for (int i = 0; i < 10; ++i) m.playSound(i % 2 ? Sound::COIN : Sound::VICTORY, 1.0f, -1);
    for (auto& s : m.soundSources) EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(m.soundSources[0]->clip->name(), "Sound/2D/victory");
    // The 1.3 passed here must show up in neither the pitch nor the volume checked below.
    m.playSound(Sound::TAP, 1.3f, -1);
    EXPECT_EQ(m.soundSources[0]->clip->name(), "Sound/2D/tap") << "the first source is cut off and reused";
    EXPECT_FLOAT_EQ(m.soundSources[0]->pitch, 0.4f) << "the tap is always at pitch 0.4";
    EXPECT_FLOAT_EQ(m.soundSources[0]->volume, 0.75f);
    EXPECT_EQ(m.soundSources[1]->clip->name(), "Sound/2D/coin") << "the second is left alone";
    EXPECT_EQ(m.soundSourceID, 1);
}

// ALERT and ALERT2 share one cooldown. soundSourceID serves as the counter: it goes up when a
// sound is given a source, so it stays at 1 for the suppressed alert.
TEST_F(AudioManagerTest, TwoAlertsWithinTheCooldownPlayOnce) {
    GameManager::Load();
    AudioManager& m = make();
    m.playSound(Sound::ALERT, 1.0f, 0);
    m.playSound(Sound::ALERT2, 1.0f, 0);
    EXPECT_EQ(m.soundSourceID, 1);
    game->stepSeconds(0.35);
    m.playSound(Sound::ALERT2, 1.0f, 0);
    EXPECT_EQ(m.soundSourceID, 2) << "after 0.3 s the next alert plays";
}

TEST_F(AudioManagerTest, MutingStopsMusicAndSoundsAndSurvivesARestart) {
    GameManager::Load();
    {
        AudioManager& m = make();
        m.playTrack(Track::MENU);
        GameManager::playerData->settingsData.musicMuted = true;
        GameManager::playerData->settingsData.soundMuted = true;
        m.stopMusic();
        m.playSound(Sound::COIN, 1.0f, -1);
        m.playPowerSound(ItemEnums::ArcadePowerType::HEALTH);
        EXPECT_EQ(playingTrack(m), "");
        for (auto& s : m.soundSources) EXPECT_FALSE(s->isPlaying());
        GameManager::Save();
    }
    const std::string file = savePath().string();
    game.reset();
    // The static state is wiped to imitate a restart and then pointed back at the same file, so
    // the mute flags can come only from what Save wrote.
    GameManager::resetForTesting();
    GameManager::fileLocation = file;
    GameManager::Load();
    game = std::make_unique<testing_support::HeadlessGame>();
    GameManager::inited = true;
    AudioManager& m = make();
    m.playTrack(Track::ARCADE_1);
    m.playSound(Sound::VICTORY, 1.0f, -1);
    game->stepSeconds(0.2);
    EXPECT_EQ(playingTrack(m), "") << "music stays off after the restart";
    for (auto& s : m.soundSources) EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(m.currentTrackID, Track::ARCADE_1) << "the track is remembered";
}

TEST_F(AudioManagerTest, AFreshRecordsTutorialLevelIsSilentUntilTheFirstMoveMakesItARun) {
    AudioManager& m = make();  // as start-up leaves it, before the level
    game->load(kArcadeRifleScene);
    LevelManager& level = *LevelManager::instance.get();
    ASSERT_TRUE(level.isTutorial) << "a fresh record starts the rifle arcade as a tutorial level";
    game->stepSeconds(1.0);
    EXPECT_EQ(playingTrack(m), "") << "no music while the tutorial waits";

    game->input().pressKey(vk::KeyCode::W);
    // Single frames are stepped so that the wait ends as soon as the tutorial does. The 120 frames
    // are a ceiling, and the assertion after the loop catches a timeout.
    for (int f = 0; f < 120 && level.isTutorial; ++f) game->stepFrames(1);
    ASSERT_FALSE(level.isTutorial);
    game->stepSeconds(1.2);
    EXPECT_EQ(playingTrack(m), "Music/Track1") << "the run the tutorial became has the rifle arcade's track";
    EXPECT_FLOAT_EQ(music(m).volume, 1.0f);
    game->input().releaseKey(vk::KeyCode::W);

    level.retry();
    game->stepSeconds(1.2);
    EXPECT_EQ(playingTrack(m), "Music/Track1") << "a retry keeps the track playing";
}

TEST_F(AudioManagerTest, TheReminderIsScheduledOnlyAsTheRecordAllows) {
    struct Case {
        const char* name;
        bool notifications, shown, firstDay;
        bool record = true;
        size_t expected;
    } cases[] = {
        {"allowed on the first day", true, false, true, true, 1},
        {"notifications off", false, false, true, true, 0},
        {"already shown", true, true, true, true, 0},
        {"a later day", true, false, false, true, 0},
        {"no record", true, false, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameManager::Load();
        PlayerData& d = *GameManager::playerData;
        d.settingsData.showNotifications = c.notifications;
        d.notificationShowed = c.shown;
        // Today's day number makes this the first day, yesterday's makes it a later one.
        d.startDay = vk::calendar::dayOfYear() + (c.firstDay ? 0 : -1);
        // d refers into this record, so it must not be used below this line.
        if (!c.record) GameManager::playerData.reset();
        AudioManager& m = make();
        reminders->cancelAll();
        const int scheduled = reminders->scheduleCalls;
        m.onApplicationFocus(false);
        m.onApplicationQuit();
        // Losing focus and quitting each schedule once, which gives two calls where a reminder is
        // allowed, yet a single entry stays in the list.
        EXPECT_EQ(size_t(reminders->scheduleCalls - scheduled), c.expected * 2);
        ASSERT_EQ(reminders->list.size(), c.expected) << "each scheduling replaces the one pending";
        if (!reminders->list.empty()) {
            EXPECT_EQ(reminders->list[0].title, "Vantorak");
            EXPECT_EQ(reminders->list[0].text, "Beat your highscore today?");
            EXPECT_EQ(reminders->list[0].due, vk::calendar::now() + 24 * 3600) << "noon: the same hour tomorrow";
        }
        const int cancels = reminders->cancelCalls;
        m.onApplicationFocus(true);
        EXPECT_EQ(reminders->cancelCalls, cancels + 1) << "coming back cancels what is pending";
        EXPECT_TRUE(reminders->list.empty());
        vk::destroy(m.gameObject());
        // A frame is run so that the destroyed manager is gone before the next row makes its own.
        game->stepFrames(1);
    }
}

// In these rows the hours from 8 to 21 come round to the same hour next day. Earlier ones move to
// 10 o'clock: 7 + 27 = 34, and 34 - 24 = 10. Later ones get 21 hours: 22 + 21 = 43, which is 19
// o'clock.
TEST(AudioReminder, TheDelayFollowsTheHourOfTheDay) {
    struct Case {
        int hour, delay, dueHour;
    } cases[] = {{23, 21, 20}, {22, 21, 19}, {21, 24, 21}, {10, 24, 10}, {8, 24, 8}, {7, 27, 10}, {2, 32, 10}, {0, 34, 10}};
    for (const Case& c : cases) {
        EXPECT_EQ(AudioManager::reminderDelayHours(c.hour), c.delay) << c.hour;
        EXPECT_EQ((c.hour + c.delay) % 24, c.dueHour) << c.hour;
    }
}

}  // namespace
