/*
 * Runs an httplib server on a thread of its own and turns each POST into a record plus a scripted
 * answer. handle() runs on the library's threads while tests queue replies, wait and read from
 * theirs, so one mutex guards the script, the records and the counters. One condition variable is
 * signalled when a request arrives or finishes, a stream ends or the server closes. Hanging,
 * delayed and dripping replies all wait on it, which lets the destructor wake them before it joins
 * the thread. The form decoder at the end does not use the library's parsing.
 */
#include "local_server.h"

#include <algorithm>
#include <chrono>

// Debian builds its HTTP library with these options; the header must see the
// same ones so the request and response layouts match the shared library.
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#ifndef CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#endif
#ifndef CPPHTTPLIB_BROTLI_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#endif
#include <httplib.h>

namespace online_test {

LocalServer::LocalServer() : server_(std::make_unique<httplib::Server>()) {
    // The pattern matches every path, but for POST only. The request and response go on as void
    // pointers, so the header needs no httplib types beyond a forward declaration.
    server_->Post(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) { handle(&req, &res); });
    // Binding happens here and not on the thread, so the port is known by the time the constructor
    // returns.
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() only ends a server whose accept loop runs already.
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LocalServer::~LocalServer() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, so a waiter cannot test the flag, miss the signal and then sleep
        // on. It has to come before stop() and join(), because a hanging handler returns only once
        // the flag is up.
        closing_ = true;
    }
    changed_.notify_all();
    server_->stop();
    thread_.join();
}

std::string LocalServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LocalServer::queueReply(Reply r) {
    std::lock_guard lock(mutex_);
    script_.push_back(std::move(r));
}

void LocalServer::setDefault(Reply r) {
    std::lock_guard lock(mutex_);
    default_ = std::move(r);
}

void LocalServer::handle(const void* request, void* response) {
    const auto& req = *static_cast<const httplib::Request*>(request);
    auto& res = *static_cast<httplib::Response*>(response);
    Received got;
    got.path = req.path;
    got.body = req.body;
    got.contentType = req.get_header_value("Content-Type");
    for (const auto& [k, v] : req.params) got.params.emplace(k, v);
    got.arrived = std::chrono::steady_clock::now();

    Reply reply;
    size_t index = 0;
    {
        std::unique_lock lock(mutex_);
        if (script_.empty()) {
            reply = default_;
        } else {
            // The reply is taken under the same lock that records the request, so scripted replies
            // match the order of received().
            reply = script_.front();
            script_.pop_front();
        }
        maxActive_ = std::max(maxActive_, ++active_);
        // An index is kept rather than a reference, because other requests may grow the vector and
        // move its elements while this one waits.
        index = received_.size();
        received_.push_back(got);
        // Signalled before any hang or delay, so waitForRequests() already counts a request that
        // has not been answered.
        changed_.notify_all();
        if (reply.hang) changed_.wait(lock, [&] { return closing_; });
        else if (reply.delayMs > 0)
            changed_.wait_for(lock, std::chrono::milliseconds(reply.delayMs), [&] { return closing_; });
    }
    std::string body = reply.body;
    if (reply.echoPassKey) body = "echo=" + req.get_param_value("passKey");
    res.status = reply.status;
    if (!reply.location.empty()) res.set_header("Location", reply.location);
    if (reply.endless) {
        {
            std::lock_guard lock(mutex_);
            // Counted before any of the body is sent, so a client that has read part of it cannot
            // find the count still at 0.
            ++streams_;
        }
        // The library calls this provider again and again after handle() has returned, so the body
        // and drip time are captured by value. Returning false ends the stream.
        res.set_chunked_content_provider(
            "text/plain",
            [this, body, drip = reply.dripMs](size_t, httplib::DataSink& sink) {
                std::unique_lock lock(mutex_);
                if (drip > 0) changed_.wait_for(lock, std::chrono::milliseconds(drip), [&] { return closing_; });
                if (closing_) return false;
                // A write can block when the client reads slowly; with the mutex held, the other
                // methods and the destructor would block too.
                lock.unlock();
                if (!sink.write(body.data(), body.size())) return false;
                lock.lock();
                streamed_ += body.size();
                return true;
            },
            [this](bool) {
                // Runs whether the stream ended well or badly, so each increment above is matched.
                std::lock_guard lock(mutex_);
                --streams_;
                changed_.notify_all();
            });
    } else {
        res.set_content(body, "text/plain");
    }

    std::lock_guard lock(mutex_);
    // This marks the end of the handler, before the library sends the response. An endless reply
    // therefore stops counting as active here, while its stream goes on.
    --active_;
    received_[index].finished = std::chrono::steady_clock::now();
    changed_.notify_all();
}

std::vector<Received> LocalServer::received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

bool LocalServer::waitForRequests(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return received_.size() >= count; });
}

size_t LocalServer::streamedBytes() const {
    std::lock_guard lock(mutex_);
    return streamed_;
}

bool LocalServer::waitStreamsEnded(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return streams_ == 0; });
}

int LocalServer::maxConcurrent() const {
    std::lock_guard lock(mutex_);
    return maxActive_;
}

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string decodeComponent(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0 && hexValue(s[i + 2]) >= 0) {
            // Both digits must be present and valid, otherwise the percent sign is copied as it
            // stands. For %2B this gives 2 * 16 + 11 = 43, the plus sign.
            out += static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> decodeForm(const std::string& body) {
    std::vector<std::pair<std::string, std::string>> out;
    size_t start = 0;
    // start may equal the size after a trailing ampersand, so "a=1&" yields a second, empty pair.
    // An empty body yields none.
    while (start <= body.size() && !body.empty()) {
        size_t amp = body.find('&', start);
        std::string piece = body.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
        size_t eq = piece.find('=');
        // Splitting comes before decoding, so an escaped & or = stays inside its value. Only the
        // first equals sign separates; without one the whole piece is the name and the value is
        // empty.
        out.emplace_back(decodeComponent(piece.substr(0, eq)),
                         eq == std::string::npos ? std::string() : decodeComponent(piece.substr(eq + 1)));
        if (amp == std::string::npos) break;
        start = amp + 1;
    }
    return out;
}

}  // namespace online_test
