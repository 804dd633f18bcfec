/*
 * Checks two ways a post is cut short on the client's side: a cap on the reply size and an abort
 * flag raised by another thread. Both travel in the last argument of postForm, where a cap of 0
 * means no limit and a null flag means no abort. A loopback server plays the fixed or endless
 * replies and reports when its streams have ended, which shows that the client dropped the
 * connection and did not just return an error.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "local_server.h"
#include "platform/http/http_client.h"

using online_test::LocalServer;
using online_test::Reply;
using namespace std::chrono_literals;

namespace {

constexpr size_t kCap = 64 * 1024;

// Such a body is sent with its length, while an endless one is chunked and announces none, so the
// cap is tested both ways.
Reply sized(size_t bytes) { return Reply{200, std::string(bytes, 'x')}; }

Reply endless(std::string chunk, int dripMs = 0) {
    Reply r{200, std::move(chunk)};
    r.endless = true;
    r.dripMs = dripMs;
    return r;
}

struct CapCase {
    const char* name;
    Reply reply;
    size_t cap;
    bool ok;
};

class ReplyCapTest : public ::testing::TestWithParam<CapCase> {};

// Without the cap an endless body is read until the total timeout (about half
// a gigabyte a second on loopback); with it the post stops at the cap.
TEST_P(ReplyCapTest, ARepliesOverTheCapFailsAndIsNotReadFurther) {
    const CapCase& c = GetParam();
    LocalServer server;
    server.queueReply(c.reply);
    // The 10 s total limit is far longer than reaching the cap takes, and the exact error text
    // below rules out a timeout as the cause.
    vk::HttpResult r = vk::CurlHttpClient().postForm(server.url(), {{"a", "1"}}, {1000, 10000}, {c.cap, nullptr});
    EXPECT_EQ(r.ok, c.ok) << r.error;
    if (c.ok) {
        EXPECT_EQ(r.body, c.reply.body);
        return;
    }
    EXPECT_EQ(r.error, vk::replyTooLargeError(c.cap));
    EXPECT_TRUE(r.body.empty());
    // Fixed-length replies open no stream, so for them this returns at once; for endless ones it
    // waits until the server has seen the connection go.
    EXPECT_TRUE(server.waitStreamsEnded(5s)) << "the client went on reading";
}

// The boundary is exact: 65536 bytes pass and 65537 fail. The four-byte chunk fills the cap after
// 16384 writes, so the limit has to count the running total and not single chunks.
INSTANTIATE_TEST_SUITE_P(
    Replies, ReplyCapTest,
    ::testing::Values(CapCase{"exactly_the_cap", sized(kCap), kCap, true},
                      CapCase{"one_byte_over", sized(kCap + 1), kCap, false},
                      CapCase{"ten_megabytes_with_length", sized(10 << 20), kCap, false},
                      CapCase{"endless_chunked", endless(std::string(16 * 1024, 'y')), kCap, false},
                      CapCase{"endless_in_small_chunks", endless("k=v&"), kCap, false},
                      CapCase{"no_cap_set", sized(1 << 20), 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct AbortCase {
    const char* name;
    Reply reply;
};

class AbortTest : public ::testing::TestWithParam<AbortCase> {};

// The flag is raised once the server holds the request; without the abort the
// post would run into its 15 s timeout and report that instead.
TEST_P(AbortTest, RaisingTheFlagEndsThePostAsAFailure) {
    LocalServer server;
    server.queueReply(GetParam().reply);
    std::atomic<bool> abort{false};
    std::thread raiser([&] {
        // If no request arrives within 5 s the flag is raised anyway, so the post and the join
        // still end.
        if (server.waitForRequests(1, 5s)) std::this_thread::sleep_for(100ms);
        abort = true;
    });
    vk::HttpResult r = vk::CurlHttpClient().postForm(server.url(), {{"a", "1"}}, {5000, 15000}, {kCap, &abort});
    // The thread holds references to the server and the flag, so it must finish before either goes
    // out of scope.
    raiser.join();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "the request was abandoned");
    EXPECT_TRUE(r.body.empty());
}

Reply silent() {
    Reply r;
    r.hang = true;
    return r;
}

INSTANTIATE_TEST_SUITE_P(Servers, AbortTest,
                         ::testing::Values(AbortCase{"never_answers", silent()},
                                           AbortCase{"drips_forever", endless("a", 200)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CurlHttpClient, AFlagThatStaysDownChangesNothing) {
    LocalServer server;
    server.queueReply(Reply{200, "a=1"});
    std::atomic<bool> abort{false};
    vk::HttpResult r = vk::CurlHttpClient().postForm(server.url(), {{"a", "1"}}, {1000, 2000}, {kCap, &abort});
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.body, "a=1");
}

}  // namespace
