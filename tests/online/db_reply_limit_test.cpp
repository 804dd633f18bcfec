/*
 * Checks that long leaderboard replies stay bounded, both in the log and in memory. The first
 * suite calls logExcerpt directly on short strings. The second sends three requests to a local
 * server, with the reply under test between two small ones, so the results before, during and
 * after it can be told apart. Requests finish on a worker, so a test waits for idle before it
 * reads results, statuses or the log.
 */
#include "local_server.h"
#include "online/DBResponse.h"
#include "online_fixture.h"

using online_test::LocalServer;
using online_test::Reply;
using namespace std::chrono_literals;

namespace {

struct ExcerptCase {
    const char* name;
    std::string text;
    size_t max;
    std::string expected;
};

class LogExcerptTest : public ::testing::TestWithParam<ExcerptCase> {};

TEST_P(LogExcerptTest, LongTextIsCutWithItsLength) {
    EXPECT_EQ(dbresponse::logExcerpt(GetParam().text, GetParam().max), GetParam().expected);
}

// The limit counts bytes and is inclusive: at max 5, "a=123" stays whole, while "a=1234" keeps
// five bytes and gains a suffix with the full size, 6. The output can therefore be longer than
// max.
INSTANTIATE_TEST_SUITE_P(
    Texts, LogExcerptTest,
    ::testing::Values(ExcerptCase{"short", "a=1", 5, "a=1"}, ExcerptCase{"exactly_the_limit", "a=123", 5, "a=123"},
                      ExcerptCase{"one_over", "a=1234", 5, "a=123... (6 bytes)"},
                      // "ü" is two bytes: a cut after its first byte backs off to before it.
                      ExcerptCase{"inside_a_character", "abcd\xc3\xbc" "efgh", 5, "abcd... (10 bytes)"},
                      ExcerptCase{"after_a_character", "abc\xc3\xbc" "efgh", 5, "abc\xc3\xbc... (9 bytes)"}),
    [](const auto& info) { return std::string(info.param.name); });

// "k0=v&k1=v&..." of at least `bytes`: a reply the parser would accept.
std::string parsableBody(size_t bytes) {
    std::string body;
    // The index keeps the keys distinct, because the parser rejects a repeated key. The loop ends
    // above `bytes`, so removing the last '&', which the parser would also reject, still leaves at
    // least `bytes`.
    for (size_t i = 0; body.size() <= bytes; ++i) body += "k" + std::to_string(i) + "=v&";
    body.pop_back();
    return body;
}

Reply endlessReply() {
    Reply r{200, std::string(8192, 'z')};
    r.endless = true;
    return r;
}

struct LimitCase {
    const char* name;
    Reply reply;
    bool accepted;
};

class ReplyLimitTest : public OnlineFixture, public ::testing::WithParamInterface<LimitCase> {
protected:
    LocalServer server;
};

// A reply over the cap is a failed request like any other (previous results
// kept, "HIGHSCORES_FAILED", the next request still goes); an accepted long
// reply shows in the log only as a short prefix with its length.
TEST_P(ReplyLimitTest, LongRepliesAreCappedAndLoggedShort) {
    const LimitCase& c = GetParam();
    useUrl(server.url());
    server.queueReply(Reply{200, "keep=1"});
    server.queueReply(c.reply);
    server.queueReply(Reply{200, "after=1"});
    DBHandler::getAwards();
    waitIdle();

    testing_support::LogCapture log;
    DBHandler::getHighscores(LevelManager::ArcadeTypes::RIFLE);
    waitIdle();
    // Copied before the third request, whose reply replaces the results.
    std::map<std::string, std::string> afterIt = DBHandler::dbResultData();
    DBHandler::getAwards();
    waitIdle();

    for (const std::string& line : log.lines()) EXPECT_LE(line.size(), 400u) << line.substr(0, 80);
    if (c.accepted) {
        EXPECT_EQ(afterIt.size(), dbresponse::parse(c.reply.body, nullptr)->size());
        std::string logged = "RESPONSE: " + c.reply.body.substr(0, DBHandler::kLoggedReplyBytes) + "... (" +
                             std::to_string(c.reply.body.size()) + " bytes)";
        EXPECT_TRUE(log.contains(logged));
        EXPECT_EQ(statuses(), (std::vector<std::string>{"GET_AWARDS", "HIGHSCORES_SUCCESS", "GET_AWARDS"}));
    } else {
        EXPECT_TRUE(log.contains("ERROR DB: " + vk::replyTooLargeError(DBHandler::kMaxReplyBytes)));
        EXPECT_EQ(afterIt, (std::map<std::string, std::string>{{"keep", "1"}}));
        EXPECT_EQ(statuses(), (std::vector<std::string>{"GET_AWARDS", "HIGHSCORES_FAILED", "GET_AWARDS"}));
        // Failing the request is not enough: the connection must also end, or an endless reply
        // would keep streaming.
        EXPECT_TRUE(server.waitStreamsEnded(5s)) << "the client went on reading";
    }
    EXPECT_EQ(DBHandler::dbResultData(), (std::map<std::string, std::string>{{"after", "1"}}));
    EXPECT_EQ(server.received().size(), 3u);
}

// The oversized bodies made by parsableBody are valid, so size alone can fail them. The accepted
// one overshoots 60 * 1024 by less than one field and stays below the 64 * 1024 + 1 that is
// refused.
INSTANTIATE_TEST_SUITE_P(Replies, ReplyLimitTest,
                         ::testing::Values(LimitCase{"endless_chunked", endlessReply(), false},
                                           LimitCase{"ten_megabytes_parsable", Reply{200, parsableBody(10 << 20)}, false},
                                           LimitCase{"just_over_the_cap", Reply{200, parsableBody(64 * 1024 + 1)}, false},
                                           LimitCase{"sixty_kilobytes_parsable", Reply{200, parsableBody(60 * 1024)}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
