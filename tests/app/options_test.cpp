/*
 * Checks how command-line arguments become game options, and the exact error line when they are
 * refused. Tables of rows feed parameterized tests: each row holds an argument list and either the
 * expected values or the expected message, and the test body passes the list to parseGameOptions
 * and compares. Two plain tests look for the number ranges and the audio format in the usage text.
 * A new case for an option covered here is usually just a new row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"

namespace {

// A row names just the fields it cares about; the defaults below are what the parser must leave
// when an option is absent, so a --seed row also checks that the size stays 1280 by 720.
struct NumberRow {
    std::vector<std::string> args;
    bool ok;
    std::string message;  // the whole error line when refused
    long long frames = -1;  // -1: not given
    // An absent seed is compared as 0 too, through value_or(0) in the test.
    unsigned long long seed = 0;
    int width = 1280;
    int height = 720;
};

class NumberOptionTest : public ::testing::TestWithParam<NumberRow> {};

TEST_P(NumberOptionTest, ParsesOrRefusesWithTheOptionAndValue) {
    const NumberRow& row = GetParam();
    std::string error;
    auto o = parseGameOptions(row.args, &error);
    // Stops the test on a mismatch, because the checks below dereference `o`. The parser's message
    // is printed to show why a row was refused.
    ASSERT_EQ(o.has_value(), row.ok) << error;
    if (!row.ok) {
        EXPECT_EQ(error, row.message);
        // The error has to fit on one line of output.
        EXPECT_EQ(error.find('\n'), std::string::npos);
        return;
    }
    // Widened to long long so that -1 can stand for an absent value beside the full range of frame
    // counts.
    EXPECT_EQ(o->frames ? static_cast<long long>(*o->frames) : -1, row.frames);
    EXPECT_EQ(o->seed.value_or(0), row.seed);
    EXPECT_EQ(o->width, row.width);
    EXPECT_EQ(o->height, row.height);
}

// The range that ends each error message. These are std::string objects so that a literal can be
// joined to them with +.
const std::string kFrames = " (0 to 2147483647)";
const std::string kSeed = " (0 to 18446744073709551615)";
const std::string kSide = " (1 to 16384)";

// Text that is no number and a number outside the range get different messages: "-1" is a whole
// number out of range, while "-" and "--5" are not numbers. Leading zeros stay decimal, so "007"
// is 7. Several values sit where a narrower type would wrap into something valid:
// 18446744073709551616 is 2^64 and would become 0, and 4294968576 is 2^32 + 1280 and would become
// the default width.
INSTANTIATE_TEST_SUITE_P(Rows, NumberOptionTest, ::testing::Values(
    NumberRow{{"--frames", "60"}, true, "", 60},
    NumberRow{{"--frames", "0"}, true, "", 0},
    NumberRow{{"--frames", "007"}, true, "", 7},
    NumberRow{{"--frames", "2147483647"}, true, "", 2147483647},
    // Above 2^31 the old parser cut the value to an int: 2^32 + 1 ran one frame.
    NumberRow{{"--frames", "2147483648"}, false, "--frames: \"2147483648\" is out of range" + kFrames},
    NumberRow{{"--frames", "4294967297"}, false, "--frames: \"4294967297\" is out of range" + kFrames},
    NumberRow{{"--frames", "99999999999999999999999"}, false,
              "--frames: \"99999999999999999999999\" is out of range" + kFrames},
    NumberRow{{"--frames", "-1"}, false, "--frames: \"-1\" is out of range" + kFrames},
    NumberRow{{"--frames", "nope"}, false, "--frames: \"nope\" is not a whole number" + kFrames},
    NumberRow{{"--frames", "12x"}, false, "--frames: \"12x\" is not a whole number" + kFrames},
    NumberRow{{"--frames", ""}, false, "--frames: \"\" is not a whole number" + kFrames},
    NumberRow{{"--frames", "1.5"}, false, "--frames: \"1.5\" is not a whole number" + kFrames},
    NumberRow{{"--frames", "1e3"}, false, "--frames: \"1e3\" is not a whole number" + kFrames},
    NumberRow{{"--frames", " 5"}, false, "--frames: \" 5\" is not a whole number" + kFrames},
    NumberRow{{"--frames", "+5"}, false, "--frames: \"+5\" is not a whole number" + kFrames},
    NumberRow{{"--frames", "0x10"}, false, "--frames: \"0x10\" is not a whole number" + kFrames},
    NumberRow{{"--frames"}, false, "--frames needs a number"},
    NumberRow{{"--seed", "0"}, true, "", -1, 0},
    NumberRow{{"--seed", "18446744073709551615"}, true, "", -1, 18446744073709551615ull},
    NumberRow{{"--seed", "4294967296"}, true, "", -1, 4294967296ull},
    NumberRow{{"--seed", "18446744073709551616"}, false, "--seed: \"18446744073709551616\" is out of range" + kSeed},
    NumberRow{{"--seed", "-1"}, false, "--seed: \"-1\" is out of range" + kSeed},
    NumberRow{{"--seed", "-"}, false, "--seed: \"-\" is not a whole number" + kSeed},
    NumberRow{{"--seed", "--5"}, false, "--seed: \"--5\" is not a whole number" + kSeed},
    NumberRow{{"--seed", "7seven"}, false, "--seed: \"7seven\" is not a whole number" + kSeed},
    NumberRow{{"--width", "1920", "--height", "1080"}, true, "", -1, 0, 1920, 1080},
    NumberRow{{"--width", "1", "--height", "16384"}, true, "", -1, 0, 1, 16384},
    NumberRow{{"--width", "0"}, false, "--width: \"0\" is out of range" + kSide},
    NumberRow{{"--height", "16385"}, false, "--height: \"16385\" is out of range" + kSide},
    NumberRow{{"--width", "4294968576"}, false, "--width: \"4294968576\" is out of range" + kSide},
    NumberRow{{"--height", "-720"}, false, "--height: \"-720\" is out of range" + kSide},
    NumberRow{{"--width", "800.0"}, false, "--width: \"800.0\" is not a whole number" + kSide},
    NumberRow{{"--height"}, false, "--height needs a number"},
    // A good option before a bad one does not hide the bad one.
    NumberRow{{"--frames", "10", "--seed", "x"}, false, "--seed: \"x\" is not a whole number" + kSeed}));

// The usage text must give the same ranges as the error messages above, so changing a limit means
// changing both.
TEST(GameUsageTest, NamesTheRangeOfEveryNumber) {
    std::string usage = kGameUsage;
    for (const char* range : {"0 to 2147483647", "0 to 18446744073709551615", "1 to 16384"})
        EXPECT_NE(usage.find(range), std::string::npos) << range;
}


// --game-mode takes the game's names of its modes and nothing else.
struct ModeRow {
    std::vector<std::string> args;
    // Empty when the option is not given.
    std::string mode;     // parsed, when accepted
    // An empty message marks the row as accepted, so a refused row must spell out its error.
    std::string message;  // the error line, when refused
};

class GameModeOptionTest : public ::testing::TestWithParam<ModeRow> {};

TEST_P(GameModeOptionTest, TakesAModeByItsNameOrRefusesIt) {
    const ModeRow& row = GetParam();
    std::string error;
    auto o = parseGameOptions(row.args, &error);
    ASSERT_EQ(o.has_value(), row.message.empty()) << error;
    // The else pairs with `if (o)`, although EXPECT_EQ itself expands to an if statement:
    // GoogleTest's macros are built to keep an outer else from binding to theirs.
    if (o) EXPECT_EQ(o->gameMode, row.mode);
    else EXPECT_EQ(error, row.message);
}

// Names match by exact case, so "campaign" is refused. An empty name and a missing one are told
// apart: the first is quoted back as no game mode, the second says that a value is needed. The
// --scene row checks that parsing goes on after the mode.
INSTANTIATE_TEST_SUITE_P(Rows, GameModeOptionTest, ::testing::Values(
    ModeRow{{}, "", ""},
    ModeRow{{"--game-mode", "CAMPAIGN"}, "CAMPAIGN", ""},
    ModeRow{{"--game-mode", "ARCADE"}, "ARCADE", ""},
    ModeRow{{"--game-mode", "ARCADE_LEVELS", "--scene", "X"}, "ARCADE_LEVELS", ""},
    ModeRow{{"--game-mode", "campaign"}, "",
            "--game-mode: \"campaign\" is not a game mode (ARCADE, ARCADE_LEVELS or CAMPAIGN)"},
    ModeRow{{"--game-mode", ""}, "", "--game-mode: \"\" is not a game mode (ARCADE, ARCADE_LEVELS or CAMPAIGN)"},
    ModeRow{{"--game-mode"}, "", "--game-mode needs a game mode"}));

// --audio-out takes a file name like --report does; whether the file can be
// written is the program's check before the run (tests/app/audio_out.sh).
struct AudioOutRow {
    std::vector<std::string> args;
    std::string file;     // parsed, when accepted
    // Decides acceptance as in ModeRow: empty means the arguments must parse.
    std::string message;  // the error line, when refused
};

class AudioOutOptionTest : public ::testing::TestWithParam<AudioOutRow> {};

TEST_P(AudioOutOptionTest, TakesAFileOrRefusesWithTheOption) {
    const AudioOutRow& row = GetParam();
    std::string error;
    auto o = parseGameOptions(row.args, &error);
    ASSERT_EQ(o.has_value(), row.message.empty()) << error;
    if (o) EXPECT_EQ(o->audioOut, row.file);
    else EXPECT_EQ(error, row.message);
}

// When the option is repeated the last file wins, so a.wav followed by b.wav gives b.wav. An empty
// name is refused with its own message, so that it cannot pass for the empty string that means no
// file was asked for. The parser takes the option without --headless as well.
INSTANTIATE_TEST_SUITE_P(Rows, AudioOutOptionTest, ::testing::Values(
    AudioOutRow{{}, "", ""},
    AudioOutRow{{"--headless", "--audio-out", "run.wav"}, "run.wav", ""},
    AudioOutRow{{"--audio-out", "a.wav", "--audio-out", "b.wav"}, "b.wav", ""},
    AudioOutRow{{"--audio-out", ""}, "", "--audio-out needs a file, not an empty name"},
    AudioOutRow{{"--audio-out"}, "", "--audio-out needs a file"}));

// Ties the usage text to the option's spelling and to the sample rate it states.
TEST(GameUsageTest, NamesTheAudioOutFormat) {
    std::string usage = kGameUsage;
    EXPECT_NE(usage.find("--audio-out FILE"), std::string::npos);
    EXPECT_NE(usage.find("48 kHz"), std::string::npos);
}

}  // namespace
