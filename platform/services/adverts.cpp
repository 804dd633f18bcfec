#include "platform/services/adverts.h"

#include "platform/log.h"
#include "platform/settings.h"

namespace vk {

HouseAdvertService::HouseAdvertService(float durationSeconds) : duration_(durationSeconds) {}

void HouseAdvertService::show(Callback onResult) {
    if (!Settings::global().getBool("adverts.enabled", true) || pending_) {
        // The refusal is reported from inside show(), before it returns, and leaves a running
        // advert untouched.
        if (onResult) onResult(AdvertResult::Failed);
        return;
    }
    elapsed_ = 0;
    pending_ = std::move(onResult);
    log::info("house advert started");
}

void HouseAdvertService::tick(float seconds) {
    if (!pending_) return;
    elapsed_ += seconds;
    // With a duration of 3 and ticks of 1 second, the sums 1 and 2 return here and the third tick
    // finishes the advert.
    if (elapsed_ < duration_) return;
    // Emptied before the call, so a callback that asks for another advert is not refused and its
    // new request is not wiped afterwards.
    Callback cb = std::move(pending_);
    pending_ = nullptr;
    if (cb) cb(AdvertResult::Finished);
}

void HouseAdvertService::skip() {
    if (!pending_) return;
    Callback cb = std::move(pending_);
    pending_ = nullptr;
    if (cb) cb(AdvertResult::Skipped);
}

namespace {
std::unique_ptr<AdvertService>& current() {
    static std::unique_ptr<AdvertService> s = std::make_unique<HouseAdvertService>();
    return s;
}
}  // namespace

AdvertService& adverts() { return *current(); }

void setAdverts(std::unique_ptr<AdvertService> service) {
    current() = service ? std::move(service) : std::make_unique<HouseAdvertService>();
}

}  // namespace vk
