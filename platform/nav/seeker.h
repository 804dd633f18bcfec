// Seeker: an agent's own path requester, a component on the agent's object.
// It keeps at most one request with the navigation service: a new one
// cancels the one before, and so do disabling and destroying the seeker, so
// no callback ever reaches an agent that is gone.
#pragma once

#include <functional>

#include "platform/core/component.h"
#include "platform/nav/navigation.h"

namespace vk {

class Seeker : public Component {
public:
    using Callback = std::function<void(const NavPathPtr&)>;

    // Asks for a path; `callback` gets it in a later frame (with an error
    // flag set when there is none). Replaces any request still running.
    void startPath(const Vec3& start, const Vec3& end, Callback callback);
    void cancelCurrentPathRequest();
    // True when no request of this seeker is waiting or running.
    bool isDone() const;
    // Drops the callback of the running request without cancelling it: the
    // path is still looked for, nobody is told.
    void removeCallback() { callback_ = nullptr; }
    bool hasCallback() const { return static_cast<bool>(callback_); }

    void onDisable() override;
    void onDestroy() override;

private:
    void delivered(const NavPathPtr& path);

    Navigation::RequestId current_ = Navigation::kNoRequest;
    Callback callback_;
};

}  // namespace vk
