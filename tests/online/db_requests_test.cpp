/*
 * Checks what the leaderboard client puts on the wire and what it writes to its log. Small tests
 * cover the ordered field list and the text forms of scores and modes. The fixture tests then call
 * the DBHandler operations against a local server, wait for the worker and compare the decoded
 * form bodies with expected name and value pairs. The pairs are compared as vectors, so a field
 * out of order fails as surely as a missing one.
 */
#include <functional>

#include "local_server.h"
#include "online/FormFields.h"
#include "online_fixture.h"

using online_test::LocalServer;
using Pairs = std::vector<std::pair<std::string, std::string>>;

namespace {

TEST(FormFieldsTest, KeepsInsertionOrderAndReplacesInPlace) {
    FormFields f;
    f.set("b", "1");
    f.set("a", "2");
    // Setting an existing name overwrites the value in its old slot, so "b" stays ahead of "a"
    // instead of moving to the end.
    f.set("b", "3");
    EXPECT_EQ(f.pairs(), (vk::FormPairs{{"b", "3"}, {"a", "2"}}));
    EXPECT_EQ(f.get("a"), "2");
    // get() returns the same empty string for a missing field as for an empty one; find() tells
    // them apart by returning null.
    EXPECT_EQ(f.get("missing"), "");
    EXPECT_EQ(f.find("missing"), nullptr);
}

struct FormatCase {
    float value;
    const char* text;
};

class FormatResultTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatResultTest, ShortestFormWholeNumbersAsDigits) {
    EXPECT_EQ(DBHandler::formatResult(GetParam().value), GetParam().text);
}

// Large whole numbers must not turn into exponent form, so 1e7 gives eight digits. Floats near
// 123456789 are 8 apart, and the nearest is 123456792, which is why the text differs from the
// literal. 0.1f prints as "0.1" because that is the shortest text that reads back as the same
// float.
INSTANTIATE_TEST_SUITE_P(Values, FormatResultTest,
                         ::testing::Values(FormatCase{1500.0f, "1500"}, FormatCase{0.0f, "0"}, FormatCase{-3.0f, "-3"},
                                           FormatCase{1e7f, "10000000"}, FormatCase{123456789.0f, "123456792"},
                                           FormatCase{1.5f, "1.5"}, FormatCase{0.1f, "0.1"},
                                           FormatCase{1250.25f, "1250.25"}));

TEST(FormattedMode, NamesEachArcadeTypeAndNothingElse) {
    EXPECT_EQ(DBHandler::getFormattedMode(LevelManager::ArcadeTypes::TANK), "TANK");
    EXPECT_EQ(DBHandler::getFormattedMode(LevelManager::ArcadeTypes::SNIPER), "SNIPER");
    EXPECT_EQ(DBHandler::getFormattedMode(LevelManager::ArcadeTypes::RIFLE), "RIFLE");
    // A value outside the three modes gives an empty string rather than a neighbouring name.
    EXPECT_EQ(DBHandler::getFormattedMode(static_cast<LevelManager::ArcadeTypes>(7)), "");
}

