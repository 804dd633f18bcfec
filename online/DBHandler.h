// The client of the online leaderboard service. Requests are built and queued
// on the caller's thread; one worker thread posts them one at a time, in
// order, with a 100 ms pause between consecutive requests, keeps the fields
// of the last good reply in a shared result dictionary and tells listeners
// through OnUpdateStatus (called on the worker thread). Static members only.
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

    static inline StatusUpdateHandler OnUpdateStatus;

    // The service endpoint (the leaderboard.url setting).
    static std::string url();
    static constexpr const char* kDefaultUrl = "http://127.0.0.1:8080/leaderboard";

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

    // Queues a request and wakes the worker when it is the only one.
    static void send(FormFields request);
    // Wakes the worker when a request is waiting.
    static void nextQueue();
    // Serves the head of the queue once (worker thread).
    static void bw_DoWork();

    // A copy of the fields of the last successfully parsed reply.
    static std::map<std::string, std::string> dbResultData();
    // Requests waiting or in flight.
    static size_t queueSize();

    // Waits until every queued request is done; false on timeout.
    static bool waitIdle(std::chrono::milliseconds timeout);
    // Lets the request in flight finish, drops the ones still waiting and
    // joins the worker. Requests queued later start a new worker.
    static void shutdown();
    // shutdown() plus an empty result dictionary and no listeners.
    static void resetForTesting();
};
