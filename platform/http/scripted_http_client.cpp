/*
 * Queues answers and records posts under one mutex, so a test can prepare, inspect and wait while
 * another thread posts. postForm() stores the post and takes its answer in one locked step, then
 * wakes waitForPosts().
 */
#include "platform/http/scripted_http_client.h"

namespace vk {

void ScriptedHttpClient::answer(HttpResult result) {
    std::lock_guard lock(mutex_);
    script_.push_back(std::move(result));
}

void ScriptedHttpClient::answerBody(std::string body) { answer(HttpResult{true, 200, std::move(body), ""}); }

void ScriptedHttpClient::setDefault(HttpResult result) {
    std::lock_guard lock(mutex_);
    default_ = std::move(result);
}

HttpResult ScriptedHttpClient::postForm(const std::string& url, const FormPairs& fields, const HttpTimeouts& timeouts,
                                        const HttpLimits& limits) {
    HttpResult out;
    {
        std::lock_guard lock(mutex_);
        posts_.push_back(Post{url, fields, timeouts, limits, std::chrono::steady_clock::now()});
        if (script_.empty()) {
            out = default_;
        } else {
            out = std::move(script_.front());
            script_.pop_front();
        }
    }
    changed_.notify_all();
    // Checked after the answer was taken, so a body over the cap still uses up its script entry.
    if (limits.maxBodyBytes && out.body.size() > limits.maxBodyBytes)
        return HttpResult{false, out.httpStatus, "", replyTooLargeError(limits.maxBodyBytes)};
    return out;
}

std::vector<ScriptedHttpClient::Post> ScriptedHttpClient::posts() const {
    std::lock_guard lock(mutex_);
    return posts_;
}

bool ScriptedHttpClient::waitForPosts(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    // The condition is tested before waiting, so posts that came earlier count at once.
    return changed_.wait_for(lock, timeout, [&] { return posts_.size() >= count; });
}

}  // namespace vk
