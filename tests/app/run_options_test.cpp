// The options of headless play and reports: --seconds as a plain decimal
// number, the files of --input, --record and --report, and the checks on
// output files made before a run starts.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/output_file.h"
#include "support/test_support.h"

namespace {

// Like a row of the whole-number options, but with a fractional value; `message` is compared in
// full, so it includes the quoted argument and the range.
struct SecondsRow {
    std::vector<std::string> args;
    bool ok;
    std::string message;  // the whole error line when refused
    double seconds = -1.0;  // -1: not given
};

class SecondsOptionTest : public ::testing::TestWithParam<SecondsRow> {};

TEST_P(SecondsOptionTest, ParsesOrRefusesWithTheOptionAndValue) {
    const SecondsRow& row = GetParam();
    std::string error;
    auto o = parseGameOptions(row.args, &error);
    // A mismatch ends the test here, before `o` is dereferenced.
    ASSERT_EQ(o.has_value(), row.ok) << error;
    if (!row.ok) {
        EXPECT_EQ(error, row.message);
        EXPECT_EQ(error.find('\n'), std::string::npos);
        return;
    }
    // value_or turns an absent option into the -1 that a row holds by default.
    EXPECT_DOUBLE_EQ(o->seconds.value_or(-1.0), row.seconds);
}

// The limit keeps the frame count within an int at 60 frames a second: 35791394 * 60 is
// 2147483640, just under 2147483647, while one second more would give 2147483700.
const std::string kRange = " (0 to 35791394)";
// Begins with the quote that closes the refused value, so a row supplies the text up to and
// including that value.
const std::string kNotDecimal = "\" is not a decimal number" + kRange;

// Digits must come first and a point may follow, so "2." is 2 while ".5" and "." are refused.
// Signs, exponents, "inf" and "nan" are not accepted, and "-1" is therefore no decimal number
// here, rather than out of range. The range check sees the fraction: 35791394 passes and
// 35791394.5 does not. The last two rows give --frames and --seconds in both orders and expect the
// same message.
INSTANTIATE_TEST_SUITE_P(Rows, SecondsOptionTest, ::testing::Values(
    SecondsRow{{"--seconds", "20"}, true, "", 20.0},
    SecondsRow{{"--seconds", "0"}, true, "", 0.0},
    SecondsRow{{"--seconds", "0.5"}, true, "", 0.5},
    SecondsRow{{"--seconds", "2."}, true, "", 2.0},
    SecondsRow{{"--seconds", "007.25"}, true, "", 7.25},
    SecondsRow{{"--seconds", "35791394"}, true, "", 35791394.0},
    SecondsRow{{"--seconds", "35791394.5"}, false, "--seconds: \"35791394.5\" is out of range" + kRange},
    SecondsRow{{"--seconds", "99999999999999999999"}, false, "--seconds: \"99999999999999999999\" is out of range" + kRange},
    SecondsRow{{"--seconds", "-1"}, false, "--seconds: \"-1" + kNotDecimal},
    SecondsRow{{"--seconds", "+1"}, false, "--seconds: \"+1" + kNotDecimal},
    SecondsRow{{"--seconds", ".5"}, false, "--seconds: \".5" + kNotDecimal},
    SecondsRow{{"--seconds", "1.2.3"}, false, "--seconds: \"1.2.3" + kNotDecimal},
    SecondsRow{{"--seconds", "1e3"}, false, "--seconds: \"1e3" + kNotDecimal},
    SecondsRow{{"--seconds", "inf"}, false, "--seconds: \"inf" + kNotDecimal},
    SecondsRow{{"--seconds", "nan"}, false, "--seconds: \"nan" + kNotDecimal},
    SecondsRow{{"--seconds", " 5"}, false, "--seconds: \" 5" + kNotDecimal},
    SecondsRow{{"--seconds", "5s"}, false, "--seconds: \"5s" + kNotDecimal},
    SecondsRow{{"--seconds", "0x10"}, false, "--seconds: \"0x10" + kNotDecimal},
    SecondsRow{{"--seconds", ""}, false, "--seconds: \"" + kNotDecimal},
    SecondsRow{{"--seconds", "."}, false, "--seconds: \"." + kNotDecimal},
    SecondsRow{{"--seconds"}, false, "--seconds needs a number"},
    SecondsRow{{"--seconds", "2", "--frames", "3"}, false,
               "--frames and --seconds both say when to stop: give one of them"},
    SecondsRow{{"--frames", "3", "--seconds", "2"}, false,
               "--frames and --seconds both say when to stop: give one of them"}));

// "-" must reach the report option unchanged rather than be refused as a file name.
TEST(RunOptions, FilesAreTakenAndEmptyNamesRefused) {
    std::string error;
    auto o = parseGameOptions({"--headless", "--input", "walk.input", "--report", "-", "--record", "out.input",
                               "--virtual-pad", "pad.input"},
                              &error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->input, "walk.input");
    EXPECT_EQ(o->report, "-");
    EXPECT_EQ(o->record, "out.input");
    EXPECT_EQ(o->virtualPad, "pad.input");
    // The same string takes the error of both calls, so the second comparison also shows that the
    // parser replaces an earlier message.
    for (const char* option : {"--input", "--record", "--report", "--virtual-pad"}) {
        SCOPED_TRACE(option);
        EXPECT_FALSE(parseGameOptions({option, ""}, &error));
        EXPECT_EQ(error, std::string(option) + " needs a file, not an empty name");
        EXPECT_FALSE(parseGameOptions({option}, &error));
        EXPECT_EQ(error, std::string(option) + " needs a file");
    }
}

// A partly filled frame counts as a whole one: 0.01 s at 60 frames a second is 0.6 frames and
// gives 1, and 0.02 s is 1.2 and gives 2. A frame length of 0 must give 0 frames instead of a
// division by zero.
TEST(RunOptions, SecondsBecomeTheFramesThatCoverThem) {
    struct Case {
        double seconds, frame;
        int frames;
    } cases[] = {
        {20.0, 1.0 / 60.0, 1200},  // not 1201 through rounding
        {0.0, 1.0 / 60.0, 0},
        {0.01, 1.0 / 60.0, 1},
        {1.0 / 60.0, 1.0 / 60.0, 1},
        {0.02, 1.0 / 60.0, 2},
        {2.5, 0.5, 5},
        {kMaxSeconds, 1.0 / 60.0, 2147483640},
        {1.0, 0.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(framesForSeconds(c.seconds, c.frame), c.frames);
    }
}

// Looks for each option together with its placeholder, so renaming either means updating this
// list.
TEST(RunOptions, UsageNamesTheNewOptionsAndTheRange) {
    std::string usage = kGameUsage;
    for (const char* text : {"--seconds S", "--input FILE", "--record FILE", "--report FILE", "--virtual-pad FILE",
                             "0 to 35791394"})
        EXPECT_NE(usage.find(text), std::string::npos) << text;
}

TEST(OutputFile, ProblemsAreFoundBeforeTheRun) {
    testing_support::TempDir dir;
    std::filesystem::create_directory(dir.path() / "folder");
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the checks read it.
    std::ofstream(dir.path() / "old.json") << "{}";
    // Opening a FIFO for writing can block until a reader appears, so the check has to recognise
    // one by its type.
    mkfifo((dir.path() / "fifo").c_str(), 0600);
    // A parent that is missing and a parent that is a plain file get the same message, since
    // neither is a folder to write into.
    struct Case {
        std::filesystem::path path;
        std::string problem;  // empty: fine
    } cases[] = {
        {dir.path() / "new.json", ""},
        {dir.path() / "old.json", ""},
        {dir.path() / "folder", (dir.path() / "folder").string() + " is a folder"},
        {dir.path() / "fifo", (dir.path() / "fifo").string() + " is not a regular file"},
        {dir.path() / "missing" / "r.json", "the folder " + (dir.path() / "missing").string() + " does not exist"},
        {dir.path() / "old.json" / "r.json", "the folder " + (dir.path() / "old.json").string() + " does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(outputFileProblem(c.path), c.problem);
    }
    // Asked after the loop, so it covers what the checks did to the folder as a whole.
    EXPECT_EQ(testing_support::readFile(dir.path() / "old.json"), "{}") << "the check leaves an old file alone";
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "new.json")) << "and makes no file of its own";
    // Counts names that start with a dot. directory_iterator skips "." and "..", so a clean folder
    // gives 0.
    size_t left = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path())) left += e.path().filename().string()[0] == '.';
    EXPECT_EQ(left, 0u) << "no scratch file stays behind";
}

}  // namespace
