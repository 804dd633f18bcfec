// The request queue and its single worker thread.
#include <charconv>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "online/DBHandler.h"
#include "online/DBResponse.h"
#include "platform/http/http_client.h"
#include "platform/log.h"
#include "platform/settings.h"

namespace dbhandler_detail {
void resetWarnings();
}

namespace {

constexpr std::chrono::milliseconds kPauseBetweenRequests{100};

// A queued request with the endpoint and timeouts read when it was queued
// (settings are read on the caller's thread only).
struct Pending {
    FormFields fields;
    std::string url;
    vk::HttpTimeouts timeouts;
};

struct State {
    std::mutex mutex;  // the queue lock: guards everything below but results
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<Pending> queue;
    bool busy = false;
    bool stopping = false;
    std::thread worker;

    std::mutex resultMutex;
    std::map<std::string, std::string> results;

    // What the worker uses is made to exist first, so that at exit it is
    // destroyed only after the worker has been joined.
    State() {
        vk::httpClient();
        GameManager::recordLock();
        vk::log::debug("leaderboard client ready");
    }

    ~State() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        if (worker.joinable()) worker.join();
    }
};

State& state() {
    static State s;
    return s;
}

int timeoutSetting(const char* key, int fallback) {
    int v = vk::Settings::global().getInt(key, fallback);
    return v > 0 ? v : fallback;
}

void workerLoop() {
    State& s = state();
    for (;;) {
        {
            std::unique_lock lock(s.mutex);
            s.wake.wait(lock, [&] { return s.stopping || !s.queue.empty(); });
            if (s.stopping) return;
        }
        DBHandler::bw_DoWork();
    }
}

// Starts the worker if it is not running and wakes it. Called with the queue lock held.
void wakeWorker(State& s) {
    if (s.queue.empty()) return;
    if (!s.worker.joinable()) s.worker = std::thread(workerLoop);
    s.wake.notify_all();
}

std::string requestLine(const Pending& p) {
    std::string line = p.url;
    bool first = true;
    for (const auto& [name, value] : p.fields.pairs()) {
        if (name == "passKey") continue;
        line += first ? '?' : '&';
        first = false;
        line += name;
        line += '=';
        line += value;
    }
    return line;
}

void storeDailyBest(const FormFields& request) {
    std::string text = request.get("res");
    float result = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), result);
    if (ec != std::errc() || ptr != text.data() + text.size()) {
        vk::log::error("ERROR DB: stored result is not a number: {}", text);
        return;
    }
    std::lock_guard lock(GameManager::recordLock());
    auto data = GameManager::playerData;
    if (!data) return;
    std::string mode = request.get("mode");
    if (mode == "SNIPER") data->arcadeData.dailyBestSniper = result;
    else if (mode == "RIFLE") data->arcadeData.dailyBestRifle = result;
    else data->arcadeData.dailyBestTank = result;
    GameManager::Save();
}

// Posts one request and applies its reply; returns the status to raise ("" for none).
std::string handle(const Pending& p) {
    State& s = state();
    std::string action = p.fields.get("action");
    bool ok = false;
    try {
        vk::HttpResult r = vk::httpClient()->postForm(p.url, p.fields.pairs(), p.timeouts);
        std::string error = r.error.empty() ? "request failed" : r.error;
        std::optional<dbresponse::ResultData> data;
        if (r.ok) data = dbresponse::parse(r.body, &error);
        if (data) {
            {
                std::lock_guard lock(s.resultMutex);
                s.results = std::move(*data);
            }
            vk::log::info("RESPONSE: {}", r.body);
            ok = true;
        } else {
            vk::log::error("ERROR DB: {}", error);
        }
        if (ok && action == "STORE_RESULT") storeDailyBest(p.fields);
    } catch (const std::exception& e) {
        vk::log::error("ERROR DB: {}", e.what());
    } catch (...) {
        vk::log::error("ERROR DB: unknown failure");
    }
    if (action == "GET_HIGHSCORES") return ok ? "HIGHSCORES_SUCCESS" : "HIGHSCORES_FAILED";
    if (!ok) return "";
    if (action == "GET_TOP") return "TOP_UPDATED";
    if (action == "GET_AWARDS") return "GET_AWARDS";
    return "";
}

}  // namespace

void DBHandler::send(FormFields request) {
    Pending p{std::move(request), url(), {}};
    p.timeouts.connectMs = timeoutSetting(vk::settings::kLeaderboardConnectTimeoutMs, p.timeouts.connectMs);
    p.timeouts.totalMs = timeoutSetting(vk::settings::kLeaderboardTimeoutMs, p.timeouts.totalMs);
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.queue.push_back(std::move(p));
    if (s.queue.size() == 1) wakeWorker(s);
}

void DBHandler::nextQueue() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    wakeWorker(s);
}

void DBHandler::bw_DoWork() {
    State& s = state();
    Pending head;
    {
        std::lock_guard lock(s.mutex);
        if (s.queue.empty() || s.busy) return;
        head = s.queue.front();
        s.busy = true;
    }
    vk::log::info("{}", requestLine(head));
    std::string status = handle(head);

    bool stopping = false;
    {
        std::unique_lock lock(s.mutex);
        if (!s.queue.empty()) s.queue.pop_front();
        // The pause keeps consecutive requests apart even when the next one
        // is queued only now; shutdown cuts it short.
        s.wake.wait_for(lock, kPauseBetweenRequests, [&] { return s.stopping; });
        stopping = s.stopping;
    }
    if (!status.empty() && !stopping) {
        try {
            OnUpdateStatus.raise(nullptr, ProgressEventArgs(status));
        } catch (const std::exception& e) {
            vk::log::error("leaderboard status listener failed: {}", e.what());
        } catch (...) {
            vk::log::error("leaderboard status listener failed");
        }
    }
    {
        std::lock_guard lock(s.mutex);
        s.busy = false;
    }
    s.idle.notify_all();
}

std::map<std::string, std::string> DBHandler::dbResultData() {
    State& s = state();
    std::lock_guard lock(s.resultMutex);
    return s.results;
}

size_t DBHandler::queueSize() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.queue.size();
}

bool DBHandler::waitIdle(std::chrono::milliseconds timeout) {
    State& s = state();
    std::unique_lock lock(s.mutex);
    return s.idle.wait_for(lock, timeout, [&] { return s.queue.empty() && !s.busy; });
}

void DBHandler::shutdown() {
    State& s = state();
    // The worker cannot join itself; a listener that asks is refused.
    if (s.worker.joinable() && s.worker.get_id() == std::this_thread::get_id()) {
        vk::log::warn("leaderboard: shutdown called on the worker thread is ignored");
        return;
    }
    {
        std::lock_guard lock(s.mutex);
        s.stopping = true;
    }
    s.wake.notify_all();
    if (s.worker.joinable()) s.worker.join();
    size_t dropped = 0;
    {
        std::lock_guard lock(s.mutex);
        dropped = s.queue.size();
        s.queue.clear();
        s.busy = false;
        s.stopping = false;
    }
    s.idle.notify_all();
    if (dropped) vk::log::info("leaderboard: {} waiting request(s) dropped at shutdown", dropped);
}

void DBHandler::resetForTesting() {
    shutdown();
    {
        State& s = state();
        std::lock_guard lock(s.resultMutex);
        s.results.clear();
    }
    OnUpdateStatus.clear();
    dbhandler_detail::resetWarnings();
}
