// The save file's life around the record itself: a missing save file with a
// good backup, a record that would not load, a second copy of the game on the
// same folder, leftovers of a killed save, files that are not regular files,
// links, and data folders that cannot be used.
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "game/PlayerDataSerializer.h"
#include "game_fixture.h"
#include "platform/durable_file.h"

namespace fs = std::filesystem;
using GM = GameManager;
using testing_support::LogCapture;
using testing_support::readFile;

namespace {

// Returns null for bytes that do not load instead of letting the exception out, so a test can go
// on and report a failed comparison.
std::shared_ptr<PlayerData> loadFrom(const fs::path& p) {
    std::string bytes = readFile(p);
    try {
        return save::deserialize({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
    } catch (const std::exception&) {
        return nullptr;
    }
}

// -1 stands for a record that does not load. It differs from the coin counts these tests expect,
// so a spoilt file cannot pass for a good one.
int coinsIn(const fs::path& p) {
    auto rec = loadFrom(p);
    return rec ? rec->profileData.numCoins : -1;
}

void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Makes the bytes of a valid save file without running the game, for tests that need a record in
// place before the first Load().
std::string recordBytes(int coins) {
    PlayerData d;
    d.profileData.numCoins = coins;
    // With today's number, loading this record is not a start on another day, which would mark the
    // notification and save at once.
    d.startDay = vk::calendar::dayOfYear();
    std::vector<uint8_t> b;
    save::serialize(d, b, save::assemblyName());
    // Copies by iterators, so zero bytes in the record are kept and do not end the string.
    return {b.begin(), b.end()};
}

std::vector<std::string> namesWith(const fs::path& dir, const std::string& part) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::string n = e.path().filename().string();
        if (n.find(part) != std::string::npos) names.push_back(n);
    }
    return names;
}

// Uses remove_all because some cases leave folders with files in them, which a plain remove would
// refuse. Links are removed themselves, not followed. The lock file goes too, so callers run
// restart() next to let go of the old lock.
void clearFolder(const fs::path& dir) {
    for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
}

// Holds the data folder's lock the way a second running copy of the game does.
class OtherCopy {
public:
    explicit OtherCopy(const fs::path& dir) {
        // flock() locks belong to the open file, not to the process. Opening the lock file a
        // second time therefore conflicts with the game's own lock even though both are in this
        // test process. O_CREAT is needed because the folder may still be empty.
        fd_ = ::open((dir / "vantorak.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        // LOCK_NB makes a held lock fail at once instead of blocking the test. The constructor
        // does not report that failure, so a test that depends on the lock checks locked().
        locked_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
    }
    ~OtherCopy() {
        // Closing the descriptor also gives up the lock, so the object's lifetime is the time the
        // other copy is running.
        if (fd_ >= 0) ::close(fd_);
    }
    bool locked() const { return locked_; }

private:
    int fd_ = -1;
    bool locked_ = false;
};

}  // namespace

// Adds the two steps from which most of these tests are built: twoSaves() leaves a known save file
// and backup, and restart() makes the next Load() begin as a fresh process would. A test usually
// calls them in that order, damages the folder in between or afterwards, and then loads.
class SaveLifecycleTest : public GameFixture {
protected:
    // A record with 18 coins in the save file and 17 in its backup.
    void twoSaves() {
        // Creates the first record with 3 coins, since Save() needs an existing file. After the
        // save with 17 the backup holds those 3, and after the save with 18 it holds 17.
        GM::Load();
        GM::playerData->profileData.numCoins = 17;
        GM::Save();
        GM::playerData->profileData.numCoins = 18;
        GM::Save();
        // A failing ASSERT returns from this helper only; the calling test goes on, though it is
        // marked as failed.
        ASSERT_EQ(coinsIn(savePath()), 18);
        ASSERT_EQ(coinsIn(GM::backupLocation()), 17);
    }
    // As a new run of the game: nothing loaded, the data folder not held.
    void restart() {
        GM::resetForTesting();
        // Set after the reset, so that Load() works in this test's folder whatever the reset does
        // to the path.
        GM::fileLocation = (dir.path() / "player_arcade2.dat").string();
    }
};

TEST_F(SaveLifecycleTest, AMissingSaveFileStartsFromItsBackup) {
    enum class Backup { Readable, Unreadable, None };
    struct Case {
        const char* name;
        Backup backup;
        int coins;           // the record played with
        bool notice;         // the player is told
        int keptAside;       // unreadable backups kept under a new name
    } cases[] = {
        {"readable backup", Backup::Readable, 17, true, 0},
        {"unreadable backup", Backup::Unreadable, 3, true, 1},
        {"no backup", Backup::None, 3, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearFolder(dir.path());
        // Called before twoSaves() so that the round does not begin with the previous round's
        // record, block or lock.
        restart();
        twoSaves();
        // Only the backup with 17 coins is left. The next two lines spoil or remove that as well
        // for the other cases.
        fs::remove(savePath());
        if (c.backup == Backup::Unreadable) writeBytes(GM::backupLocation(), "not a record");
        if (c.backup == Backup::None) fs::remove(GM::backupLocation());

        // Memory still holds 18 coins from twoSaves(). After this second restart the coins can
        // come only from the folder or from a new record.
        restart();
        LogCapture log;
        GM::Load();
        ASSERT_TRUE(GM::playerData);
        EXPECT_EQ(GM::playerData->profileData.numCoins, c.coins);
        EXPECT_EQ(coinsIn(savePath()), c.coins) << "the record played with is the save file again";
        EXPECT_EQ(!GM::recoveryNotice.empty(), c.notice) << GM::recoveryNotice;
        EXPECT_FALSE(GM::saveBlocked);
        // The longer pattern counts set-aside backups only; a set-aside save file has no ".bak"
        // before ".unreadable-".
        auto aside = namesWith(dir.path(), ".bak.unreadable-");
        EXPECT_EQ(static_cast<int>(aside.size()), c.keptAside);
        for (const auto& n : aside) EXPECT_EQ(readFile(dir.path() / n), "not a record");

        // The next save keeps the record it started from as the backup,
        // never a fresh record over the restored one.
        GM::playerData->profileData.numCoins = 40;
        GM::Save();
        EXPECT_EQ(coinsIn(savePath()), 40);
        // The backup must hold the record this run started with: 17 in the first case, and the new
        // record's 3 in the other two.
        EXPECT_EQ(coinsIn(GM::backupLocation()), c.coins);
    }
}

TEST_F(SaveLifecycleTest, AnUnreadableBackupIsKeptAsideBeforeANewRecordIsSaved) {
    struct Case {
        const char* name;
        bool saveFileThere;
    } cases[] = {
        {"unreadable save file", true},
        {"missing save file", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearFolder(dir.path());
        restart();
        if (c.saveFileThere) writeBytes(savePath(), "spoilt save");
        // In both cases the backup is junk, so nothing can be restored and a new record with 3
        // coins is started.
        writeBytes(GM::backupLocation(), "spoilt backup");
        GM::Load();
        EXPECT_EQ(GM::playerData->profileData.numCoins, 3);
        EXPECT_FALSE(GM::recoveryNotice.empty());
        GM::playerData->profileData.numCoins = 5;
        // Saves twice because each save replaces the backup. Had the junk stayed under the
        // backup's name, these saves would have overwritten it and it would be missing from the
        // list below.
        GM::Save();
        GM::Save();
        std::vector<std::string> kept;
        for (const auto& n : namesWith(dir.path(), ".unreadable-")) kept.push_back(readFile(dir.path() / n));
        // Folders are listed in no fixed order. "spoilt backup" sorts before "spoilt save", so
        // `expected` is already in sorted order as it is built.
        std::sort(kept.begin(), kept.end());
        std::vector<std::string> expected = {"spoilt backup"};
        if (c.saveFileThere) expected.push_back("spoilt save");
        EXPECT_EQ(kept, expected) << "both unreadable files are kept, untouched";
    }
}

// The two spoilt strings are invalid UTF-8 in different ways: the byte 0xff occurs nowhere in
// UTF-8, and 0xc3 opens a two-byte sequence whose second byte is missing. Save() has to notice
// this before it touches either file, or a good record would give way to one that cannot be read
// back.
TEST_F(SaveLifecycleTest, ARecordThatWouldNotLoadNeverReplacesTheSaveFile) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*spoil)(PlayerData&);
    } cases[] = {
        {"invalid UTF-8 in the player name", [](PlayerData& d) { d.profileData.playerName = "Player_\xff"; }},
        {"cut UTF-8 sequence in a level id",
         [](PlayerData& d) {
             auto p = std::make_shared<LevelProgress>();
             p->levelID = "R\xc3";
             d.levels_RIFLE.push_back(p);
         }},
    };
    twoSaves();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string before = readFile(savePath());
        // The backup is checked too, since a save that refreshed it before finding the record bad
        // would already have lost the 17-coin copy.
        std::string backupBefore = readFile(GM::backupLocation());
        // Copies the list of levels but shares the LevelProgress objects it points to. That is
        // enough here, as the second case appends a new level; a case that changed an existing
        // level in place would change `good` as well.
        PlayerData good = *GM::playerData;
        c.spoil(*GM::playerData);
        LogCapture log;
        GM::Save();
        EXPECT_EQ(readFile(savePath()), before);
        EXPECT_EQ(readFile(GM::backupLocation()), backupBefore);
        EXPECT_TRUE(log.contains("ERROR: SAVE FAILED")) << "the refused save is reported";
        EXPECT_TRUE(namesWith(dir.path(), ".tmp-").empty());
        *GM::playerData = good;
    }
    GM::Save();
    EXPECT_EQ(coinsIn(savePath()), 18) << "a good record still saves";
}

