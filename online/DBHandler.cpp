// Building leaderboard requests from the saved record.
#include "online/DBHandler.h"

#include <atomic>
#include <cctype>
#include <charconv>
#include <cmath>
#include <mutex>

#include "game/GAMERULES.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "platform/log.h"
#include "platform/settings.h"

namespace {

// Atomic, so that the exchange in generateDefault lets a single caller log the warning.
std::atomic<bool> warnedNoPassKey{false};

// Registers the pass key with the logger once per distinct value, so it is
// blanked out of every log line whoever writes it.
void protectPassKey(const std::string& key) {
    // Both statics outlive the call: the lock guards the last registered key, and an unchanged key
    // returns without reaching the logger again.
    static std::mutex m;
    static std::string registered;
    if (key.empty()) return;
    std::lock_guard lock(m);
    if (key == registered) return;
    vk::log::addSecret(key);
    registered = key;
}

// The record of the current player, or null (then nothing can be sent).
std::shared_ptr<PlayerData> record() {
    // The returned shared pointer keeps the record alive after the lock is released, even if the
    // current player is replaced.
    std::lock_guard lock(GameManager::recordLock());
    return GameManager::playerData;
}

// A missing record counts as private, so the guarded requests need no null check of their own.
bool resultsArePublic() {
    std::lock_guard lock(GameManager::recordLock());
    return GameManager::playerData && GameManager::playerData->profileData.publicResults;
}

}  // namespace

namespace dbhandler_detail {
// Has external linkage so that resetForTesting, in the worker's source file, can reach the flag,
// which is local to this one.
void resetWarnings() { warnedNoPassKey = false; }
}  // namespace dbhandler_detail

std::string DBHandler::url() { return vk::Settings::global().get(vk::settings::kLeaderboardUrl, kDefaultUrl); }

bool DBHandler::enabled() {
    std::string v = vk::Settings::global().get(kEnabledSetting, "true");
    // The cast to unsigned char is needed because tolower is undefined for negative char values.
    for (char& c : v) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Anything but these four words counts as enabled, including an empty or misspelt value.
    return !(v == "false" || v == "0" || v == "no" || v == "off");
}

// The names travel in the action field, and the worker compares that text to choose the status to
// raise and to recognise a stored result. Changing one here means changing it there too.
std::string DBHandler::queryStateName(QueryStates state) {
    switch (state) {
        case QueryStates::PRIVACY: return "PRIVACY";
        case QueryStates::GET_HIGHSCORES: return "GET_HIGHSCORES";
        case QueryStates::STORE_RESULT: return "STORE_RESULT";
        case QueryStates::UPDATE_USER: return "UPDATE_USER";
        case QueryStates::UPDATE_LEVEL: return "UPDATE_LEVEL";
        case QueryStates::GET_TOP: return "GET_TOP";
        case QueryStates::GET_AWARDS: return "GET_AWARDS";
    }
    return "";
}

// storeDailyBest matches SNIPER and RIFLE by this text and files any other mode under the tank
// best, so a new mode needs its own branch there.
std::string DBHandler::getFormattedMode(LevelManager::ArcadeTypes arcadeType) {
    switch (arcadeType) {
        case LevelManager::ArcadeTypes::TANK: return "TANK";
        case LevelManager::ArcadeTypes::SNIPER: return "SNIPER";
        case LevelManager::ArcadeTypes::RIFLE: return "RIFLE";
    }
    return "";
}

