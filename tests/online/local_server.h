// A real HTTP server on 127.0.0.1 (a free port) for the leaderboard tests. It
// records every post with its arrival and finish times and answers from a
// script of replies; a reply may hang until the server is destroyed, or
// stream a chunked body that never ends.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib { class Server; }

namespace online_test {

struct Received {
    std::string path;
    std::string body;  // as sent, still encoded
    std::string contentType;
    std::multimap<std::string, std::string> params;  // decoded by the server
    std::chrono::steady_clock::time_point arrived;
    std::chrono::steady_clock::time_point finished;
};

struct Reply {
    int status = 200;
    std::string body = "ok=1";
    int delayMs = 0;     // answer after this long
    bool hang = false;   // never answer while the server lives
    bool echoPassKey = false;  // body "echo=" + the posted pass key
    std::string location;      // a Location header (for redirects)
    // A chunked body that never ends: `body` sent again and again, every
    // `dripMs` (0: as fast as the client reads), until the client goes away.
    bool endless = false;
    int dripMs = 0;
};

class LocalServer {
public:
    LocalServer();
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    std::string url(const std::string& path = "/lb") const;
    int port() const { return port_; }

    // Replies used in order; once they run out the default reply answers.
    void queueReply(Reply r);
    void setDefault(Reply r);

    std::vector<Received> received() const;
    bool waitForRequests(size_t count, std::chrono::milliseconds timeout) const;
    // The largest number of requests that were being answered at once.
    int maxConcurrent() const;
    // Bytes of endless bodies written so far, and whether every endless
    // stream has ended (its client stopped reading).
    size_t streamedBytes() const;
    bool waitStreamsEnded(std::chrono::milliseconds timeout) const;

private:
    void handle(const void* request, void* response);

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::deque<Reply> script_;
    Reply default_;
    std::vector<Received> received_;
    int active_ = 0;
    int maxActive_ = 0;
    size_t streamed_ = 0;
    int streams_ = 0;
    bool closing_ = false;
};

// Decodes an application/x-www-form-urlencoded body into its pairs, in order.
std::vector<std::pair<std::string, std::string>> decodeForm(const std::string& body);

}  // namespace online_test
