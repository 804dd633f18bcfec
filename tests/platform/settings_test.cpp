/*
 * Checks how a setting's raw value, taken from a JSON file, an environment variable or a direct
 * set call, becomes text, an int or a bool, and which single log line explains a value that
 * doesn't fit. The table tests share one path: write the file, set the variable if the row has
 * one, load, call one getter, then compare the result and the log lines naming the key. The two
 * tests after the tables cover repeated reads of a bad value and a file that doesn't parse. The
 * log capture has to exist before the load or getter whose lines it checks.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/settings.h"
#include "support/test_support.h"

namespace {

// Picks the getter a row calls, and with it the fallback passed in: "dflt" for Text, 5 for Int,
// true for Bool.
enum class Getter { Text, Int, Bool };

struct SettingRow {
    std::string json;                // settings.json
    // No value leaves the variable unset, while "" sets it to an empty text. The two differ: an
    // empty variable still wins over the file and is reported as a bad number.
    std::optional<std::string> env;  // VANTORAK_TEST_VALUE
    Getter getter;
    std::string used;     // the value the getter returned, as text
    std::string message;  // the one error line, "" for none; {file} stands for the file's path
};

constexpr const char* kKey = "test.value";
constexpr const char* kEnv = "VANTORAK_TEST_VALUE";
// The limits are those of a 32-bit signed int, so 3000000000 in the file is reported and not
// wrapped round or cut to the largest int.
const std::string kWhole = "a whole number from -2147483648 to 2147483647";

// A settings file in a fresh folder, the environment variable set for the row
// and the log lines that name the key.
class SettingKindTest : public ::testing::TestWithParam<SettingRow> {
protected:
    // Cleared before as well as after, so that neither a variable inherited from the shell nor one
    // left by the previous row can override the file, since the environment wins.
    void SetUp() override { unsetenv(kEnv); }
    void TearDown() override { unsetenv(kEnv); }
    testing_support::TempDir dir;
};

// Fills in the folder that is only known at run time. Just the first {file} is replaced, 6 being
// the length of that marker; a text without it, as in the environment rows, comes back unchanged.
std::string replaceFile(std::string text, const std::string& file) {
    size_t at = text.find("{file}");
    if (at != std::string::npos) text.replace(at, 6, file);
    return text;
}

TEST_P(SettingKindTest, UsesTheValueOrReportsTheKeyAndUsesTheDefault) {
    const SettingRow& row = GetParam();
    auto file = dir.path() / "settings.json";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // loadFile opens the same path.
    std::ofstream(file) << row.json;
    // Tests whether the row has a value, not whether the text is empty, so the row with "" really
    // sets an empty variable.
    if (row.env) setenv(kEnv, row.env->c_str(), 1);
    vk::Settings settings;
    testing_support::LogCapture log;
    settings.loadFile(file);
    std::string used;
    // The fallbacks are chosen to differ from the values the rows expect to be accepted, so a
    // getter that wrongly fell back would show up in `used`.
    switch (row.getter) {
        case Getter::Text: used = settings.get(kKey, "dflt"); break;
        case Getter::Int: used = std::to_string(settings.getInt(kKey, 5)); break;
        case Getter::Bool: used = settings.getBool(kKey, true) ? "true" : "false"; break;
    }
    EXPECT_EQ(used, row.used);
    std::vector<std::string> named;
    // Keeps only lines naming the key, so unrelated log output doesn't fail a row. Comparing the
    // whole list afterwards catches a second line about the key as well as a missing one.
    for (const auto& line : log.lines())
        if (line.find(kKey) != std::string::npos) named.push_back(line);
    std::vector<std::string> expected;
    if (!row.message.empty()) expected.push_back(replaceFile(row.message, file.string()));
    EXPECT_EQ(named, expected);
}

// Numbers and booleans are accepted as text in their JSON spelling, while arrays, objects and null
// are reported. A missing key gives the default silently, but a key present with null is an error.
INSTANTIATE_TEST_SUITE_P(Text, SettingKindTest, ::testing::Values(
    SettingRow{R"({"test.value": "hello"})", {}, Getter::Text, "hello", ""},
    SettingRow{R"({"test.value": 42})", {}, Getter::Text, "42", ""},
    SettingRow{R"({"test.value": true})", {}, Getter::Text, "true", ""},
    SettingRow{R"({"other": 1})", {}, Getter::Text, "dflt", ""},
    SettingRow{R"({"test.value": ["a"]})", {}, Getter::Text, "dflt",
               "setting test.value ({file}): expected text, found an array; using the default \"dflt\""},
    SettingRow{R"({"test.value": {"a": 1}})", {}, Getter::Text, "dflt",
               "setting test.value ({file}): expected text, found an object; using the default \"dflt\""},
    SettingRow{R"({"test.value": null})", {}, Getter::Text, "dflt",
               "setting test.value ({file}): expected text, found null; using the default \"dflt\""},
    // Only the key a getter asks for is judged, and the environment wins over the file.
    SettingRow{R"({"other": [1], "test.value": "x"})", {}, Getter::Text, "x", ""},
    SettingRow{R"({"test.value": [1]})", "from env", Getter::Text, "from env", ""}));

// A number written as text counts if the whole text is a number: "1500" passes, "12x" and ""
// don't. A fraction isn't rounded, so 1500.5 gives the default 5, and true isn't taken as 1.
INSTANTIATE_TEST_SUITE_P(Int, SettingKindTest, ::testing::Values(
    SettingRow{R"({"test.value": 1500})", {}, Getter::Int, "1500", ""},
    SettingRow{R"({"test.value": -3})", {}, Getter::Int, "-3", ""},
    SettingRow{R"({"test.value": "1500"})", {}, Getter::Int, "1500", ""},
    SettingRow{R"({"test.value": 1500.5})", {}, Getter::Int, "5",
               "setting test.value ({file}): expected " + kWhole + ", found the number 1500.5; using the default 5"},
    SettingRow{R"({"test.value": 3000000000})", {}, Getter::Int, "5",
               "setting test.value ({file}): expected " + kWhole + ", found the number 3000000000; using the default 5"},
    SettingRow{R"({"test.value": "fast"})", {}, Getter::Int, "5",
               "setting test.value ({file}): expected " + kWhole + ", found \"fast\"; using the default 5"},
    SettingRow{R"({"test.value": "12x"})", {}, Getter::Int, "5",
               "setting test.value ({file}): expected " + kWhole + ", found \"12x\"; using the default 5"},
    SettingRow{R"({"test.value": ""})", {}, Getter::Int, "5",
               "setting test.value ({file}): expected " + kWhole + ", found \"\"; using the default 5"},
    SettingRow{R"({"test.value": true})", {}, Getter::Int, "5",
               "setting test.value ({file}): expected " + kWhole + ", found true; using the default 5"},
    SettingRow{R"({"test.value": [1500]})", {}, Getter::Int, "5",
               "setting test.value ({file}): expected " + kWhole + ", found an array; using the default 5"},
    SettingRow{R"({"test.value": {}})", {}, Getter::Int, "5",
               "setting test.value ({file}): expected " + kWhole + ", found an object; using the default 5"}));

// The default is true, so the accepted rows use false to prove that the value was read. Neither
// the number 0 nor the text "no" counts as false.
INSTANTIATE_TEST_SUITE_P(Bool, SettingKindTest, ::testing::Values(
    SettingRow{R"({"test.value": false})", {}, Getter::Bool, "false", ""},
    SettingRow{R"({"test.value": "false"})", {}, Getter::Bool, "false", ""},
    SettingRow{R"({"test.value": "no"})", {}, Getter::Bool, "true",
               "setting test.value ({file}): expected true or false, found \"no\"; using the default true"},
    SettingRow{R"({"test.value": 0})", {}, Getter::Bool, "true",
               "setting test.value ({file}): expected true or false, found the number 0; using the default true"},
    SettingRow{R"({"test.value": []})", {}, Getter::Bool, "true",
               "setting test.value ({file}): expected true or false, found an array; using the default true"}));

// A bad variable doesn't fall back to the file: with 2000 in the file and "abc" in the environment
// the result is 5, and the message names the variable instead of the path. Exponent notation such
// as 1e3 isn't accepted. A line break inside the value is logged as "?", which keeps the report on
// one line.
INSTANTIATE_TEST_SUITE_P(Environment, SettingKindTest, ::testing::Values(
    SettingRow{R"({"test.value": 2000})", "250", Getter::Int, "250", ""},
    SettingRow{R"({"test.value": 2000})", "abc", Getter::Int, "5",
               "setting test.value (environment variable VANTORAK_TEST_VALUE): expected " + kWhole +
                   ", found \"abc\"; using the default 5"},
    SettingRow{"{}", "1e3", Getter::Int, "5",
               "setting test.value (environment variable VANTORAK_TEST_VALUE): expected " + kWhole +
                   ", found \"1e3\"; using the default 5"},
    SettingRow{"{}", "99999999999", Getter::Int, "5",
               "setting test.value (environment variable VANTORAK_TEST_VALUE): expected " + kWhole +
                   ", found \"99999999999\"; using the default 5"},
    SettingRow{"{}", "", Getter::Int, "5",
               "setting test.value (environment variable VANTORAK_TEST_VALUE): expected " + kWhole +
                   ", found \"\"; using the default 5"},
    SettingRow{"{}", "1\nsetting forged", Getter::Int, "5",
               "setting test.value (environment variable VANTORAK_TEST_VALUE): expected " + kWhole +
                   ", found \"1?setting forged\"; using the default 5"},
    SettingRow{"{}", "maybe", Getter::Bool, "true",
               "setting test.value (environment variable VANTORAK_TEST_VALUE): expected true or false, found "
               "\"maybe\"; using the default true"}));

// Four failing reads give two lines: three reads of "soon" report once, and the new bad value
// "later" reports again. Remembering the key alone would lose the second line. Values given
// through set have no source in brackets, and here the complete log is compared, so no other line
// may appear.
TEST(SettingsReportTest, OneLinePerProblemHoweverOftenTheGetterRuns) {
    vk::Settings settings;
    testing_support::LogCapture log;
    settings.set(kKey, "soon");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(settings.getInt(kKey, 7), 7);
    settings.set(kKey, "later");
    EXPECT_EQ(settings.getInt(kKey, 7), 7);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "setting test.value: expected " + kWhole + ", found \"soon\"; using the default 7",
                               "setting test.value: expected " + kWhole + ", found \"later\"; using the default 7"}));
}

TEST(SettingsReportTest, ABrokenFileIsReportedWithoutTheTextItStoppedAt) {
    testing_support::TempDir dir;
    auto file = dir.path() / "settings.json";
    std::ofstream(file) << "{\"leaderboard.passKey\": \"s3cret-unfinished";
    vk::Settings settings;
    testing_support::LogCapture log;
    settings.loadFile(file);
    EXPECT_EQ(settings.get(vk::settings::kLeaderboardPassKey, ""), "");
    // Must stop the test on failure, because the next statement indexes the first line.
    ASSERT_EQ(log.lines().size(), 1u);
    const std::string line = log.lines()[0];
    EXPECT_NE(line.find("settings file " + file.string() + " ignored"), std::string::npos) << line;
    EXPECT_NE(line.find("line 1, column"), std::string::npos) << line;
    // The report may give the position but must not quote the file's content, since the unfinished
    // text belongs to a pass key.
    EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
}

}  // namespace
