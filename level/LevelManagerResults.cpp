// Level end, results and score submission: the personal best and the
// leaderboard in arcade levels, the finishing time and the stars of campaign
// levels, the analytics progression events, the daily award box and the
// in-level high-score list with the leaderboard's replies.
#include <charconv>
#include <cmath>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "audio/AudioManager.h"
#include "characters/PlayerCharacter.h"
#include "game/GAMERULES.h"
#include "game/GameManager.h"
#include "game/LevelData.h"
#include "game/PlayerData.h"
#include "level/LevelManager.h"
#include "online/DBHandler.h"
#include "online/HighscoresScreen.h"
#include "platform/core/gameobject.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/log.h"
#include "platform/services/analytics.h"
#include "platform/ui/text.h"
#include "ui/DefeatScreen.h"
#include "ui/DialogBox.h"
#include "ui/LoadingScreen.h"
#include "ui/UI_game.h"
#include "ui/VictoryScreen.h"

namespace {

using Reply = std::map<std::string, std::string>;

constexpr const char* kAwardBoxPrefab = "prefabs/UI/AwardBox";
// Time played is not negative, so the test timePassed <= target fails against this value.
constexpr float kNoTimeTarget = -1.0f;

// Without an audio manager the call is silent, so results are recorded all the same.
void playSound(AudioManager::SoundFiles sound) {
    if (AudioManager* audio = AudioManager::instance.get()) audio->playSound(sound, 1.0f, -1);
}

// The service sends results as decimal text; anything else leaves the row
// out rather than stopping the list.
std::optional<float> parseNumber(const Reply& reply, const std::string& key) {
    auto it = reply.find(key);
    // A missing key is normal, since lists may be shorter than the rows asked for, so it gives no
    // warning; a malformed value does.
    if (it == reply.end()) return std::nullopt;
    const std::string& s = it->second;
    float v = 0.0f;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be a number: "12.5s" stops at the s and is refused. The finite test is
    // needed because from_chars also accepts "inf" and "nan", which would upset the comparisons of
    // results.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) {
        vk::log::warn("LevelManager: leaderboard value {} is not a number", key);
        return std::nullopt;
    }
    return v;
}

// A missing name, GUID or avatar becomes empty text and does not cost the player the row; the
// result is what a row cannot do without.
std::string field(const Reply& reply, const std::string& key) {
    auto it = reply.find(key);
    return it == reply.end() ? std::string() : it->second;
}

// One row of a list reply: result, name, GUID and avatar under `key` + the
// suffixes "", "n", "ID", "a".
std::optional<HighscoresUser> row(const Reply& reply, const std::string& key, int position) {
    std::optional<float> result = parseNumber(reply, key);
    if (!result) return std::nullopt;
    HighscoresUser u;
    u.playerResult = *result;
    u.playerName = field(reply, key + "n");
    u.playerGUID = field(reply, key + "ID");
    u.playerCharacter = field(reply, key + "a");
    u.playerPosition = position;
    return u;
}

// The order must match the cases of listOf: index 2 is "w" here and resultsWeek there.
constexpr const char* kListPrefixes[4] = {"a", "m", "w", "d"};

// Points into the given data, so the pointer is good for as long as that object lives. An index
// above 2 gives the daily list.
std::vector<HighscoresUser>* listOf(ScoresData& data, int index) {
    switch (index) {
        case 0: return &data.resultsAll;
        case 1: return &data.resultsMonth;
        case 2: return &data.resultsWeek;
        default: return &data.resultsDay;
    }
}

// Prefers the catalogue's ID and falls back to the level's own when no catalogue entry is loaded.
std::string levelIdForEvents(const LevelManager& m) {
    if (GameManager::currentLevelData) return GameManager::currentLevelData->levelID;
    return m.levelID;
}

}  // namespace

// Returns a pointer into the shared player record, so callers read and write through it while
// holding recordLock. It is null without a record or for a mode that has no best score.
float* LevelManager::personalBest() const {
    PlayerData* data = GameManager::playerData.get();
    if (!data) return nullptr;
    ArcadeData& a = data->arcadeData;
    switch (arcadeType) {
        case ArcadeTypes::TANK: return &a.highscoreTank;
        case ArcadeTypes::RIFLE: return &a.highscoreRifle;
        case ArcadeTypes::SNIPER: return &a.highscoreSniper;
    }
    return nullptr;
}

// An arcade run has no victory, so levelFinished is not looked at there.
void LevelManager::recordResult(bool levelFinished) {
    if (isArcade) {
        recordArcadeResult();
    } else if (levelFinished) {
        recordCampaignVictory();
    } else {
        recordCampaignDefeat();
    }
}