std::string DBHandler::formatResult(float value) {
    char buf[64];
    std::to_chars_result r;
    // Plain to_chars picks the shorter notation, so 100000 would come out as 1e+05; the fixed
    // format keeps it as 100000. Fractions, infinities and NaN take the other branch.
    if (std::isfinite(value) && value == std::trunc(value))
        r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    else
        r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

FormFields DBHandler::generateDefault(QueryStates action) {
    std::string passKey = vk::Settings::global().get(vk::settings::kLeaderboardPassKey, "");
    // A disabled leaderboard sends nothing, so a missing key is no news then.
    if (passKey.empty()) {
        // enabled() is tested first, so a disabled leaderboard does not use up the one warning.
        if (enabled() && !warnedNoPassKey.exchange(true))
            vk::log::warn("the leaderboard pass key ({}) is not set; requests are sent without one",
                          vk::settings::kLeaderboardPassKey);
    } else {
        // Done before the key enters the request, so the logger knows it before the request can be
        // logged.
        protectPassKey(passKey);
    }
    FormFields request;
    // Set even when empty. The worker leaves this field out of its log line by its exact name.
    request.set("passKey", passKey);
    request.set("version", std::string(GAMERULES::VERSION));
    request.set("action", queryStateName(action));
    auto data = record();
    request.set("uID", data ? data->profileData.playerGUID : std::string());
    return request;
}

// Without a record the fields are left out altogether, not sent empty. The lock is held
// throughout, so the values belong to one state of the record.
void DBHandler::generatePrivacyData(FormFields& request) {
    std::lock_guard lock(GameManager::recordLock());
    auto data = GameManager::playerData;
    if (!data) return;
    const ProfileData& p = data->profileData;
    request.set("pRes", p.publicResults ? "True" : "False");
    request.set("uName", p.playerName);
    request.set("uAvatar", std::to_string(p.playerCharacterID));
}

void DBHandler::generateVariablesData(FormFields& request) {
    std::lock_guard lock(GameManager::recordLock());
    auto data = GameManager::playerData;
    if (!data) return;
    request.set("coins", std::to_string(data->profileData.numCoins));
    // The count tells how many numbered fields follow: vehicles 4 and 9 give nC=2, c0=4 and c1=9.
    request.set("nC", std::to_string(data->unlockedVehicles.size()));
    for (size_t i = 0; i < data->unlockedVehicles.size(); ++i)
        request.set("c" + std::to_string(i), std::to_string(data->unlockedVehicles[i]));
}

// Sent whether or not results are public, since pRes itself carries that choice to the service.
void DBHandler::updatePlayer() {
    if (!record()) {
        vk::log::warn("leaderboard: no player record, the profile is not sent");
        return;
    }
    FormFields request = generateDefault(QueryStates::UPDATE_USER);
    generatePrivacyData(request);
    send(std::move(request));
}

void DBHandler::insertResult(float result, LevelManager::ArcadeTypes arcadeType) {
    if (!resultsArePublic()) return;
    FormFields request = generateDefault(QueryStates::STORE_RESULT);
    generatePrivacyData(request);
    generateVariablesData(request);
    request.set("mode", getFormattedMode(arcadeType));
    // After a good reply the worker parses this text back into the daily best, so the whole of it
    // must read as a number.
    request.set("res", formatResult(result));
    send(std::move(request));
}

// Not tied to the privacy choice. This is the one action for which the worker raises a status on
// failure as well as on success.
void DBHandler::getHighscores(LevelManager::ArcadeTypes arcadeType) {
    FormFields request = generateDefault(QueryStates::GET_HIGHSCORES);
    request.set("mode", getFormattedMode(arcadeType));
    send(std::move(request));
}

// Sends nothing while results are private, and then no status follows either; a failed request is
// just as silent, so a caller must not wait for TOP_UPDATED.
void DBHandler::getTopScores(LevelManager::ArcadeTypes arcadeType) {
    if (!resultsArePublic()) return;
    FormFields request = generateDefault(QueryStates::GET_TOP);
    request.set("mode", getFormattedMode(arcadeType));
    send(std::move(request));
}

void DBHandler::getAwards() {
    if (!resultsArePublic()) return;
    // Needs only the common fields, as awards are asked for by uID and not by mode.
    send(generateDefault(QueryStates::GET_AWARDS));
}
