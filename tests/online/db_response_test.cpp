/*
 * Checks how a reply body becomes score lists, without any network. parse() splits the body into a
 * key and value map or rejects it as a whole. readHighscores() and readTopScores() then pick rows
 * out of such a map by key prefix: a for all, m for month, w for week and d for day. The two
 * readers give a digit after the prefix different meanings, so each has its own tests.
 */
#include <gtest/gtest.h>

#include "online/DBResponse.h"

using dbresponse::ResultData;

namespace {

struct ParseCase {
    const char* name;
    std::string body;
    bool ok;
    ResultData expected;
};

class ParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseTest, ParsesOrRejectsTheWholeBody) {
    const ParseCase& c = GetParam();
    std::string error;
    auto got = dbresponse::parse(c.body, &error);
    // Fatal, because the comparison below dereferences the result, which is empty for a rejected
    // body.
    ASSERT_EQ(got.has_value(), c.ok) << error;
    if (c.ok) {
        EXPECT_EQ(*got, c.expected);
        EXPECT_TRUE(error.empty());
    } else {
        EXPECT_FALSE(error.empty());
    }
}

// One bad piece discards everything: "a=1&b" does not yield a=1. A trailing '&' fails for the same
// reason, as it leaves an empty piece without '='. In "k=v=w=x" the value ends at the second '=',
// giving "v". Escapes are kept as they came, so "%20" and '+' stay in the value.
INSTANTIATE_TEST_SUITE_P(
    Bodies, ParseTest,
    ::testing::Values(
        ParseCase{"single", "a=1", true, {{"a", "1"}}},
        ParseCase{"several", "a0=1500&a0n=Ann&a0ID=g&a0a=3", true, {{"a0", "1500"}, {"a0n", "Ann"}, {"a0ID", "g"}, {"a0a", "3"}}},
        ParseCase{"extra_equals_ignored", "k=v=w=x", true, {{"k", "v"}}},
        ParseCase{"empty_value", "k=", true, {{"k", ""}}},
        ParseCase{"empty_key", "=v", true, {{"", "v"}}},
        ParseCase{"not_url_decoded", "n=A%20B+C", true, {{"n", "A%20B+C"}}},
        ParseCase{"utf8_kept", "n=\xc3\xbc", true, {{"n", "\xc3\xbc"}}},
        ParseCase{"empty_body", "", false, {}},
        ParseCase{"piece_without_equals", "a=1&b", false, {}},
        ParseCase{"only_text", "OK", false, {}},
        ParseCase{"trailing_ampersand", "a=1&", false, {}},
        ParseCase{"repeated_key", "a=1&b=2&a=3", false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct RowsCase {
    const char* name;
    ResultData data;
    std::vector<int> allPositions;
};

class HighscoreRowsTest : public ::testing::TestWithParam<RowsCase> {};

TEST_P(HighscoreRowsTest, RowsExistWhereTheResultKeyIs) {
    const RowsCase& c = GetParam();
    ScoresData s = dbresponse::readHighscores(c.data);
    std::vector<int> positions;
    for (const auto& u : s.resultsAll) positions.push_back(u.playerPosition);
    EXPECT_EQ(positions, c.allPositions);
    EXPECT_TRUE(s.resultsMonth.empty());
    EXPECT_TRUE(s.resultsWeek.empty());
    EXPECT_TRUE(s.resultsDay.empty());
}

// The position is the key's index plus one, not the row's place in the list: a0 and a2 give 1 and
// 3. Only the bare result key makes a row, so a1n alone adds none. Indexes stop at 19, which makes
// 20 the last position.
INSTANTIATE_TEST_SUITE_P(
    Lists, HighscoreRowsTest,
    ::testing::Values(
        RowsCase{"only_row_0", {{"a0", "1500"}, {"a0n", "Ann"}, {"a0ID", "g0"}, {"a0a", "3"}}, {1}},
        RowsCase{"gap_is_skipped", {{"a0", "9"}, {"a2", "7"}}, {1, 3}},
        RowsCase{"name_without_result_is_no_row", {{"a1n", "Bob"}, {"a3", "1"}}, {4}},
        RowsCase{"last_index_19_kept_20_ignored", {{"a19", "1"}, {"a20", "1"}}, {20}},
        RowsCase{"nothing", {{"x", "1"}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HighscoreRows, ReadsEveryFieldAndEveryPeriod) {
    ResultData d = {{"a0", "1500"}, {"a0n", "Ann"}, {"a0ID", "g-a"}, {"a0a", "3"},
                    {"m4", "20"},   {"m4n", "Bo"},  {"w1", "5"},     {"d0", "x"}};
    ScoresData s = dbresponse::readHighscores(d);
    ASSERT_EQ(s.resultsAll.size(), 1u);
    const HighscoresUser& a = s.resultsAll[0];
    EXPECT_EQ(a.playerResult, 1500.0f);
    EXPECT_EQ(a.playerName, "Ann");
    EXPECT_EQ(a.playerGUID, "g-a");
    EXPECT_EQ(a.playerCharacter, "3");
    EXPECT_EQ(a.playerPosition, 1);
    ASSERT_EQ(s.resultsMonth.size(), 1u);
    EXPECT_EQ(s.resultsMonth[0].playerPosition, 5);
    EXPECT_EQ(s.resultsMonth[0].playerName, "Bo");
    // Fields missing from the reply leave an empty string and do not drop the row; m4 came without
    // an ID.
    EXPECT_EQ(s.resultsMonth[0].playerGUID, "");
    ASSERT_EQ(s.resultsWeek.size(), 1u);
    EXPECT_EQ(s.resultsWeek[0].playerPosition, 2);
    ASSERT_EQ(s.resultsDay.size(), 1u);
    // The row exists because its key d0 does, even though "x" is no number.
    EXPECT_EQ(s.resultsDay[0].playerResult, 0.0f) << "an unreadable number counts as 0";
}

// Here the bare prefix key is the leader, placed at 1, and the prefix with 1 is the player's own
// entry, whose position comes from the p field: a1p=17 gives 17, where readHighscores would give
// a1 position 2.
TEST(TopScores, LeaderAndOwnEntryPerPresentPrefix) {
    ResultData d = {{"a", "9000"},  {"an", "Top"},   {"aID", "g-top"}, {"aa", "5"},
                    {"a1", "1200"}, {"a1n", "Ann"},  {"a1ID", "g-me"}, {"a1a", "2"}, {"a1p", "17"},
                    {"dn", "no bare d key"}, {"w", "30"}, {"w1", "30"}, {"w1p", "1"}};
    ScoresData s = dbresponse::readTopScores(d);
    ASSERT_EQ(s.resultsAll.size(), 2u);
    EXPECT_EQ(s.resultsAll[0].playerResult, 9000.0f);
    EXPECT_EQ(s.resultsAll[0].playerName, "Top");
    EXPECT_EQ(s.resultsAll[0].playerGUID, "g-top");
    EXPECT_EQ(s.resultsAll[0].playerCharacter, "5");
    EXPECT_EQ(s.resultsAll[0].playerPosition, 1);
    EXPECT_EQ(s.resultsAll[1].playerResult, 1200.0f);
    EXPECT_EQ(s.resultsAll[1].playerName, "Ann");
    EXPECT_EQ(s.resultsAll[1].playerGUID, "g-me");
    EXPECT_EQ(s.resultsAll[1].playerCharacter, "2");
    EXPECT_EQ(s.resultsAll[1].playerPosition, 17);
    EXPECT_TRUE(s.resultsMonth.empty());
    // When the player leads, both rows remain and both hold position 1; they are not merged.
    ASSERT_EQ(s.resultsWeek.size(), 2u);
    EXPECT_EQ(s.resultsWeek[1].playerPosition, 1);
    EXPECT_TRUE(s.resultsDay.empty()) << "rows need the bare prefix key";
}

}  // namespace
