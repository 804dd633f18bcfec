// A test double of the HTTP client: it records every post and answers from a
// script of results (then a default result), without touching the network.
// Safe to use from the leaderboard worker thread while a test inspects it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "platform/http/http_client.h"

namespace vk {

class ScriptedHttpClient : public HttpClient {
public:
    struct Post {
        std::string url;
        FormPairs fields;
        HttpTimeouts timeouts;
        HttpLimits limits;
        std::chrono::steady_clock::time_point at;
    };

    // Answers the next post with `result` (answers are used in order).
    void answer(HttpResult result);
    // A successful answer with the given body.
    void answerBody(std::string body);
    // The answer once the script has run out (a failure by default).
    void setDefault(HttpResult result);

    // A scripted body over the limits' cap fails as the real client does.
    HttpResult postForm(const std::string& url, const FormPairs& fields, const HttpTimeouts& timeouts,
                        const HttpLimits& limits = {}) override;

    std::vector<Post> posts() const;
    // Waits until at least `count` posts arrived; false on timeout.
    bool waitForPosts(size_t count, std::chrono::milliseconds timeout) const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::deque<HttpResult> script_;
    HttpResult default_{false, 0, "", "no scripted answer"};
    std::vector<Post> posts_;
};

}  // namespace vk
