// The video advert service. The game asks for an advert and learns how it
// ended through one callback with one of three results; the service decides
// whether it has anything to show. show() may throw.
#pragma once

#include <functional>
#include <memory>

namespace vk {

enum class AdvertResult { Failed = 0, Skipped = 1, Finished = 2 };

class AdvertService {
public:
    using Callback = std::function<void(AdvertResult)>;
    virtual ~AdvertService() = default;
    virtual void show(Callback onResult) = 0;
    // Called once a frame with unscaled frame time.
    virtual void tick(float /*seconds*/) {}
};

// The desktop service: a "house advert" for the game itself that plays for a
// few seconds and then reports Finished. skip() ends it early as Skipped; with
// adverts disabled in the settings ("adverts.enabled" false) every request
// fails at once. A request while one is showing fails.
class HouseAdvertService : public AdvertService {
public:
    explicit HouseAdvertService(float durationSeconds = 3.0f);
    void show(Callback onResult) override;
    void tick(float seconds) override;
    void skip();
    bool isShowing() const { return static_cast<bool>(pending_); }

private:
    float duration_;
    float elapsed_ = 0;
    Callback pending_;
};

AdvertService& adverts();
// Replaces the current service (tests install a double); null restores the house service.
void setAdverts(std::unique_ptr<AdvertService> service);

}  // namespace vk
