/*
 * Checks the form encoder on its own, then drives the curl-based client against a throwaway HTTP
 * server on loopback. Replies are queued before the post, because postForm blocks until the
 * exchange is over; afterwards the requests the server recorded are compared with what was sent.
 * The other cases expect failures: error statuses, redirects to another scheme, a non-HTTP URL, a
 * closed port and a silent server. Servers are local to a test or loop pass, so no queued reply or
 * recorded request carries over.
 */
#include <gtest/gtest.h>

#include "local_server.h"
#include "platform/http/http_client.h"

using online_test::LocalServer;
using online_test::Reply;

namespace {

TEST(FormEncoding, EscapesEverythingButUnreservedCharacters) {
    // The third value holds a two-byte UTF-8 letter, and each byte is escaped by itself: C3 BC
    // becomes %C3%BC. A space must become %20 rather than +, and an empty value still keeps its
    // equals sign.
    vk::FormPairs fields = {{"a b", "x&y=z"}, {"plus+", "1+1"}, {"u", "\xc3\xbc/%~._-"}, {"empty", ""}};
    EXPECT_EQ(vk::encodeForm(fields), "a%20b=x%26y%3Dz&plus%2B=1%2B1&u=%C3%BC%2F%25~._-&empty=");
    EXPECT_EQ(vk::encodeForm({}), "");
}

TEST(CurlHttpClient, PostsTheFormInFieldOrderAndReturnsTheBody) {
    LocalServer server;
    server.queueReply(Reply{200, "a=1&b=2"});
    vk::CurlHttpClient client;
    // The names are deliberately out of alphabetical order, so an encoder that sorted its fields
    // would fail the exact body comparison below.
    vk::FormPairs fields = {{"z", "last? no, first"}, {"name", "A & B = C+D \xc3\xbc"}, {"a", "1"}};
    vk::HttpResult r = client.postForm(server.url(), fields, {1000, 2000});
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.httpStatus, 200);
    EXPECT_EQ(r.body, "a=1&b=2");
    auto got = server.received();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].path, "/lb");
    EXPECT_EQ(got[0].contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(got[0].body, "z=last%3F%20no%2C%20first&name=A%20%26%20B%20%3D%20C%2BD%20%C3%BC&a=1");
    // The server's own decoder agrees on every value.
    EXPECT_EQ(got[0].params.find("name")->second, "A & B = C+D \xc3\xbc");
    // The server's params are a multimap sorted by name; decodeForm keeps the order of the body,
    // so this also compares the sequence.
    EXPECT_EQ(online_test::decodeForm(got[0].body), fields);
}

struct FailureCase {
    const char* name;
    Reply reply;
    int status;
};

class CurlFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(CurlFailureTest, HttpErrorsAreFailures) {
    LocalServer server;
    server.queueReply(GetParam().reply);
    vk::HttpResult r = vk::CurlHttpClient().postForm(server.url(), {{"a", "1"}}, {1000, 2000});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.httpStatus, GetParam().status);
    EXPECT_FALSE(r.error.empty());
}

INSTANTIATE_TEST_SUITE_P(Statuses, CurlFailureTest,
                         ::testing::Values(FailureCase{"not_found", Reply{404, "a=1"}, 404},
                                           FailureCase{"server_error", Reply{500, "a=1"}, 500},
                                           FailureCase{"bad_request", Reply{400, ""}, 400}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CurlHttpClient, FollowsRedirectsWithinTheScheme) {
    LocalServer server;
    Reply redirect{307, ""};
    // Status 307 requires the client to repeat the same method and body at the new address, which
    // is why the second request must again carry a=1.
    redirect.location = server.url("/moved");
    server.queueReply(redirect);
    server.queueReply(Reply{200, "a=1"});
    vk::HttpResult r = vk::CurlHttpClient().postForm(server.url(), {{"a", "1"}}, {1000, 2000});
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.body, "a=1");
    auto got = server.received();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].path, "/moved");
    EXPECT_EQ(got[1].body, "a=1");
}

TEST(CurlHttpClient, RefusesRedirectsToAnotherScheme) {
    // Nothing has to listen at these targets, since the client must refuse before it connects.
    // Checking the error text tells that refusal from a mere connection failure.
    for (std::string target : {"ftp://127.0.0.1:9/x", "https://127.0.0.1:9/x", "file:///etc/passwd"}) {
        SCOPED_TRACE(target);
        LocalServer server;
        Reply redirect{307, ""};
        redirect.location = target;
        server.queueReply(redirect);
        vk::HttpResult r = vk::CurlHttpClient().postForm(server.url(), {{"a", "1"}}, {1000, 2000});
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find("not supported"), std::string::npos) << r.error;
    }
}

TEST(CurlHttpClient, RejectsUrlsThatAreNotHttp) {
    vk::HttpResult r = vk::CurlHttpClient().postForm("file:///etc/passwd", {{"a", "1"}}, {1000, 2000});
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("unsupported URL"), std::string::npos);
    EXPECT_TRUE(r.body.empty());
}

TEST(CurlHttpClient, ConnectionRefusedFails) {
    // The inner scope destroys the server before the post, which leaves a port number that was
    // valid a moment ago but has no listener. With no response at all the status stays 0.
    int port = 0;
    {
        LocalServer gone;
        port = gone.port();
    }
    vk::HttpResult r = vk::CurlHttpClient().postForm("http://127.0.0.1:" + std::to_string(port) + "/lb", {{"a", "1"}},
                                                      {1000, 2000});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.httpStatus, 0);
    EXPECT_FALSE(r.error.empty());
}

TEST(CurlHttpClient, AServerThatNeverAnswersTimesOut) {
    LocalServer server;
    Reply hang;
    hang.hang = true;
    server.queueReply(hang);
    // The connection itself succeeds, so it is the 300 ms total limit that ends the post, not the
    // 200 ms connect limit.
    vk::HttpResult r = vk::CurlHttpClient().postForm(server.url(), {{"a", "1"}}, {200, 300});
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("timed out"), std::string::npos) << r.error;
}

}  // namespace
