/*
 * Checks that secrets are replaced by *** in log text, first with a SecretScrubber alone and then
 * through the logger. Each table row gets a new scrubber holding one secret, so rows cannot affect
 * each other. The tables go by length because the rule changes with it: a short secret is blanked
 * only where it is a whole value, a long one wherever it appears.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log.h"
#include "support/test_support.h"

namespace {

const std::string k40 = "f3A9-0c1d-77Be-9a0e-5d2c-4b8f-1e6a-Zq7x9";  // 40 characters

// One case: the secret, a line, and the line as it should come out, which equals `line` where
// nothing may be blanked.
struct ScrubRow {
    std::string secret;
    std::string line;
    std::string logged;
};

class SecretScrubTest : public ::testing::TestWithParam<ScrubRow> {};

TEST_P(SecretScrubTest, BlanksTheKeyAndLeavesTextReadable) {
    const ScrubRow& row = GetParam();
    vk::log::SecretScrubber scrubber;
    scrubber.add(row.secret);
    EXPECT_EQ(scrubber.scrub(row.line), row.logged) << "secret \"" << row.secret << "\"";
}

// A single character is blanked only as a complete value after "=" or ":", with or without quotes.
// In "ee=e" the name stays and the value goes. In the last row the first "=" is the separator and
// the second is the secret.
INSTANTIATE_TEST_SUITE_P(OneCharacter, SecretScrubTest, ::testing::Values(
    ScrubRow{"e", "passKey=e", "passKey=***"},
    ScrubRow{"e", "a=b&passKey=e&c=d", "a=b&passKey=***&c=d"},
    ScrubRow{"e", "{\"passKey\":\"e\",\"version\":\"0.1\"}", "{\"passKey\":\"***\",\"version\":\"0.1\"}"},
    ScrubRow{"e", "{\"passKey\": \"e\"}", "{\"passKey\": \"***\"}"},
    ScrubRow{"e", "passKey: e", "passKey: ***"},
    ScrubRow{"e", "passKey = 'e' here", "passKey = '***' here"},
    ScrubRow{"e", "RESPONSE: echo=e", "RESPONSE: echo=***"},
    ScrubRow{"e", "a=e&b=e", "a=***&b=***"},
    ScrubRow{"e", "ee=e", "ee=***"},
    ScrubRow{"e", "first=e\nsecond=e", "first=***\nsecond=***"},
    // Text that only contains the character stays as written.
    ScrubRow{"e", "leaderboard request sent to the server", "leaderboard request sent to the server"},
    ScrubRow{"e", "https://example.test/db?version=0.1&action=GET_TOP&uName=eve&mode=SNIPER",
             "https://example.test/db?version=0.1&action=GET_TOP&uName=eve&mode=SNIPER"},
    ScrubRow{"e", "e=1", "e=1"},
    ScrubRow{"e", "e", "e"},
    ScrubRow{"e", "name=ee", "name=ee"},
    ScrubRow{"e", "say \"e\" twice", "say \"e\" twice"},
    ScrubRow{"=", "passKey==&a=b", "passKey=***&a=b"}));

// The same rule holds here: in "k3y:k3y" only the second is a value, and in "c=(k3y)" the bracket
// keeps it from matching.
INSTANTIATE_TEST_SUITE_P(ThreeCharacters, SecretScrubTest, ::testing::Values(
    ScrubRow{"k3y", "https://example.test/db?passKey=k3y&action=GET_TOP", "https://example.test/db?passKey=***&action=GET_TOP"},
    ScrubRow{"k3y", "k3y:k3y", "k3y:***"},
    ScrubRow{"k3y", "\"leaderboard.passKey\":\"k3y\"", "\"leaderboard.passKey\":\"***\""},
    ScrubRow{"k3y", "monk3y=k3yk3y", "monk3y=k3yk3y"},
    ScrubRow{"k3y", "k3y at the start and at the end k3y", "k3y at the start and at the end k3y"},
    ScrubRow{"k3y", "a=k3y,b=k3y;c=(k3y)", "a=***,b=***;c=(k3y)"},
    // A form body carries the key percent-encoded.
    ScrubRow{"a&b", "version=0.1&passKey=a%26b&uID=x", "version=0.1&passKey=***&uID=x"},
    ScrubRow{"a&b", "passKey=a&b", "passKey=***"},
    ScrubRow{"a&b", "name=a&bc", "name=a&bc"}));

// Eight characters are blanked even inside a word, seven are not: "xPa55wordx" becomes "x***x" but
// "xPa55worx" stays. Two copies side by side give two marks, hence six stars.
INSTANTIATE_TEST_SUITE_P(Long, SecretScrubTest, ::testing::Values(
    ScrubRow{"Pa55word", "passKey=Pa55word", "passKey=***"},
    ScrubRow{"Pa55word", "xPa55wordx", "x***x"},
    ScrubRow{"Pa55word", "Pa55wordPa55word", "******"},
    ScrubRow{"Pa55word", "Pa55word at the start, Pa55word", "*** at the start, ***"},
    ScrubRow{"Pa55wor", "xPa55worx and passKey=Pa55wor", "xPa55worx and passKey=***"},
    ScrubRow{k40, "echo=" + k40, "echo=***"},
    ScrubRow{k40, k40 + "inside" + k40 + k40, "***inside******"},
    ScrubRow{k40, "only part: " + k40.substr(0, 39), "only part: " + k40.substr(0, 39)},
    ScrubRow{"s3cret/with+plus=&", "body passKey=s3cret%2Fwith%2Bplus%3D%26&a=b", "body passKey=***&a=b"},
    ScrubRow{"s3cret/with+plus=&", "said s3cret/with+plus=& aloud", "said *** aloud"}));

TEST(SecretScrubTest, EverySecretIsBlanked) {
    ASSERT_EQ(k40.size(), 40u);
    vk::log::SecretScrubber scrubber;
    EXPECT_TRUE(scrubber.empty());
    // An empty secret is not taken in, so the scrubber still counts as empty.
    scrubber.add("");
    EXPECT_TRUE(scrubber.empty());
    scrubber.add("x");
    scrubber.add(k40);
    // Both rules meet in one line: the x after "old=" is a whole value, while "xylophone" merely
    // starts with it.
    EXPECT_EQ(scrubber.scrub("old=x&new=" + k40 + "&text=xylophone"), "old=***&new=***&text=xylophone");
}

TEST(SecretLogTest, TheLoggerBlanksRegisteredKeysBeforeAnySink) {
    vk::log::addSecret("Q#v");
    testing_support::LogCapture log;
    vk::log::info("RESPONSE: echo=Q#v&rank=Q#vQ#v");
    vk::log::info("form passKey=Q%23v&action=GET_TOP");
    // The doubled key is longer than the secret and so stays, while %23 is the encoded "#" and is
    // matched.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"RESPONSE: echo=***&rank=Q#vQ#v", "form passKey=***&action=GET_TOP"}));
}

}  // namespace
