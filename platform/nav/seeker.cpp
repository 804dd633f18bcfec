/*
 * Ties a component to its scene's navigation service: current_ holds the id of the outstanding
 * request from startPath() until delivery or cancellation sets it back to kNoRequest.
 */
#include "platform/nav/seeker.h"

#include <utility>

#include "platform/core/gameobject.h"
#include "platform/core/scene.h"

namespace vk {

void Seeker::startPath(const Vec3& start, const Vec3& end, Callback callback) {
    cancelCurrentPathRequest();
    callback_ = std::move(callback);
    current_ = Navigation::of(gameObject().scene()).request(start, end, [this](const NavPathPtr& p) { delivered(p); });
}

void Seeker::cancelCurrentPathRequest() {
    if (current_ == Navigation::kNoRequest) return;
    if (Navigation* nav = Navigation::find(gameObject().scene())) nav->cancel(current_);
    current_ = Navigation::kNoRequest;
}

bool Seeker::isDone() const { return current_ == Navigation::kNoRequest; }

void Seeker::delivered(const NavPathPtr& path) {
    // Cleared before the callback runs, so isDone() is already true inside it and a startPath()
    // made there has nothing to cancel.
    current_ = Navigation::kNoRequest;
    // A copy: the callback may start the next path, which replaces callback_.
    Callback cb = callback_;
    if (cb) cb(path);
}

void Seeker::onDisable() { cancelCurrentPathRequest(); }

void Seeker::onDestroy() { cancelCurrentPathRequest(); }

}  // namespace vk
