// The client of the online leaderboard service. Requests are built and queued
// on the caller's thread; one worker thread posts them one at a time, in
// order, with a 100 ms pause between consecutive requests, and keeps the
// fields of the last good reply in a shared result dictionary. The statuses
// it raises wait in a queue until the main thread delivers them to the
// OnUpdateStatus listeners (dispatchStatus, which every engine frame runs
// right after input), so listeners may touch the scene. Static members only.
#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <string>

#include "game/ProgressEventArgs.h"
#include "level/LevelManager.h"
#include "online/FormFields.h"

class DBHandler {
public:
    enum class QueryStates { PRIVACY = 0, GET_HIGHSCORES = 1, STORE_RESULT = 2, UPDATE_USER = 3, UPDATE_LEVEL = 4, GET_TOP = 5, GET_AWARDS = 6 };

    // Listeners are called on the thread that runs dispatchStatus (the main
    // thread). One removed (by its token) before then is never called, also
    // when the removal happens inside the same dispatch.
    static inline StatusUpdateHandler OnUpdateStatus;

    // The service endpoint (the leaderboard.url setting).
    static std::string url();
    static constexpr const char* kDefaultUrl = "http://127.0.0.1:8080/leaderboard";

    // "false" (or 0, no, off) sends no request at all and starts no worker:
    // headless runs stay free of network timing.
    static constexpr const char* kEnabledSetting = "leaderboard.enabled";
    static bool enabled();

    // Real replies are a few kilobytes; a longer one fails its request and is
    // not read further. The log shows at most kLoggedReplyBytes of a reply.
    static constexpr size_t kMaxReplyBytes = 64 * 1024;
    static constexpr size_t kLoggedReplyBytes = 200;
    // How long shutdown lets the request in flight run before abandoning it.
    static constexpr std::chrono::milliseconds kShutdownGrace{1000};

    // Request operations: they only build and queue a request. The guarded
    // ones send nothing while the player keeps results private.
    static void updatePlayer();
    static void insertResult(float result, LevelManager::ArcadeTypes arcadeType);
    static void getHighscores(LevelManager::ArcadeTypes arcadeType);
    static void getTopScores(LevelManager::ArcadeTypes arcadeType);
    static void getAwards();

    // Request parts: the common fields, the profile fields and the inventory fields.
    static FormFields generateDefault(QueryStates action);
    static void generatePrivacyData(FormFields& request);
    static void generateVariablesData(FormFields& request);
    static std::string getFormattedMode(LevelManager::ArcadeTypes arcadeType);
    static std::string queryStateName(QueryStates state);
    // A float in its shortest round-trip text; whole numbers as plain digits.
    static std::string formatResult(float value);

    // Queues a request and wakes the worker when it is the only one; drops it
    // (with a debug line) when the leaderboard is disabled.
    static void send(FormFields request);
    // Wakes the worker when a request is waiting.
    static void nextQueue();
    // Serves the head of the queue once (worker thread).
    static void bw_DoWork();

    // Delivers the statuses raised since the last call to the listeners, in
    // order, on the calling thread. Engine frames call it; headless code
    // without an engine (tests, tools) calls it directly. Inside a listener
    // it does nothing (the outer call goes on with the later statuses).
    static void dispatchStatus();
    // Statuses raised and not yet delivered.
    static size_t pendingStatusCount();

    // A copy of the fields of the last successfully parsed reply. Inside a
    // status listener: those of the reply that raised the status, even when
    // later replies arrived before it was delivered.
    static std::map<std::string, std::string> dbResultData();
    // Requests waiting or in flight.
    static size_t queueSize();
    // Whether a worker thread exists.
    static bool workerRunning();

    // Waits until every queued request is done; false on timeout.
    static bool waitIdle(std::chrono::milliseconds timeout);
    // Gives the request in flight up to kShutdownGrace to finish, then
    // abandons it as a failed request; drops the ones still waiting and joins
    // the worker. Requests queued later start a new worker.
    static void shutdown();
    // shutdown() plus an empty result dictionary, no pending statuses and no
    // listeners.
    static void resetForTesting();
};
