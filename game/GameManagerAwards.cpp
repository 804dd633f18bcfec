// The daily award payout and the daily best reset.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>

#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "platform/calendar.h"
#include "platform/log.h"

namespace {

constexpr const char* kAwardKeys[4] = {"agold", "asilver", "abronze", "awood"};
constexpr int kCoinsPerAward[4] = {12, 8, 4, 2};

std::optional<int32_t> wholeNumber(const std::string& text) {
    int32_t n = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (text.empty() || ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
    return n;
}

}  // namespace

int GameManager::parseAwards(const std::map<std::string, std::string>& resultData) {
    std::lock_guard lock(recordLock());
    PlayerData& data = *playerData;
    int today = vk::calendar::dayOfYear();
    if (data.awardDate == today) return 0;

    // A reply that carries none of the award keys, or a value that is not a
    // whole number, is missing data rather than a revocation: pay nothing and
    // keep the stored totals and the date, so the game asks again later.
    int32_t totals[4] = {0, 0, 0, 0};
    bool anyKey = false;
    for (int i = 0; i < 4; ++i) {
        auto it = resultData.find(kAwardKeys[i]);
        if (it == resultData.end()) continue;
        auto n = wholeNumber(it->second);
        if (!n) {
            vk::log::warn("ERROR AWARDS: {} is not a whole number", kAwardKeys[i]);
            return 0;
        }
        totals[i] = *n;
        anyKey = true;
    }
    if (!anyKey) {
        vk::log::warn("ERROR AWARDS: the reply carries no award totals");
        return 0;
    }

    data.awardDate = today;
    data.awards.resize(4, 0);
    vk::log::info("OLD AWARDS: {} {} {} {}", data.awards[0], data.awards[1], data.awards[2], data.awards[3]);
    vk::log::info("NEW AWARDS: {} {} {} {}", totals[0], totals[1], totals[2], totals[3]);
    int64_t coins = 0;
    for (int i = 0; i < 4; ++i) coins += (static_cast<int64_t>(totals[i]) - data.awards[i]) * kCoinsPerAward[i];
    constexpr int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    coins = std::clamp(coins, lo, hi);
    for (int i = 0; i < 4; ++i) data.awards[i] = totals[i];
    data.profileData.numCoins = static_cast<int32_t>(std::clamp(data.profileData.numCoins + coins, lo, hi));
    Save();
    return static_cast<int>(coins);
}

void GameManager::initPendingAward(int numCoins) {
    if (numCoins == 0) return;
    awardCoins = numCoins;  // before the flag: whoever sees the flag sees the amount
    awardPending = true;
}

void GameManager::endPendingAward() {
    awardPending = false;
    awardCoins = 0;
}

void GameManager::resetAwardDate() { playerData->dailyAwardDate = vk::calendar::dayOfYear(); }

void GameManager::resetDailyBest() {
    std::lock_guard lock(recordLock());
    playerData->arcadeData.resetDaily();
    playerData->dailyBestResetDay = vk::calendar::dayOfYear();
    Save();
}
