// vantorak-save as a program: exit codes, messages, and never a half-written file.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/PlayerData.h"
#include "game/PlayerDataJson.h"
#include "game/PlayerDataSerializer.h"
#include "platform/nrbf/nrbf.h"
#include "save_test_process.h"
#include "save_test_record.h"
#include "support/test_support.h"

namespace fs = std::filesystem;
using save_test::quoted;
using save_test::run;
using testing_support::readFile;
using testing_support::TempDir;

namespace {

// Runs the save tool as a separate process inside a temporary folder and judges it by exit status,
// output and files left behind. tool() stores the input in a file, redirects all three streams and
// returns the status; out() and err() then read what that run wrote, so they must be called before
// the next run. bytes() serializes in this process to give the expected file contents, and
// entries() lists the folder to reveal leftovers. The folder also serves as the tool's
// configuration home.
class SaveTool : public testing::Test {
protected:
    // Only joins the path and creates nothing; a name may contain a folder, as in
    // "real/player.dat".
    fs::path file(const std::string& name) const { return dir_.path() / name; }

    // The stream is a temporary, so the file is flushed and closed when the statement ends, before
    // a tool run can read it. Existing contents are replaced.
    void put(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

    // Runs the tool with `args`, stdin from `input`; keeps stdout and stderr.
    // `env`: more NAME=value shell words for its environment.
    int tool(const std::string& args, const std::string& input = "", const std::string& env = "") {
        // Written even when the input is empty, so one run never reads the input of the run
        // before.
        put(file("stdin"), input);
        // args goes in unquoted so that one string can hold several words, which means callers
        // must pass paths through quoted(). The shell empties stdout and stderr before the tool
        // starts, so old messages cannot satisfy a later check.
        return run(save_test::saveTool(dir_.path(), env) + " " + args + " < " + quoted(file("stdin").string()) + " > " +
                   quoted(file("stdout").string()) + " 2> " + quoted(file("stderr").string()));
    }
    std::string out() const { return readFile(file("stdout")); }
    std::string err() const { return readFile(file("stderr")); }

    // Sorted because directory iteration has no fixed order. The listing does not descend into
    // folders, and after a run it includes stdin, stdout and stderr, which expected lists must
    // name too.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_.path())) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // The library name must equal the tool's default, because the write tests compare the tool's
    // file with this result byte for byte.
    static std::string bytes(const PlayerData& d) {
        std::vector<uint8_t> b;
        save::serialize(d, b, "Vantorak, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
        return {b.begin(), b.end()};
    }

    // gtest makes a new fixture object for each test, so tests share no files.
    TempDir dir_;
};

}  // namespace

// Wrong usage exits with 2 and prints the usage on stderr, apart from the 1 used when a file or
// record is at fault. Requested help exits with 0 and goes to stdout.
TEST_F(SaveTool, HelpAndWrongUsage) {
    EXPECT_EQ(tool("--help"), 0);
    EXPECT_NE(out().find("usage: vantorak-save show FILE"), std::string::npos);
    struct Case {
        const char* args;
        const char* message;
    };
    // "print x.dat" has the right number of words, so it gets past the count check and fails on
    // the command itself.
    for (const Case& c : {Case{"", "no command given"}, Case{"show", "expected a command and a FILE"},
                          Case{"print x.dat", "unknown command 'print'"}, Case{"show a b", "expected a command and a FILE"}}) {
        SCOPED_TRACE(c.args);
        EXPECT_EQ(tool(c.args), 2);
        EXPECT_NE(err().find(c.message), std::string::npos) << err();
        EXPECT_NE(err().find("usage:"), std::string::npos);
    }
}

TEST_F(SaveTool, ShowPrintsTheRecordAsIndentedJson) {
    const PlayerData d = save_test::variedRecord();
    put(file("player.dat"), bytes(d));
    ASSERT_EQ(tool("show " + quoted(file("player.dat").string())), 0) << err();
    // Comparing text pins the two-space indent and the single final newline, and avoids comparing
    // the record's NaN with itself.
    EXPECT_EQ(out(), save::toJson(d).dump(2) + "\n");
}

TEST_F(SaveTool, ShowRefusesFilesThatAreNoRecord) {
    vk::nrbf::Graph g;
    save::toGraph(save_test::variedRecord(), g, "Vantorak, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
    // Only the root's class name changes, so the file still parses and the refusal has to come
    // from the check of the class.
    g.classes[g.objects[g.root].classIndex].name = "Scoreboard";
    const auto other = vk::nrbf::write(g);
    put(file("other.dat"), std::string(other.begin(), other.end()));
    put(file("garbage.dat"), "this is not a save file");
    // The first 300 bytes are genuine, so this file fails for ending early and not for a bad
    // start.
    put(file("cut.dat"), bytes(save_test::variedRecord()).substr(0, 300));
    struct Case {
        const char* name;
        const char* message;
    };
    // missing.dat is never created. Its expected message stops after the colon, which leaves the
    // wording of the reason open.
    for (const Case& c : {Case{"missing.dat", "missing.dat: "}, Case{"garbage.dat", "garbage.dat: not a readable save file"},
                          Case{"cut.dat", "cut.dat: not a readable save file"},
                          Case{"other.dat", "other.dat: not a player record: the root object is an object of class Scoreboard"}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tool("show " + quoted(file(c.name).string())), 1);
        EXPECT_NE(err().find(c.message), std::string::npos) << err();
        // Nothing may reach stdout on failure, or a redirect would collect partial JSON.
        EXPECT_EQ(out(), "");
    }
}

TEST_F(SaveTool, WriteTurnsJsonIntoTheSaveFile) {
    const PlayerData d = save_test::variedRecord();
    put(file("player.dat"), "old contents");
    ASSERT_EQ(tool("write " + quoted(file("player.dat").string()), save::toJson(d).dump()), 0) << err();
    EXPECT_EQ(readFile(file("player.dat")), bytes(d));
    // The exact listing shows that no temporary file stays behind after success.
    EXPECT_EQ(entries(), (std::vector<std::string>{"player.dat", "stderr", "stdin", "stdout"}));
}

TEST_F(SaveTool, AFailedWriteLeavesTheOldFileAlone) {
    nlohmann::ordered_json missingField = save::toJson(save_test::variedRecord());
    // The text stays valid JSON without xp, so this case passes the parser and fails when the
    // fields are mapped.
    missingField["profileData"].erase("xp");
    struct Case {
        const char* name;
        std::string input;
        const char* message;
    };
    const Case cases[] = {
        {"not JSON", "{\"levels_RIFLE\": [", "stdin: bad JSON"},
        {"empty input", "", "stdin: bad JSON"},
        {"record with a field missing", missingField.dump(), "stdin: profileData.xp: missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset in each round so that damage from one case cannot carry into the next.
        put(file("player.dat"), "old contents");
        EXPECT_EQ(tool("write " + quoted(file("player.dat").string()), c.input), 1);
        EXPECT_NE(err().find(c.message), std::string::npos) << err();
        EXPECT_EQ(readFile(file("player.dat")), "old contents");
        EXPECT_FALSE(fs::exists(file("fresh.dat")));
        // The same bad input is tried on a path with no file, where a failed write must not create
        // one.
        EXPECT_EQ(tool("write " + quoted(file("fresh.dat").string()), c.input), 1);
        EXPECT_FALSE(fs::exists(file("fresh.dat")));
        EXPECT_EQ(entries(), (std::vector<std::string>{"player.dat", "stderr", "stdin", "stdout"}));
    }
}

TEST_F(SaveTool, WriteIntoAMissingFolderFails) {
    // The record is valid, which leaves the missing folder as the cause of the failure.
    const std::string json = save::toJson(save_test::variedRecord()).dump();
    EXPECT_EQ(tool("write " + quoted(file("no/such/folder/player.dat").string()), json), 1);
    EXPECT_NE(err().find("player.dat"), std::string::npos) << err();
}

TEST_F(SaveTool, WriteRefusesARecordThatWouldNotLoad) {
    // An assembly name setting with a byte that is not UTF-8: the reader
    // refuses such a file, so the writer must never leave one behind.
    const std::string json = save::toJson(save_test::variedRecord()).dump();
    // printf turns \377 into the byte 0xFF, which never occurs in UTF-8. The double quotes keep
    // the result one shell word.
    const std::string badName = "VANTORAK_SAVE_ASSEMBLYNAME=\"$(printf 'Vantorak\\377')\"";
    struct Case {
        const char* name;
        bool fileBefore;
    } cases[] = {{"over a good record", true}, {"into a new file", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case leaves a file that the second must not find; removing an absent file is
        // no error.
        fs::remove(file("player.dat"));
        if (c.fileBefore) put(file("player.dat"), bytes(save_test::variedRecord()));
        EXPECT_EQ(tool("write " + quoted(file("player.dat").string()), json, badName), 1);
        EXPECT_NE(err().find("player.dat: "), std::string::npos) << err();
        EXPECT_EQ(fs::exists(file("player.dat")), c.fileBefore);
        if (c.fileBefore) {
            EXPECT_EQ(readFile(file("player.dat")), bytes(save_test::variedRecord()));
        }
        std::vector<std::string> expected = {"stderr", "stdin", "stdout"};
        // Goes in front because entries() is sorted and "player.dat" comes before "stderr".
        if (c.fileBefore) expected.insert(expected.begin(), "player.dat");
        EXPECT_EQ(entries(), expected);
    }
}

TEST_F(SaveTool, WriteNeverReplacesAFileThatIsNotARegularFile) {
    enum class Kind { Fifo, Folder, DeviceLink };
    struct Case {
        const char* name;
        Kind kind;
    } cases[] = {{"FIFO", Kind::Fifo}, {"folder", Kind::Folder}, {"link to a device", Kind::DeviceLink}};
    const std::string json = save::toJson(save_test::variedRecord()).dump();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path p = file("special.dat");
        // remove_all also clears a folder, and it removes a link itself rather than its target, so
        // /dev/null is not touched.
        fs::remove_all(p);
        switch (c.kind) {
            // Made through the shell because std::filesystem has no call to create a FIFO.
            case Kind::Fifo: ASSERT_EQ(run("mkfifo " + quoted(p.string())), 0); break;
            case Kind::Folder: fs::create_directory(p); break;
            case Kind::DeviceLink: fs::create_symlink("/dev/null", p); break;
        }
        // symlink_status() describes the link and not what it points to, so replacing the link
        // with a plain file would change the type.
        const auto type = fs::symlink_status(p).type();
        // Opening a FIFO can block until its other end is opened, so a tool that opened it before
        // looking at the type could hang this test.
        EXPECT_EQ(tool("write " + quoted(p.string()), json), 1);
        EXPECT_NE(err().find("not a regular file"), std::string::npos) << err();
        EXPECT_EQ(fs::symlink_status(p).type(), type) << "left as it was";
        EXPECT_EQ(tool("show " + quoted(p.string())), 1) << "show does not wait on it either";
        EXPECT_NE(err().find("not a regular file"), std::string::npos) << err();
        EXPECT_EQ(entries(), (std::vector<std::string>{"special.dat", "stderr", "stdin", "stdout"}));
    }
}

TEST_F(SaveTool, WriteThroughALinkKeepsTheLinkAndWritesItsTarget) {
    const PlayerData d = save_test::variedRecord();
    fs::create_directory(file("real"));
    put(file("real/player.dat"), "old contents");
    // A relative target is resolved from the link's own folder, so this works from any working
    // directory.
    fs::create_symlink("real/player.dat", file("player.dat"));
    ASSERT_EQ(tool("write " + quoted(file("player.dat").string()), save::toJson(d).dump()), 0) << err();
    // Renaming a new file onto the link's path would replace the link and leave the target old;
    // this check and the next one rule that out together.
    EXPECT_TRUE(fs::is_symlink(file("player.dat")));
    EXPECT_EQ(readFile(file("real/player.dat")), bytes(d));
    EXPECT_EQ(entries(), (std::vector<std::string>{"player.dat", "real", "stderr", "stdin", "stdout"}));
    // entries() does not look inside "real", so this listing is what would reveal a temporary file
    // beside the target.
    std::vector<std::string> inReal;
    for (const auto& e : fs::directory_iterator(file("real"))) inReal.push_back(e.path().filename().string());
    EXPECT_EQ(inReal, std::vector<std::string>{"player.dat"});
}
