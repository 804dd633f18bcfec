#include <optional>

#include "local_server.h"
#include "online_fixture.h"

using online_test::LocalServer;
using namespace std::chrono_literals;

namespace {

struct EnabledCase {
    const char* name;
    std::optional<std::string> value;  // nullopt: the setting is absent
    bool sends;
};

class EnabledTest : public OnlineFixture, public ::testing::WithParamInterface<EnabledCase> {
protected:
    LocalServer server;
};

// Every operation, guarded or not, goes through send(); a disabled
// leaderboard drops each one there with one debug line, starts no worker,
// and does not warn about a missing pass key it would never send.
TEST_P(EnabledTest, ADisabledLeaderboardSendsNothing) {
    const EnabledCase& c = GetParam();
    useUrl(server.url());
    vk::Settings::global().set(vk::settings::kLeaderboardPassKey, "");
    if (c.value) vk::Settings::global().set(DBHandler::kEnabledSetting, *c.value);
    EXPECT_EQ(DBHandler::enabled(), c.sends);
    testing_support::LogCapture log;

    DBHandler::updatePlayer();
    DBHandler::insertResult(10, LevelManager::ArcadeTypes::TANK);
    DBHandler::getHighscores(LevelManager::ArcadeTypes::TANK);
    DBHandler::getTopScores(LevelManager::ArcadeTypes::TANK);
    DBHandler::getAwards();
    waitIdle();

    size_t dropLines = 0;
    for (const std::string& line : log.lines())
        if (line.find("not sent, leaderboard.enabled is false") != std::string::npos) ++dropLines;
    EXPECT_EQ(log.contains("pass key (leaderboard.passKey) is not set"), c.sends);
    if (c.sends) {
        EXPECT_TRUE(server.waitForRequests(5, 5s));
        EXPECT_EQ(dropLines, 0u);
        EXPECT_EQ(statuses(), (std::vector<std::string>{"HIGHSCORES_SUCCESS", "TOP_UPDATED", "GET_AWARDS"}));
        return;
    }
    EXPECT_FALSE(DBHandler::workerRunning());
    EXPECT_EQ(DBHandler::queueSize(), 0u);
    EXPECT_EQ(dropLines, 5u);
    EXPECT_TRUE(statuses().empty());
    // Nothing is in flight that could still arrive: no worker ever started.
    EXPECT_TRUE(server.received().empty());
}

INSTANTIATE_TEST_SUITE_P(Values, EnabledTest,
                         ::testing::Values(EnabledCase{"absent", std::nullopt, true}, EnabledCase{"true", "true", true},
                                           EnabledCase{"one", "1", true}, EnabledCase{"false", "false", false},
                                           EnabledCase{"false_capitals", "FALSE", false},
                                           EnabledCase{"zero", "0", false}, EnabledCase{"off", "off", false},
                                           EnabledCase{"no", "no", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