TEST_F(SaveLifecycleTest, ASecondCopyOfTheGameRunsWithoutSaving) {
    struct Case {
        const char* name;
        bool recordExists;
        int coins;
    } cases[] = {
        {"existing record", true, 18},
        {"no record yet", false, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearFolder(dir.path());
        restart();
        if (c.recordExists) twoSaves();
        // Gives up the lock that twoSaves() took through Load(). Without this, the other copy
        // below could not get it.
        restart();
        std::string before = c.recordExists ? readFile(savePath()) : "";

        // Taken before Load(), so the game finds the folder already held. The lock lasts to the
        // end of the round and so covers the Save() too.
        OtherCopy other(dir.path());
        ASSERT_TRUE(other.locked());
        LogCapture log;
        GM::Load();
        ASSERT_TRUE(GM::playerData);
        // Being second blocks writing, not reading: the existing record is still played with, and
        // without one a new record with 3 coins lives in memory only.
        EXPECT_EQ(GM::playerData->profileData.numCoins, c.coins);
        EXPECT_TRUE(GM::saveBlocked);
        EXPECT_NE(GM::recoveryNotice.find("Another copy of the game"), std::string::npos) << GM::recoveryNotice;
        EXPECT_NE(GM::recoveryNotice.find("will not be saved"), std::string::npos) << GM::recoveryNotice;
        EXPECT_TRUE(log.contains("another copy of the game is using the data folder " + dir.path().string()));

        GM::playerData->profileData.numCoins = 99;
        GM::Save();
        // In the second case this shows that neither Load() nor Save() created a file next to the
        // other copy.
        EXPECT_EQ(fs::exists(savePath()), c.recordExists);
        if (c.recordExists) {
            EXPECT_EQ(readFile(savePath()), before) << "the other copy's file is untouched";
        }
    }
}

// Since flock() also conflicts between two opens in one process, a Load() that opened and locked
// the file anew while still holding the first lock would take itself for another copy and block
// saving.
TEST_F(SaveLifecycleTest, OneCopyLoadingTwiceKeepsItsOwnLock) {
    twoSaves();
    GM::playerData.reset();
    GM::Load();
    EXPECT_FALSE(GM::saveBlocked);
    GM::playerData->profileData.numCoins = 19;
    GM::Save();
    EXPECT_EQ(coinsIn(savePath()), 19);
}

// Only names made of the save file's or the backup's name, ".tmp-" and two numbers joined by a
// dash may be removed. The other rows each break one part of that pattern: no numbers, something
// after them, another file's name, or a set-aside file that has to be kept.
TEST_F(SaveLifecycleTest, LeftoversOfAKilledSaveAreRemovedAtStart) {
    struct Case {
        const char* name;
        bool removed;
    } cases[] = {
        {"player_arcade2.dat.tmp-123-4567", true},
        {"player_arcade2.dat.bak.tmp-9-1", true},
        {"player_arcade2.dat.tmp-mine", false},
        {"player_arcade2.dat.tmp-1-2.txt", false},
        {"notes.tmp-1-2", false},
        {"player_arcade2.dat.unreadable-20260310-101010", false},
    };
    // While another copy holds the folder, such a file may belong to a save it is making right
    // now, so nothing may be removed then.
    for (bool otherCopyRunning : {false, true}) {
        SCOPED_TRACE(otherCopyRunning ? "another copy holds the folder" : "the folder is ours");
        clearFolder(dir.path());
        restart();
        twoSaves();
        restart();
        // Placed after the restart, so the files are there when the next Load() runs, as if left
        // by an earlier run.
        for (const auto& c : cases) writeBytes(dir.path() / c.name, "left over");
        {
            // The optional lets one block serve both rounds. When filled, it holds the lock during
            // Load() and gives it up at the closing brace.
            std::optional<OtherCopy> other;
            if (otherCopyRunning) other.emplace(dir.path());
            GM::Load();
        }
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            // Gone exactly when the name fits the pattern and the folder is ours; in the other
            // round all six files must still be there.
            EXPECT_EQ(!fs::exists(dir.path() / c.name), c.removed && !otherCopyRunning);
        }
        EXPECT_EQ(coinsIn(savePath()), 18);
    }
}