void LevelManager::recordArcadeResult() {
    PlayerData* data = GameManager::playerData.get();
    float best = 0.0f;
    {
        // The leaderboard worker may pay award coins into the record meanwhile.
        std::lock_guard lock(GameManager::recordLock());
        // Without a stored best, best stays 0: a positive score may still count as new, but there
        // is nowhere to keep it.
        float* stored = personalBest();
        if (stored) best = *stored;
        // Strictly greater: with 1200 stored, a score of 1200 is neither sent nor saved, while
        // 1250 is saved and, if the player's results are public, sent.
        const bool isNewBest = score > best;
        if (isNewBest && score > 0.0f && data && data->profileData.publicResults)
            DBHandler::insertResult(score, arcadeType);
        if (isNewBest && stored) {
            *stored = score;
            best = score;
            // Saved now: a player who closes the game on the defeat screen
            // keeps the record all the same.
            GameManager::Save();
        }
    }
    // Reads the local copy, already raised to a new best, so the text needs no lock.
    if (::UI_game* hud = UI_game.get())
        if (DefeatScreen* d = hud->defeatScreenArcade.get())
            if (vk::ui::Text* t = d->arcadeRecordText.get()) t->text = fmt::format("{}", best);

    playSound(AudioManager::SoundFiles::DEFEAT);
    vk::analytics().progression(vk::Progression::Fail,
                                std::string(enumName(arcadeType)) + "_" + std::to_string(currentWaveNumber));
}

// Returns the numbers of the objectives met for the first time in this run, which the victory
// screen receives too.
std::vector<int> LevelManager::recordCampaignVictory() {
    playSound(AudioManager::SoundFiles::VICTORY);
    // Rounded to milliseconds before any comparison, so the record, the targets and the screen all
    // use one value: 83.45678 becomes 83457 and then 83.457.
    timePassed = std::nearbyint(timePassed * 1000.0f) / 1000.0f;
    // Without catalogue data no time target can be beaten.
    const float target =
        GameManager::currentLevelData ? GameManager::currentLevelData->objective_timerTarget : kNoTimeTarget;
    std::vector<int> newlyMet;
    LevelProgress* p = GameManager::currentLevelProgress.get();
    if (!p) {
        vk::log::error("ERROR GETTING LEVEL DATA: no progress entry for {}; the result is not kept",
                       levelIdForEvents(*this));
    } else {
        std::lock_guard lock(GameManager::recordLock());
        // A negative record means no finish yet, so the first time is kept whatever it is.
        if (timePassed < record || record < 0.0f) {
            record = timePassed;
            p->finishTime = timePassed;
        }
        // Each flag is set once and brings one star, so replays cannot collect a star twice. A
        // replay that beats the time for the first time adds one star and leaves just that
        // objective in newlyMet.
        auto earn = [&](bool& flag, bool met, int objective) {
            if (flag || !met) return;
            flag = true;
            p->numStars += 1;
            newlyMet.push_back(objective);
        };
        // Must come before the earn call below, which sets this flag; after it, the completion
        // would not be reported.
        if (!p->objective_completed)
            vk::analytics().progression(vk::Progression::Complete, levelIdForEvents(*this));
        earn(p->objective_completed, true, 0);
        // The objective numbers depend on the level type: beating the time is 1 in wave levels and
        // 2 in the others.
        if (levelType == LevelTypes::WAVES) {
            const PlayerCharacter* pc = playerCharacterClass.get();
            earn(p->objective_timerBeat, timePassed <= target, 1);
            // Needs full hitpoints at the end; damage that was healed again does not count against
            // the player.
            earn(p->objective_hpBeat, pc && pc->hitpoints == pc->hitpointsMax, 2);
        } else {
            earn(p->objective_enemiesKilled, numEnemies <= numEnemiesKilled, 1);
            earn(p->objective_timerBeat, timePassed <= target, 2);
        }
        // Still under the lock, so the saved progress cannot be changed by another holder halfway
        // through.
        GameManager::SaveCurrentLevel();
    }
    if (::UI_game* hud = UI_game.get())
        if (VictoryScreen* v = hud->victoryScreen.get())
            v->setup(timePassed, target, static_cast<float>(numSecretsFound), static_cast<float>(numSecrets),
                     newlyMet);
    return newlyMet;
}

void LevelManager::recordCampaignDefeat() {
    playSound(AudioManager::SoundFiles::DEFEAT);
    const LevelProgress* p = GameManager::currentLevelProgress.get();
    // Losing a level that was completed before sends no failure event.
    if (p && p->objective_completed) return;
    std::string id = levelIdForEvents(*this);
    if (levelType == LevelTypes::WAVES) id += "_" + std::to_string(currentWaveNumber);
    vk::analytics().progression(vk::Progression::Fail, id);
}

