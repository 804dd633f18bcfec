// HTTP form posts. The game talks to its leaderboard service through one small
// interface so tests can put a double behind it; the desktop client uses
// libcurl with connect and total timeouts always set.
#pragma once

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
    // transport failure, a timeout or an HTTP status of 400 or more is a result
    // with ok false.
    virtual HttpResult postForm(const std::string& url, const FormPairs& fields, const HttpTimeouts& timeouts) = 0;
};

// The desktop client. Follows redirects only within the scheme of the posted
// URL (http or https).
class CurlHttpClient : public HttpClient {
public:
    CurlHttpClient();
    HttpResult postForm(const std::string& url, const FormPairs& fields, const HttpTimeouts& timeouts) override;
};

// Each name and value percent-encoded (everything but letters, digits and
// "-._~"), pairs joined by "&" in field order.
std::string encodeForm(const FormPairs& fields);

// The process-wide client. Callers keep the returned pointer for the length of
// one post, so replacing the client while a post runs is safe.
std::shared_ptr<HttpClient> httpClient();
// Replaces the current client (tests install a double); null restores the curl client.
void setHttpClient(std::shared_ptr<HttpClient> client);

}  // namespace vk