class RequestFieldsTest : public OnlineFixture {
protected:
    // These four fields lead each request in this order. Other tests lean on that: one takes the
    // first pair as the passKey, another skips a fixed number of leading pairs.
    Pairs common(const std::string& action) {
        return {{"passKey", kPassKey}, {"version", "0.1"}, {"action", action}, {"uID", "0f8fad5b-d9cb-469f-a165-70867728950e"}};
    }
    // Takes the first list by value, so the shared profile and inventory lists stay unchanged when
    // calls are nested.
    static Pairs plus(Pairs a, const Pairs& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
    const Pairs profile = {{"pRes", "True"}, {"uName", "Ann"}, {"uAvatar", "2"}};
    // nC is the number of cN fields that follow: three unlocked entries give nC=3, then c0, c1 and
    // c2.
    const Pairs inventory = {{"coins", "42"}, {"nC", "3"}, {"c0", "1"}, {"c1", "4"}, {"c2", "7"}};

    LocalServer server;
};

TEST_F(RequestFieldsTest, EachOperationSendsExactlyItsFieldsInOrder) {
    useUrl(server.url());
    struct Case {
        std::function<void()> call;
        Pairs expected;
    };
    std::vector<Case> cases = {
        {[] { DBHandler::updatePlayer(); }, plus(common("UPDATE_USER"), profile)},
        {[] { DBHandler::insertResult(1500, LevelManager::ArcadeTypes::SNIPER); },
         plus(plus(plus(common("STORE_RESULT"), profile), inventory), {{"mode", "SNIPER"}, {"res", "1500"}})},
        {[] { DBHandler::getHighscores(LevelManager::ArcadeTypes::TANK); }, plus(common("GET_HIGHSCORES"), {{"mode", "TANK"}})},
        {[] { DBHandler::getTopScores(LevelManager::ArcadeTypes::RIFLE); }, plus(common("GET_TOP"), {{"mode", "RIFLE"}})},
        {[] { DBHandler::getAwards(); }, common("GET_AWARDS")},
    };
    // The calls only queue work. Requests go out in call order, so the i-th one received belongs
    // to the i-th case.
    for (auto& c : cases) c.call();
    waitIdle();
    auto got = server.received();
    // Fatal on purpose: the loop below indexes got by case number and must not run past its end.
    ASSERT_EQ(got.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(online_test::decodeForm(got[i].body), cases[i].expected) << "request " << i;
        EXPECT_EQ(got[i].contentType, "application/x-www-form-urlencoded");
    }
}

TEST_F(RequestFieldsTest, NoUnlockedCharactersSendsZeroCount) {
    useUrl(server.url());
    GameManager::playerData->unlockedVehicles.clear();
    // insertResult sends nothing while results are private, so the request under test depends on
    // this flag.
    GameManager::playerData->profileData.publicResults = true;
    DBHandler::insertResult(3, LevelManager::ArcadeTypes::TANK);
    waitIdle();
    auto got = server.received();
    ASSERT_EQ(got.size(), 1u);
    auto pairs = online_test::decodeForm(got[0].body);
    // Skips seven pairs, the four common ones and the three of the profile. With nothing unlocked
    // nC is still sent, as 0, and no cN field follows it.
    EXPECT_EQ(Pairs(pairs.begin() + 7, pairs.end()), (Pairs{{"coins", "42"}, {"nC", "0"}, {"mode", "TANK"}, {"res", "3"}}));
}

TEST_F(RequestFieldsTest, NamesWithReservedCharactersArriveIntact) {
    useUrl(server.url());
    const std::string name = "A & B = C+D %20 \xc3\xbc\xe2\x98\x85";
    GameManager::playerData->profileData.playerName = name;
    GameManager::playerData->profileData.publicResults = false;
    DBHandler::updatePlayer();
    waitIdle();
    auto got = server.received();
    ASSERT_EQ(got.size(), 1u);
    // Checks the raw body, since decoding could hide a wrong escape. A space becomes %20, a plus
    // %2B, and the literal "%20" in the name becomes %2520, so decoding once gives back the name
    // and not a space.
    EXPECT_NE(got[0].body.find("&uName=A%20%26%20B%20%3D%20C%2BD%20%2520%20%C3%BC%E2%98%85&"), std::string::npos)
        << got[0].body;
    EXPECT_EQ(got[0].params.find("uName")->second, name);
    EXPECT_EQ(got[0].params.find("pRes")->second, "False");
}

TEST_F(RequestFieldsTest, PrivateResultsSendOnlyHighscoresAndProfile) {
    useUrl(server.url());
    GameManager::playerData->profileData.publicResults = false;
    DBHandler::getAwards();
    DBHandler::getTopScores(LevelManager::ArcadeTypes::TANK);
    DBHandler::insertResult(10, LevelManager::ArcadeTypes::TANK);
    DBHandler::getHighscores(LevelManager::ArcadeTypes::TANK);
    DBHandler::updatePlayer();
    waitIdle();
    std::vector<std::string> actions;
    for (const auto& r : server.received()) actions.push_back(r.params.find("action")->second);
    // Of the five calls, the awards, top scores and stored result are dropped before sending, and
    // the remaining two keep their call order.
    EXPECT_EQ(actions, (std::vector<std::string>{"GET_HIGHSCORES", "UPDATE_USER"}));
}

TEST_F(RequestFieldsTest, LogsTheRequestLineWithoutThePassKey) {
    useUrl(server.url());
    testing_support::LogCapture log;
    DBHandler::getHighscores(LevelManager::ArcadeTypes::TANK);
    waitIdle();
    // The logged line starts at version because the passKey pair, first in the body, is left out.
    EXPECT_TRUE(log.contains(server.url() + "?version=0.1&action=GET_HIGHSCORES&uID=0f8fad5b-d9cb-469f-a165-70867728950e&mode=TANK"));
    EXPECT_TRUE(log.contains("RESPONSE: ok=1"));
    EXPECT_FALSE(log.contains("passKey"));
}

TEST_F(RequestFieldsTest, ThePassKeyIsSentButNeverLogged) {
    useUrl(server.url());
    testing_support::LogCapture log;
    online_test::Reply echo;
    echo.echoPassKey = true;
    server.queueReply(echo);  // the reply repeats the key: "RESPONSE: " must not show it
    // The second request fails, so the error path's log lines are searched for the key as well.
    online_test::Reply fail{500, ""};
    server.queueReply(fail);
    DBHandler::getAwards();
    DBHandler::getHighscores(LevelManager::ArcadeTypes::RIFLE);
    waitIdle();
    auto got = server.received();
    ASSERT_EQ(got.size(), 2u);
    for (const auto& r : got) EXPECT_EQ(r.params.find("passKey")->second, kPassKey);
    // Only the log hides the key; the parsed result keeps the reply's value unchanged.
    EXPECT_EQ(DBHandler::dbResultData().at("echo"), kPassKey);
    // This line and the next prove that both replies were logged, so the search below cannot pass
    // on an empty log.
    EXPECT_TRUE(log.contains("RESPONSE: echo="));
    EXPECT_TRUE(log.contains("ERROR DB: "));
    for (const auto& line : log.lines()) EXPECT_EQ(line.find(kPassKey), std::string::npos) << line;
}

TEST_F(RequestFieldsTest, WithoutAPassKeyOneWarningAndTheFieldIsEmpty) {
    useUrl(server.url());
    vk::Settings::global().set(vk::settings::kLeaderboardPassKey, "");
    testing_support::LogCapture log;
    DBHandler::getHighscores(LevelManager::ArcadeTypes::TANK);
    DBHandler::getAwards();
    waitIdle();
    int warnings = 0;
    for (const auto& line : log.lines())
        if (line.find("pass key") != std::string::npos) ++warnings;
    // Two requests are sent but the warning appears once. A missing key does not stop a request;
    // the field goes out empty.
    EXPECT_EQ(warnings, 1);
    auto got = server.received();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(online_test::decodeForm(got[1].body).front(), (std::pair<std::string, std::string>{"passKey", ""}));
}

}  // namespace
