// The request queue and its single worker thread.
#include <atomic>
#include <charconv>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "online/DBHandler.h"
#include "online/DBResponse.h"
#include "platform/core/engine.h"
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

using Results = std::shared_ptr<const dbresponse::ResultData>;

// A status waiting for the main thread, with the results of the reply that
// raised it: a listener reads those, not a later reply's.
struct QueuedStatus {
    std::string status;
    Results results;
};

// Statuses pile up only while nothing dispatches (a tool without an engine
// that keeps asking); past this the oldest go, as a missed notice is
// harmless and the results stay in dbResultData.
constexpr size_t kMaxPendingStatuses = 64;

struct State {
    std::mutex mutex;  // the queue lock: guards everything below but results and statuses
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<Pending> queue;
    bool busy = false;
    bool stopping = false;
    std::thread worker;
    // Raised by shutdown when the grace is over: the post in flight ends.
    std::atomic<bool> abortPost{false};

    std::mutex resultMutex;
    Results results = std::make_shared<const dbresponse::ResultData>();

    std::mutex statusMutex;
    std::deque<QueuedStatus> statuses;
    std::atomic<bool> hasStatuses{false};

    vk::Engine::PumpToken pump = 0;

    // What the worker uses is made to exist first, so that at exit it is
    // destroyed only after the worker has been joined.
    State() {
        vk::httpClient();
        GameManager::recordLock();
        vk::log::debug("leaderboard client ready");
        pump = vk::Engine::addMainThreadPump([] { DBHandler::dispatchStatus(); });
    }

    ~State();
};

State& state() {
    static State s;
    return s;
}

// Asks the worker to stop, gives the post in flight `grace` to finish, then
// aborts it, and joins the worker. The caller clears the queue.
void stopWorker(State& s, std::chrono::milliseconds grace) {
    {
        std::lock_guard lock(s.mutex);
        s.stopping = true;
    }
    s.wake.notify_all();
    bool finished = false;
    {
        std::unique_lock lock(s.mutex);
        finished = s.idle.wait_for(lock, grace, [&] { return !s.busy; });
    }
    if (!finished) {
        vk::log::info("leaderboard: the request in flight is abandoned after {} ms", grace.count());
        s.abortPost = true;
    }
    if (s.worker.joinable()) s.worker.join();
    s.abortPost = false;
}

State::~State() {
    vk::Engine::removeMainThreadPump(pump);
    stopWorker(*this, DBHandler::kShutdownGrace);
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
        vk::HttpLimits limits{DBHandler::kMaxReplyBytes, &s.abortPost};
        vk::HttpResult r = vk::httpClient()->postForm(p.url, p.fields.pairs(), p.timeouts, limits);
        std::string error = r.error.empty() ? "request failed" : r.error;
        // Whatever client answered, a reply over the cap is not taken.
        if (r.ok && r.body.size() > DBHandler::kMaxReplyBytes) {
            r.ok = false;
            error = vk::replyTooLargeError(DBHandler::kMaxReplyBytes);
        }
        std::optional<dbresponse::ResultData> data;
        if (r.ok) data = dbresponse::parse(r.body, &error);
        if (data) {
            {
                std::lock_guard lock(s.resultMutex);
                s.results = std::make_shared<const dbresponse::ResultData>(std::move(*data));
            }
            vk::log::info("RESPONSE: {}", dbresponse::logExcerpt(r.body, DBHandler::kLoggedReplyBytes));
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

// Hands a status to the main thread with the results it goes with.
void queueStatus(State& s, std::string status) {
    Results results;
    {
        std::lock_guard lock(s.resultMutex);
        results = s.results;
    }
    bool dropped = false;
    {
        std::lock_guard lock(s.statusMutex);
        s.statuses.push_back(QueuedStatus{std::move(status), std::move(results)});
        while (s.statuses.size() > kMaxPendingStatuses) {
            s.statuses.pop_front();
            dropped = true;
        }
        s.hasStatuses = true;
    }
    if (dropped) vk::log::warn("leaderboard: no one delivers statuses; the oldest was dropped");
}

// While a status is being delivered: the results it goes with, and a guard
// against a listener that dispatches again.
thread_local const dbresponse::ResultData* tDispatchResults = nullptr;
thread_local bool tDispatching = false;

}  // namespace

void DBHandler::send(FormFields request) {
    if (!enabled()) {
        vk::log::debug("leaderboard: {} not sent, {} is false", request.get("action"), kEnabledSetting);
        return;
    }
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
        // Once shutdown has begun nothing new goes out: it would outlast the grace.
        if (s.queue.empty() || s.busy || s.stopping) return;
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
    if (!status.empty() && !stopping) queueStatus(s, std::move(status));
    {
        std::lock_guard lock(s.mutex);
        s.busy = false;
    }
    s.idle.notify_all();
}

void DBHandler::dispatchStatus() {
    if (tDispatching) return;
    State& s = state();
    if (!s.hasStatuses) return;
    std::deque<QueuedStatus> batch;
    {
        std::lock_guard lock(s.statusMutex);
        batch.swap(s.statuses);
        s.hasStatuses = false;
    }
    tDispatching = true;
    for (const QueuedStatus& q : batch) {
        tDispatchResults = q.results.get();
        try {
            OnUpdateStatus.raise(nullptr, ProgressEventArgs(q.status));
        } catch (const std::exception& e) {
            vk::log::error("leaderboard status listener failed: {}", e.what());
        } catch (...) {
            vk::log::error("leaderboard status listener failed");
        }
    }
    tDispatchResults = nullptr;
    tDispatching = false;
}

size_t DBHandler::pendingStatusCount() {
    State& s = state();
    std::lock_guard lock(s.statusMutex);
    return s.statuses.size();
}

std::map<std::string, std::string> DBHandler::dbResultData() {
    if (tDispatchResults) return *tDispatchResults;
    State& s = state();
    std::lock_guard lock(s.resultMutex);
    return *s.results;
}

bool DBHandler::workerRunning() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.worker.joinable();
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
    // The worker cannot join itself.
    if (s.worker.joinable() && s.worker.get_id() == std::this_thread::get_id()) {
        vk::log::warn("leaderboard: shutdown called on the worker thread is ignored");
        return;
    }
    stopWorker(s, kShutdownGrace);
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
        s.results = std::make_shared<const dbresponse::ResultData>();
    }
    {
        State& s = state();
        std::lock_guard lock(s.statusMutex);
        s.statuses.clear();
        s.hasStatuses = false;
    }
    OnUpdateStatus.clear();
    dbhandler_detail::resetWarnings();
}
