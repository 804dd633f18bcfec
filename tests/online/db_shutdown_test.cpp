#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sys/wait.h>

#include "local_server.h"
#include "online_fixture.h"

using online_test::LocalServer;
using online_test::Reply;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// Shutdown waits a second and then abandons the post; this bound only guards
// against the old wait for the request's full timeout.
constexpr auto kPromptly = 5s;

Reply silent() {
    Reply r;
    r.hang = true;
    return r;
}

Reply drips() {
    Reply r{200, "a"};
    r.endless = true;
    r.dripMs = 200;
    return r;
}

struct ExitCase {
    const char* name;
    Reply reply;
    std::function<void()> call;
};

class ShutdownTest : public OnlineFixture, public ::testing::WithParamInterface<ExitCase> {
protected:
    void SetUp() override {
        OnlineFixture::SetUp();
        // Long limits: only the abandon at shutdown can end the post early.
        vk::Settings::global().set(vk::settings::kLeaderboardConnectTimeoutMs, "5000");
        vk::Settings::global().set(vk::settings::kLeaderboardTimeoutMs, "15000");
        std::ofstream(GameManager::fileLocation).put('\0');
    }
    LocalServer server;
};

// The request in flight is abandoned like a failed one: no status, no result,
// no daily best; the record on disk stays as it was; later requests still go.
TEST_P(ShutdownTest, TheRequestInFlightIsAbandonedAfterTheGrace) {
    const ExitCase& c = GetParam();
    useUrl(server.url());
    server.queueReply(c.reply);
    server.queueReply(Reply{200, "later=1"});
    testing_support::LogCapture log;
    c.call();
    DBHandler::getAwards();  // waiting behind it: dropped
    ASSERT_TRUE(server.waitForRequests(1, 5s));

    auto start = Clock::now();
    DBHandler::shutdown();
    EXPECT_LT(Clock::now() - start, kPromptly);

    EXPECT_TRUE(log.contains("leaderboard: the request in flight is abandoned"));
    EXPECT_TRUE(log.contains("ERROR DB: the request was abandoned"));
    EXPECT_FALSE(DBHandler::workerRunning());
    EXPECT_EQ(DBHandler::queueSize(), 0u);
    DBHandler::dispatchStatus();
    EXPECT_TRUE(statuses().empty());
    EXPECT_TRUE(DBHandler::dbResultData().empty());
    EXPECT_EQ(GameManager::playerData->arcadeData.dailyBestRifle, 9);
    EXPECT_EQ(std::filesystem::file_size(GameManager::fileLocation), 1u) << "nothing was saved";

    DBHandler::getHighscores(LevelManager::ArcadeTypes::RIFLE);
    waitIdle();
    EXPECT_EQ(DBHandler::dbResultData(), (std::map<std::string, std::string>{{"later", "1"}}));
    EXPECT_EQ(server.received().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Servers, ShutdownTest,
    ::testing::Values(
        ExitCase{"never_answers_highscores", silent(), [] { DBHandler::getHighscores(LevelManager::ArcadeTypes::TANK); }},
        ExitCase{"never_answers_store_result", silent(), [] { DBHandler::insertResult(2000, LevelManager::ArcadeTypes::RIFLE); }},
        ExitCase{"drips_forever", drips(), [] { DBHandler::getAwards(); }}),
    [](const auto& info) { return std::string(info.param.name); });

std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char ch : s) q += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return q + "'";
}

// The real program on a fresh data folder registers the new player at start;
// with a server that never answers it used to wait out the whole 15 s timeout
// before exiting.
TEST(GameExit, TheGameExitsPromptlyWhenTheLeaderboardNeverAnswers) {
    // A short headless run can end before the worker has even posted the
    // registration (then it is dropped unsent, which is fine but not what this
    // test is about), so the run is repeated until the request was in flight.
    bool inFlight = false;
    for (int attempt = 0; attempt < 5 && !inFlight; ++attempt) {
        SCOPED_TRACE(attempt);
        LocalServer server;
        server.setDefault(silent());
        testing_support::TempDir dir;
        std::string command = "env -u VANTORAK_LEADERBOARD_ENABLED -u VANTORAK_LEADERBOARD_TIMEOUTMS"
                              " -u VANTORAK_LEADERBOARD_CONNECTTIMEOUTMS XDG_CONFIG_HOME=" +
                              quoted(dir.path().string()) + " VANTORAK_LEADERBOARD_URL=" + quoted(server.url()) + " " +
                              quoted(VANTORAK_GAME) + " --headless --frames 600 --data-dir " +
                              quoted((dir.path() / "data").string()) + " > /dev/null";
        auto start = Clock::now();
        int status = std::system(command.c_str());
        auto took = Clock::now() - start;
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_LT(took, kPromptly);
        if (server.received().empty()) continue;
        inFlight = true;
        EXPECT_EQ(server.received()[0].params.find("action")->second, "UPDATE_USER");
        std::string log = testing_support::readFile(dir.path() / "data" / "vantorak.log");
        EXPECT_NE(log.find("the request in flight is abandoned"), std::string::npos) << log;
    }
    EXPECT_TRUE(inFlight) << "the new player's registration never reached the server";
}

}  // namespace
