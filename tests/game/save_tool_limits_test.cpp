// vantorak-save write with a record the reader would refuse: an error naming
// the field, exit 1, and the file as it was.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/PlayerData.h"
#include "game/PlayerDataJson.h"
#include "save_test_process.h"
#include "save_test_record.h"
#include "support/test_support.h"

namespace fs = std::filesystem;
using save_test::quoted;
using testing_support::readFile;
using testing_support::TempDir;

namespace {

// Runs the real tool through the shell on JSON that is well formed but gives a save the reader
// rejects. Each case resets player.dat to known bytes, feeds its input from a file, and then
// checks the exit status, the message, the old bytes and the folder's contents. One case breaks a
// limit through the record, the other through the environment.
TEST(SaveToolLimits, ARecordTheReaderWouldRefuseLeavesTheFileAlone) {
    TempDir dir;
    PlayerData longName = save_test::variedRecord();
    // 17000000 bytes is 222784 over the limit of 16777216, which is 2^24.
    longName.profileData.playerName.assign(17000000, 'n');
    struct Case {
        const char* name;
        std::string environment;  // in front of the tool's command line
        std::string input;
        const char* message;
    };
    const std::string tool = save_test::saveTool(dir.path());
    const Case cases[] = {
        {"a player name of 17 MB", "", save::toJson(longName).dump(),
         "profileData.playerName: string of 17000000 bytes is over the limit of 16777216"},
        {"an assembly name setting with an invalid byte", "VANTORAK_SAVE_ASSEMBLYNAME=\"$(printf 'V\\377')\" ",
         save::toJson(save_test::variedRecord()).dump(), "library name (the save.assemblyName setting): invalid UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path save = dir.path() / "player.dat";
        std::ofstream(save, std::ios::binary) << "old contents";
        std::ofstream(dir.path() / "stdin", std::ios::binary) << c.input;
        // saveTool() drops the assembly setting with env -u; a case's own comes after that.
        std::string command = tool;
        // The assertion pins the start of the command that saveTool() builds. If that prefix
        // changes, the insert below would land in the middle of another word, so the test stops
        // here instead.
        const std::string unset = "env -u VANTORAK_SAVE_ASSEMBLYNAME ";
        ASSERT_EQ(command.rfind(unset, 0), 0u);
        command.insert(unset.size(), c.environment);
        // The input comes through a redirect because 17 MB of JSON would not fit on a command
        // line.
        const int status = save_test::run(command + " write " + quoted(save.string()) + " < " +
                                          quoted((dir.path() / "stdin").string()) + " 2> " +
                                          quoted((dir.path() / "stderr").string()));
        EXPECT_EQ(status, 1);
        const std::string err = readFile(dir.path() / "stderr");
        // Only the first 300 characters are shown on failure, which keeps the log readable.
        EXPECT_NE(err.find(c.message), std::string::npos) << err.substr(0, 300);
        EXPECT_EQ(readFile(save), "old contents");
        // A temporary file left beside player.dat would show up here as a fourth name.
        for (const auto& e : fs::directory_iterator(dir.path()))
            EXPECT_TRUE(e.path().filename() == "player.dat" || e.path().filename() == "stdin" ||
                        e.path().filename() == "stderr")
                << e.path();
    }
}

}  // namespace
