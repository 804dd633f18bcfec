// HTTP form posts. The game talks to its leaderboard service through one small
// interface so tests can put a double behind it; the desktop client uses
// libcurl with connect and total timeouts always set, a cap on the reply's
// size and an abort flag that another thread may raise.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vk {

// Form fields in the order they are sent.
using FormPairs = std::vector<std::pair<std::string, std::string>>;

struct HttpTimeouts {
    int connectMs = 5000;
    int totalMs = 15000;
};

// What bounds a post besides its timeouts.
struct HttpLimits {
    // A reply body longer than this fails the post and is not read further;
    // 0 means no cap.
    size_t maxBodyBytes = 0;
    // Raised by another thread, it ends the post within a few tens of
    // milliseconds as a failure. Must outlive the post.
    const std::atomic<bool>* abort = nullptr;
};

struct HttpResult {
    bool ok = false;
    int httpStatus = 0;  // 0 when no response arrived
    std::string body;
    std::string error;  // why the post failed; empty when ok
};

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // Posts the fields as application/x-www-form-urlencoded. Never throws; a
    // transport failure, a timeout, an HTTP status of 400 or more, a reply
    // over the cap or an abort is a result with ok false.
    virtual HttpResult postForm(const std::string& url, const FormPairs& fields, const HttpTimeouts& timeouts,
                                const HttpLimits& limits = {}) = 0;
};

// The desktop client. Follows redirects only within the scheme of the posted
// URL (http or https). It drives the transfer itself in short waits, so an
// abort is seen promptly even while the server sends nothing.
class CurlHttpClient : public HttpClient {
public:
    CurlHttpClient();
    HttpResult postForm(const std::string& url, const FormPairs& fields, const HttpTimeouts& timeouts,
                        const HttpLimits& limits = {}) override;
};

// Each name and value percent-encoded (everything but letters, digits and
// "-._~"), pairs joined by "&" in field order.
std::string encodeForm(const FormPairs& fields);

// The error of a post whose reply went over HttpLimits::maxBodyBytes.
std::string replyTooLargeError(size_t maxBodyBytes);

// The process-wide client. Callers keep the returned pointer for the length of
// one post, so replacing the client while a post runs is safe.
std::shared_ptr<HttpClient> httpClient();
// Replaces the current client (tests install a double); null restores the curl client.
void setHttpClient(std::shared_ptr<HttpClient> client);

}  // namespace vk