void LevelManager::showHighscores() {
    // One list at a time, and none once the game-over delay is running.
    if (gameOverDelay || highscoresScreen) return;
    // Without the list's template there would be nothing to close: the HUD
    // stays and the level runs on.
    if (!vk::Resources::hasTemplate(kHighscoresScreenPrefab)) {
        vk::log::warn("LevelManager: no high-score list template");
        return;
    }
    playSound(AudioManager::SoundFiles::TAP);
    vk::GameObject* hud = UI.get();
    if (hud) hud->setActive(false);
    vk::Ref<vk::GameObject> obj = vk::Resources::instantiate(kHighscoresScreenPrefab);
    HighscoresScreen* screen = obj.get() ? obj->getComponent<HighscoresScreen>() : nullptr;
    if (!screen) {
        // Undoes the steps above: the half-made object goes and the HUD comes back, with the clock
        // not yet stopped.
        if (vk::GameObject* o = obj.get()) vk::destroy(*o);
        if (hud) hud->setActive(true);
        return;
    }
    // Stored before the request below, because DBStatusUpdated finds the screen through this
    // reference when the reply comes.
    highscoresScreen = screen;
    screen->init(hud);
    DBHandler::getHighscores(arcadeType);
    vk::Time::setTimeScale(0.0f);
}

void LevelManager::loadTopScores() { DBHandler::getTopScores(arcadeType); }

void LevelManager::showAwards(int numCoins) {
    // Returning before endPendingAward keeps the award pending while a loading screen is up, so it
    // can be shown later.
    if (!gameObject().getComponentsInChildren<LoadingScreen>().empty()) return;
    GameManager::endPendingAward();
    // The coins are in the record already (paid when the reply came); the
    // box only tells the player. Without its template nothing stops the clock.
    if (!vk::Resources::hasTemplate(kAwardBoxPrefab)) {
        vk::log::info("LevelManager: award of {} coins (no award box template)", numCoins);
        return;
    }
    vk::Ref<vk::GameObject> obj = vk::Resources::instantiate(kAwardBoxPrefab);
    DialogBox* box = obj.get() ? obj->getComponent<DialogBox>() : nullptr;
    if (!box) return;
    box->initAward(numCoins, true, UI.get());
    pauseGame(true);
}

void LevelManager::DBStatusUpdated(const void* /*sender*/, const ProgressEventArgs& e) {
    const std::string& status = e.Status;
    if (status == "HIGHSCORES_SUCCESS") {
        HighscoresScreen* screen = highscoresScreen.get();
        // The player may have closed the list before the reply arrived; it is then dropped.
        if (!screen) return;
        const Reply reply = DBHandler::dbResultData();
        ScoresData lists;
        const int rows = static_cast<int>(GAMERULES::NUM_HIGHSCORES);
        // The third row of the weekly list has the key "w2", its name "w2n", and position 3. A row
        // left out does not move the positions of those after it.
        for (int l = 0; l < 4; ++l)
            for (int i = 0; i < rows; ++i)
                if (auto u = row(reply, kListPrefixes[l] + std::to_string(i), i + 1)) listOf(lists, l)->push_back(*u);
        screen->initLists(lists.resultsAll, lists.resultsMonth, lists.resultsWeek, lists.resultsDay);
    } else if (status == "HIGHSCORES_FAILED") {
        if (HighscoresScreen* screen = highscoresScreen.get()) screen->showError();
    } else if (status == "GET_AWARDS") {
        GameManager::initPendingAward(GameManager::parseAwards(DBHandler::dbResultData()));
    } else if (status == "TOP_UPDATED") {
        const Reply reply = DBHandler::dbResultData();
        // Starts from empty lists, so nothing of an earlier reply survives in a list this one
        // lacks.
        scoresData = ScoresData{};
        lowestTopScore = -1.0f;
        for (int l = 0; l < 4; ++l) {
            const std::string prefix = kListPrefixes[l];
            // A list without a leader is skipped whole, the player's own row included.
            if (!reply.count(prefix)) continue;
            std::vector<HighscoresUser>& list = *listOf(scoresData, l);
            if (auto leader = row(reply, prefix, 1)) list.push_back(*leader);
            // The player's own row sits under the prefix and "1", its position under "1p": "m1"
            // and "m1p" for the month. Both must be numbers, or the row is left out.
            std::optional<float> position = parseNumber(reply, prefix + "1p");
            auto own = row(reply, prefix + "1", position ? static_cast<int>(*position) : 0);
            if (own && position) {
                list.push_back(*own);
                // Ends as the largest of the player's own results: 300, 450 and 200 in three lists
                // give 450. It stays at -1 when there is no such row.
                if (own->playerResult > lowestTopScore) lowestTopScore = own->playerResult;
            }
        }
        // Raised last, when the lists are complete.
        createLinesPending = true;
    }
}
