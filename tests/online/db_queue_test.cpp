/*
 * Exercises the leaderboard's request queue from the call that adds a request to the status and
 * results it leaves behind. The queue and status tests post over HTTP to a LocalServer with
 * prepared replies, while the store tests mostly use a scripted client that records posts and
 * supplies answers. DBHandler, the settings and GameManager are static state shared by the whole
 * program, so the fixtures prepare them for each test. A test sets the endpoint and replies before
 * it queues requests, then waits for the queue to go idle before it reads statuses, results or
 * received requests.
 */
#include <filesystem>
#include <fstream>
#include <functional>

#include "local_server.h"
#include "online_fixture.h"
#include "platform/http/scripted_http_client.h"

using online_test::LocalServer;
using online_test::Reply;
using namespace std::chrono_literals;

namespace {

class QueueTest : public OnlineFixture {
protected:
    std::string actionOf(const online_test::Received& r) { return r.params.find("action")->second; }
    LocalServer server;
};

TEST_F(QueueTest, RequestsAreServedInOrderOneAtATimeWithAPause) {
    useUrl(server.url());
    Reply slow;
    // The delay keeps the first request in flight while the other two are queued, so the queue
    // size of 3 can be read reliably. It would also make overlapping requests show up in
    // maxConcurrent.
    slow.delayMs = 150;
    server.queueReply(slow);
    server.queueReply(slow);
    DBHandler::getHighscores(LevelManager::ArcadeTypes::TANK);
    DBHandler::getAwards();
    DBHandler::updatePlayer();
    EXPECT_EQ(DBHandler::queueSize(), 3u) << "the request in flight stays at the head of the queue";
    waitIdle();
    EXPECT_EQ(DBHandler::queueSize(), 0u);
    auto got = server.received();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(actionOf(got[0]), "GET_HIGHSCORES");
    EXPECT_EQ(actionOf(got[1]), "GET_AWARDS");
    EXPECT_EQ(actionOf(got[2]), "UPDATE_USER");
    EXPECT_EQ(server.maxConcurrent(), 1);
    for (size_t i = 1; i < got.size(); ++i)
        EXPECT_GE(got[i].arrived - got[i - 1].finished, 100ms) << "request " << i;
}

TEST_F(QueueTest, ARequestQueuedWhileIdleStillWaitsOutThePause) {
    useUrl(server.url());
    DBHandler::getAwards();
    // Once the server has seen the first request, the second call can no longer join it in the
    // queue before it is sent. The gap is measured from the end of one request to the arrival of
    // the next.
    ASSERT_TRUE(server.waitForRequests(1, 5s));
    DBHandler::getAwards();  // lands during the pause after the first one
    waitIdle();
    auto got = server.received();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_GE(got[1].arrived - got[0].finished, 100ms);
}

// An empty expected list means that the action succeeds without raising a status.
struct StatusCase {
    const char* name;
    std::function<void()> call;
    std::vector<std::string> expected;
};

class StatusTest : public QueueTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(StatusTest, SuccessRaisesTheStatusOfTheAction) {
    useUrl(server.url());
    server.setDefault(Reply{200, "a0=5&a0n=Ann"});
    GetParam().call();
    waitIdle();
    EXPECT_EQ(statuses(), GetParam().expected);
    // Holds for the actions without a status too: their reply still replaces the results.
    EXPECT_EQ(DBHandler::dbResultData(), (std::map<std::string, std::string>{{"a0", "5"}, {"a0n", "Ann"}}));
}

INSTANTIATE_TEST_SUITE_P(
    Actions, StatusTest,
    ::testing::Values(
        StatusCase{"highscores", [] { DBHandler::getHighscores(LevelManager::ArcadeTypes::TANK); }, {"HIGHSCORES_SUCCESS"}},
        StatusCase{"top", [] { DBHandler::getTopScores(LevelManager::ArcadeTypes::TANK); }, {"TOP_UPDATED"}},
        StatusCase{"awards", [] { DBHandler::getAwards(); }, {"GET_AWARDS"}},
        StatusCase{"update_user", [] { DBHandler::updatePlayer(); }, {}},
        StatusCase{"store_result", [] { DBHandler::insertResult(4, LevelManager::ArcadeTypes::RIFLE); }, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueueTest, ListenersSeeTheNewResultsWhenTheStatusArrives) {
    useUrl(server.url());
    server.setDefault(Reply{200, "a0=77"});
    std::string seen;
    // The results are read inside the callback, not after the wait, so this fails if a status is
    // raised before its results are stored.
    DBHandler::OnUpdateStatus.add([&](const void*, const ProgressEventArgs&) { seen = DBHandler::dbResultData()["a0"]; });
    DBHandler::getHighscores(LevelManager::ArcadeTypes::TANK);
    waitIdle();
    EXPECT_EQ(seen, "77");
}

struct FailureCase {
    const char* name;
    Reply reply;
    bool refused;  // post to a port nobody listens on
    bool shortTimeouts;
};

class FailureTest : public QueueTest, public ::testing::WithParamInterface<FailureCase> {};

// Each failing request is dropped with "ERROR DB: ", keeps the previous
// results, reports only for highscores, and the request after it still goes.
TEST_P(FailureTest, AFailedRequestIsDroppedAndTheNextOneGoes) {
    const FailureCase& c = GetParam();
    std::string badUrl = server.url();
    if (c.refused) {
        // The server is destroyed at the end of this block while its address lives on in badUrl,
        // leaving a port where connections are refused.
        LocalServer gone;
        badUrl = gone.url();
    }
    if (c.shortTimeouts) {
        // The hanging reply ends only by timeout, so the limits are cut to keep the two failing
        // requests short.
        vk::Settings::global().set(vk::settings::kLeaderboardConnectTimeoutMs, "200");
        vk::Settings::global().set(vk::settings::kLeaderboardTimeoutMs, "300");
    }
    server.queueReply(Reply{200, "keep=1"});
    // Replies are handed out in order. Refused requests never reach this server, so replies queued
    // for them would go to the final getAwards instead and make it fail.
    if (!c.refused) {
        server.queueReply(c.reply);
        server.queueReply(c.reply);
    }
    server.queueReply(Reply{200, "agold=2"});

    useUrl(server.url());
    DBHandler::getAwards();
    ASSERT_TRUE(DBHandler::waitIdle(10s));
    DBHandler::dispatchStatus();
    ASSERT_EQ(statuses(), (std::vector<std::string>{"GET_AWARDS"}));

    testing_support::LogCapture log;
    useUrl(badUrl);
    DBHandler::getHighscores(LevelManager::ArcadeTypes::SNIPER);
    DBHandler::getTopScores(LevelManager::ArcadeTypes::SNIPER);
    // The endpoint is switched back while the two bad requests may still be queued. Each request
    // must therefore keep the address that was set when it was queued.
    useUrl(server.url());
    DBHandler::getAwards();
    waitIdle();

    EXPECT_TRUE(log.contains("ERROR DB: "));
    EXPECT_EQ(statuses(), (std::vector<std::string>{"GET_AWARDS", "HIGHSCORES_FAILED", "GET_AWARDS"}));
    // A success replaces the whole result map and does not merge into it, so keep=1 from the first
    // reply is gone.
    EXPECT_EQ(DBHandler::dbResultData(), (std::map<std::string, std::string>{{"agold", "2"}}));
    EXPECT_EQ(DBHandler::queueSize(), 0u);
    std::vector<std::string> actions;
    for (const auto& r : server.received()) actions.push_back(actionOf(r));
    if (c.refused) EXPECT_EQ(actions, (std::vector<std::string>{"GET_AWARDS", "GET_AWARDS"}));
    else EXPECT_EQ(actions, (std::vector<std::string>{"GET_AWARDS", "GET_HIGHSCORES", "GET_TOP", "GET_AWARDS"}));
}

TEST_F(QueueTest, AFailureKeepsThePreviousResults) {
    useUrl(server.url());
    server.queueReply(Reply{200, "keep=1"});
    server.queueReply(Reply{500, "other=2"});
    std::vector<std::map<std::string, std::string>> seen;
    // Stores a copy of the results at each status, so the state at the failure can be compared
    // with the state at the success before it.
    DBHandler::OnUpdateStatus.add([&](const void*, const ProgressEventArgs&) { seen.push_back(DBHandler::dbResultData()); });
    DBHandler::getHighscores(LevelManager::ArcadeTypes::TANK);
    DBHandler::getHighscores(LevelManager::ArcadeTypes::TANK);
    waitIdle();
    std::map<std::string, std::string> keep{{"keep", "1"}};
    EXPECT_EQ(seen, (std::vector<std::map<std::string, std::string>>{keep, keep}));
    EXPECT_EQ(statuses(), (std::vector<std::string>{"HIGHSCORES_SUCCESS", "HIGHSCORES_FAILED"}));
}

Reply hanging() {
    Reply r;
    r.hang = true;
    return r;
}

// A 200 status is not enough for success: an empty body, a piece without an equals sign and a
// repeated key all count as failures. The refused case leaves its reply empty because it is never
// queued.
INSTANTIATE_TEST_SUITE_P(
    Failures, FailureTest,
    ::testing::Values(FailureCase{"connection_refused", {}, true, false},
                      FailureCase{"http_500", Reply{500, "a=1"}, false, false},
                      FailureCase{"empty_body", Reply{200, ""}, false, false},
                      FailureCase{"piece_without_equals", Reply{200, "a=1&b"}, false, false},
                      FailureCase{"repeated_key", Reply{200, "a=1&a=2"}, false, false},
                      FailureCase{"never_answers", hanging(), false, true}),
    [](const auto& info) { return std::string(info.param.name); });

class StoreResultTest : public OnlineFixture {
protected:
    void SetUp() override {
        OnlineFixture::SetUp();
        // Leaves a save file of exactly one byte, so a later size of 1 shows that no save has
        // overwritten it.
        std::ofstream(GameManager::fileLocation).put('\0');
        client = std::make_shared<vk::ScriptedHttpClient>();
        vk::setHttpClient(client);
    }
    // The daily bests as saved on disk.
    ArcadeData reloaded() {
        // Dropping the data in memory first makes sure that the values returned come from Load.
        GameManager::playerData.reset();
        GameManager::Load();
        return GameManager::playerData->arcadeData;
    }
    std::shared_ptr<vk::ScriptedHttpClient> client;
};

TEST_F(StoreResultTest, SuccessSetsTheDailyBestOfTheModeAndSaves) {
    struct Case {
        LevelManager::ArcadeTypes mode;
        float tank, rifle, sniper;
    };
    // The starting bests are 7 for tank, 9 for rifle and 11 for sniper. Each case expects 1500 in
    // the slot of its own mode and the other two unchanged.
    for (const Case& c : {Case{LevelManager::ArcadeTypes::SNIPER, 7, 9, 1500}, Case{LevelManager::ArcadeTypes::RIFLE, 7, 1500, 11},
                          Case{LevelManager::ArcadeTypes::TANK, 1500, 9, 11}}) {
        SCOPED_TRACE(DBHandler::getFormattedMode(c.mode));
        // Each case renews the fixture by hand, on top of the calls gtest makes around the test,
        // so SetUp and TearDown must both bear being repeated. The new client is what makes one
        // post per case the right count.
        SetUp();
        client->answerBody("ok=1");
        DBHandler::insertResult(1500, c.mode);
        waitIdle();
        ASSERT_EQ(client->posts().size(), 1u);
        ArcadeData saved = reloaded();
        EXPECT_EQ(saved.dailyBestTank, c.tank);
        EXPECT_EQ(saved.dailyBestRifle, c.rifle);
        EXPECT_EQ(saved.dailyBestSniper, c.sniper);
        TearDown();
    }
}

TEST_F(StoreResultTest, AFailedStoreChangesNothing) {
    // Two kinds of failure follow: an HTTP error, then an answer whose body is no key=value pair.
    client->answer(vk::HttpResult{false, 503, "", "HTTP status 503"});
    client->answerBody("bad");
    DBHandler::insertResult(1500, LevelManager::ArcadeTypes::SNIPER);
    DBHandler::insertResult(1600, LevelManager::ArcadeTypes::SNIPER);
    waitIdle();
    EXPECT_EQ(client->posts().size(), 2u);
    EXPECT_EQ(GameManager::playerData->arcadeData.dailyBestSniper, 11);
    EXPECT_EQ(std::filesystem::file_size(GameManager::fileLocation), 1u) << "nothing was saved";
}

TEST_F(StoreResultTest, RequestsCarryTheEndpointAndTimeoutsFromTheSettings) {
    useUrl("http://127.0.0.1:9/board");
    vk::Settings::global().set(vk::settings::kLeaderboardConnectTimeoutMs, "250");
    vk::Settings::global().set(vk::settings::kLeaderboardTimeoutMs, "0");  // no "forever": the default applies
    DBHandler::getAwards();
    waitIdle();
    auto posts = client->posts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].url, "http://127.0.0.1:9/board");
    EXPECT_EQ(posts[0].timeouts.connectMs, 250);
    EXPECT_EQ(posts[0].timeouts.totalMs, 15000);
}

TEST_F(StoreResultTest, ShutdownFinishesTheRequestInFlightAndDropsTheRest) {
    LocalServer slowServer;
    // Removes the scripted client installed by SetUp, so that these requests really reach
    // slowServer.
    vk::setHttpClient(nullptr);
    useUrl(slowServer.url());
    Reply slow;
    slow.delayMs = 200;
    slowServer.setDefault(slow);
    DBHandler::getAwards();
    DBHandler::getAwards();
    DBHandler::getAwards();
    // Without this wait, shutdown could come before the first request was sent, and there would be
    // none in flight to finish.
    ASSERT_TRUE(slowServer.waitForRequests(1, 5s));
    DBHandler::shutdown();
    EXPECT_EQ(DBHandler::queueSize(), 0u);
    EXPECT_EQ(slowServer.received().size(), 1u);
    // Read straight after shutdown with no waitIdle, so shutdown itself must wait for the running
    // request.
    EXPECT_EQ(DBHandler::dbResultData().count("ok"), 1u) << "the request in flight completed";
    // A later request starts a new worker.
    DBHandler::getAwards();
    waitIdle();
    // One request from before the shutdown and one after it: the two dropped ones do not return
    // with the new worker.
    EXPECT_EQ(slowServer.received().size(), 2u);
}

}  // namespace