TEST_F(SaveLifecycleTest, ABackupLinkedToTheSaveFileLeaksNoTemporaryFile) {
    twoSaves();
    // A kill between keeping the backup and replacing the save file leaves
    // both names on one file.
    fs::remove(GM::backupLocation());
    // Renaming a file onto another name of the same file does nothing and still reports success,
    // so the temporary name would stay behind. A save that makes its backup by linking and
    // renaming meets that case here, with both names on the 18-coin record.
    fs::create_hard_link(savePath(), GM::backupLocation());
    // Only the first round starts from the linked state; the later ones check that saving has
    // settled down again. The backup follows one step behind: 18, then 30, then 31.
    for (int coins : {30, 31, 32}) {
        SCOPED_TRACE(coins);
        int previous = GM::playerData->profileData.numCoins;
        GM::playerData->profileData.numCoins = coins;
        GM::Save();
        EXPECT_EQ(coinsIn(savePath()), coins);
        EXPECT_EQ(coinsIn(GM::backupLocation()), previous);
        EXPECT_TRUE(namesWith(dir.path(), ".tmp-").empty());
    }
}

TEST_F(SaveLifecycleTest, ASaveFileThatIsNoRegularFileIsLeftAsItIs) {
    enum class Kind { Fifo, Folder, DeviceLink, Socket };
    struct Case {
        const char* name;
        Kind kind;
    } cases[] = {
        {"FIFO", Kind::Fifo},
        {"folder", Kind::Folder},
        {"link to a device", Kind::DeviceLink},
        {"socket", Kind::Socket},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearFolder(dir.path());
        restart();
        // A good backup is in place, so play can go on from 17 coins, and a Save() that went
        // through would show up as a change to it.
        writeBytes(GM::backupLocation(), recordBytes(17));
        int holder = -1;
        int sock = -1;
        switch (c.kind) {
            case Kind::Fifo:
                ASSERT_EQ(::mkfifo(savePath().c_str(), 0644), 0);
                // Kept open so that a reader that waits for a writer does not
                // hang the test; it must still never take the FIFO for a file.
                holder = ::open(savePath().c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
                ASSERT_GE(holder, 0);
                break;
            case Kind::Folder: fs::create_directory(savePath()); break;
            case Kind::DeviceLink: fs::create_symlink("/dev/null", savePath()); break;
            case Kind::Socket: {
                // Binding a Unix socket to a path creates the socket file there, so no listening
                // or connecting is needed.
                sock = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
                sockaddr_un addr{};
                addr.sun_family = AF_UNIX;
                std::string p = savePath().string();
                // sun_path is a short fixed array. The strict comparison leaves room for the final
                // zero, which the zeroed `addr` already holds.
                ASSERT_LT(p.size(), sizeof addr.sun_path);
                std::copy(p.begin(), p.end(), addr.sun_path);
                ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
                break;
            }
        }
        struct stat before {};
        // lstat looks at the link itself; stat would follow the link to the device and miss that
        // the link had been replaced.
        ASSERT_EQ(::lstat(savePath().c_str(), &before), 0);

        LogCapture log;
        GM::Load();
        ASSERT_TRUE(GM::playerData);
        EXPECT_EQ(GM::playerData->profileData.numCoins, 17) << "play goes on from the backup";
        EXPECT_TRUE(GM::saveBlocked);
        EXPECT_NE(GM::recoveryNotice.find("not a regular file"), std::string::npos) << GM::recoveryNotice;
        EXPECT_NE(GM::recoveryNotice.find("will not be saved"), std::string::npos) << GM::recoveryNotice;
        EXPECT_TRUE(log.contains("is not a regular file"));
        GM::playerData->profileData.numCoins = 99;
        GM::Save();

        struct stat after {};
        ASSERT_EQ(::lstat(savePath().c_str(), &after), 0);
        // A file put in its place by a rename would have another inode, and the type bits checked
        // next show that it is still the same kind of file.
        EXPECT_EQ(after.st_ino, before.st_ino) << "the same file is still there";
        EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
        EXPECT_EQ(coinsIn(GM::backupLocation()), 17);
        // Not being a regular file differs from being unreadable: it must stay under its own name
        // and not be set aside.
        EXPECT_TRUE(namesWith(dir.path(), ".unreadable-").empty());
        // Closed only after the checks, so the FIFO had an open end throughout Load() and Save().
        // Both stay -1 for the kinds that need no descriptor.
        if (holder >= 0) ::close(holder);
        if (sock >= 0) ::close(sock);
    }
}

TEST_F(SaveLifecycleTest, SavingThroughALinkWritesItsTarget) {
    struct Case {
        const char* name;
        bool relative;
    } cases[] = {
        {"absolute link", false},
        {"relative link", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearFolder(dir.path());
        restart();
        fs::create_directory(dir.path() / "elsewhere");
        fs::path target = dir.path() / "elsewhere" / "real.dat";
        writeBytes(target, recordBytes(17));
        // A relative link is resolved from the folder that holds it, not from the working
        // directory, so "elsewhere/real.dat" leads to `target` in both cases.
        fs::create_symlink(c.relative ? fs::path("elsewhere/real.dat") : target, savePath());
        // A temporary file beside the link's target, not in the data folder. The last check of the
        // round wants it gone, so the cleanup has to follow the link as well.
        writeBytes(dir.path() / "elsewhere" / "real.dat.tmp-5-6", "left by a killed save");

        GM::Load();
        ASSERT_EQ(GM::playerData->profileData.numCoins, 17);
        EXPECT_FALSE(GM::saveBlocked);
        GM::playerData->profileData.numCoins = 21;
        GM::Save();

        // Renaming onto the link's own name would replace the link with a regular file and leave
        // the target at 17 coins. The save has to find the target first and replace that.
        EXPECT_TRUE(fs::is_symlink(savePath())) << "the link is kept";
        EXPECT_EQ(coinsIn(target), 21);
        EXPECT_FALSE(fs::is_symlink(GM::backupLocation())) << "the backup is a copy, not another link";
        EXPECT_EQ(coinsIn(GM::backupLocation()), 17);
        EXPECT_TRUE(namesWith(dir.path(), ".tmp-").empty());
        EXPECT_TRUE(namesWith(dir.path() / "elsewhere", ".tmp-").empty());
    }
}

namespace {

// Refuses to create files in the data folder the way a read-only or an
// unreadable folder does (the tests run as root, which file modes do not stop).
class RefusingFileOps : public vk::FileOps {
public:
    explicit RefusingFileOps(int err) : err_(err) {}
    int open(const char* path, int flags, mode_t mode) override {
        // O_RDONLY is 0 and has no bit to test, so a plain read matches none of these flags and
        // goes on to the real open.
        if (flags & (O_CREAT | O_WRONLY | O_RDWR)) {
            errno = err_;
            return -1;
        }
        return vk::FileOps::open(path, flags, mode);
    }

private:
    int err_;
};

}  // namespace

TEST_F(SaveLifecycleTest, ADataFolderThatCannotBeUsedIsReported) {
    enum class Setup { IsAFile, UnderAFile, ReadOnly, Unreadable };
    struct Case {
        const char* name;
        Setup setup;
        const char* reason;
    } cases[] = {
        {"the folder is a file", Setup::IsAFile, ""},
        {"the folder is under a file", Setup::UnderAFile, ""},
        {"read-only folder", Setup::ReadOnly, "Read-only file system"},
        {"unreadable folder", Setup::Unreadable, "Permission denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearFolder(dir.path());
        restart();
        // restart() has set the path to the test folder itself. Clearing it and the flag makes
        // init() run again and work the path out from the data folder given below.
        GM::inited = false;
        GM::fileLocation.clear();
        fs::path data = dir.path() / "data";
        // Filled for the last two cases only; the first two fail on real files. It has to outlive
        // init() and Save(), which reach it through the pointer in GameManager.
        std::optional<RefusingFileOps> ops;
        switch (c.setup) {
            case Setup::IsAFile: writeBytes(data, "a file"); break;
            case Setup::UnderAFile:
                writeBytes(dir.path() / "file", "a file");
                // A path that leads through a regular file can be neither opened nor created as a
                // folder.
                data = dir.path() / "file" / "data";
                break;
            case Setup::ReadOnly: ops.emplace(EROFS); break;
            case Setup::Unreadable: ops.emplace(EACCES); break;
        }
        if (ops) GM::saveFileOps = &*ops;
        // Has to come before init(), which reads it to find the data folder.
        vk::paths::setDataDirOverride(data);

        LogCapture log;
        GM::init();
        ASSERT_TRUE(GM::playerData) << "the game still starts";
        EXPECT_TRUE(GM::saveBlocked);
        EXPECT_NE(GM::recoveryNotice.find("will not be saved"), std::string::npos) << GM::recoveryNotice;
        EXPECT_NE(GM::recoveryNotice.find(data.string()), std::string::npos) << GM::recoveryNotice;
        EXPECT_TRUE(log.contains("the data folder " + data.string() + " cannot be used"));
        // The first two cases leave `reason` empty and check only the general message; the others
        // also expect the system's text for the errno that `ops` reports.
        if (*c.reason) {
            EXPECT_TRUE(log.contains(c.reason));
        }
        GM::Save();
        EXPECT_FALSE(fs::exists(GM::fileLocation));
        // Cleared before `ops` goes out of scope, so the next round's calls do not reach a
        // destroyed object.
        GM::saveFileOps = nullptr;
    }
}
