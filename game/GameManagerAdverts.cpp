// The advert hook: ask the advert service for an advert and announce its result.
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "platform/services/adverts.h"

void GameManager::showAd(bool rewarded) {
    playerData->adCount = 0;
    awaitingReward = rewarded;
    try {
        vk::adverts().show([](vk::AdvertResult r) { adEvent(static_cast<AdResult>(r)); });
    } catch (...) {
        // A failing advert request must not stop the level; no result comes for it.
    }
}

void GameManager::adEvent(AdResult result) {
    std::string status;
    switch (result) {
        case AdResult::Failed: status = "FAILED"; break;
        case AdResult::Skipped: status = "SKIP"; break;
        case AdResult::Finished:
            if (awaitingReward) {
                playerData->profileData.numCoins += 1;
                status = "COMPLETED_REWARD";
            } else {
                status = "COMPLETED";
            }
            break;
    }
    awaitingReward = false;
    UpdateStatus(status);
}

void GameManager::UpdateStatus(const std::string& status) {
    if (!OnUpdateStatus.hasListeners()) return;
    OnUpdateStatus.raise(nullptr, ProgressEventArgs(status));
}
