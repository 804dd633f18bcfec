// Kills the real programs at random points while they save into one data
// folder: the save tool writing a new record, and the game starting on it
// (which saves at once, and restores the backup when the save file is
// missing or spoilt). After every kill the save file, or else its backup,
// must load and hold the latest record written or the one before it.
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/PlayerData.h"
#include "game/PlayerDataJson.h"
#include "game/PlayerDataSerializer.h"
#include "save_test_record.h"
#include "support/test_support.h"

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::TempDir;

namespace {

// Starts `argv` with stdin from `input` (or /dev/null), output dropped.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, const fs::path& input) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> envp;
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const std::string in = input.empty() ? "/dev/null" : input.string();
    pid_t pid = ::fork();
    if (pid == 0) {
        int fd = ::open(in.c_str(), O_RDONLY);
        int null = ::open("/dev/null", O_WRONLY);
        if (fd < 0 || null < 0) ::_exit(126);
        ::dup2(fd, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execve(args[0], args.data(), envp.data());
        ::_exit(127);
    }
    return pid;
}

// Waits for the process to end. True when it exited with status 0.
bool finish(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Waits `delay`, then kills the process unless it has ended. True when it
// ran to its end with exit status 0.
bool killAfter(pid_t pid, std::chrono::microseconds delay) {
    std::this_thread::sleep_for(delay);
    ::kill(pid, SIGKILL);
    return finish(pid);
}

// Coins of the record in `p`, or -1 when it does not load.
int coinsIn(const fs::path& p) {
    std::error_code ec;
    if (!fs::is_regular_file(p, ec)) return -1;
    std::string bytes = readFile(p);
    try {
        return save::deserialize({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()})->profileData.numCoins;
    } catch (const std::exception&) {
        return -1;
    }
}

}  // namespace

TEST(SaveKillTest, AKilledWriterOrGameNeverLosesTheLatestRecordButOne) {
    TempDir dir;
    const fs::path data = dir.path() / "data";
    const fs::path config = dir.path() / "config";
    fs::create_directories(data);
    fs::create_directories(config);
    const fs::path save = data / "player_arcade2.dat";
    const fs::path backup = data / "player_arcade2.dat.bak";
    const fs::path json = dir.path() / "record.json";
    const std::vector<std::string> env = {"XDG_CONFIG_HOME=" + config.string(), "HOME=" + dir.path().string(),
                                          "PATH=/usr/bin:/bin"};
    const std::vector<std::string> writer = {VANTORAK_SAVE_TOOL, "write", save.string()};
    const std::vector<std::string> game = {VANTORAK_GAME, "--headless", "--frames", "20", "--data-dir", data.string(),
                                           "--seed", "1"};

    PlayerData record = save_test::variedRecord();
    // A start day no calendar day matches: every start of the game saves.
    record.startDay = -7;
    auto writeJson = [&](int coins) {
        record.profileData.numCoins = coins;
        std::ofstream(json, std::ios::binary | std::ios::trunc) << save::toJson(record).dump();
    };

    writeJson(100);
    ASSERT_TRUE(finish(spawn(writer, env, json)));
    int latest = 100;    // the newest record a writer finished
    int attempt = 100;   // the newest record a writer started

    std::mt19937 rng(20260310);
    auto delay = [&](int maxMicros) { return std::chrono::microseconds(rng() % static_cast<unsigned>(maxMicros)); };
    int kills = 0;
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        switch (rng() % 3) {
            case 0: {  // the save tool writes the next record
                attempt = latest + 1;
                writeJson(attempt);
                if (killAfter(spawn(writer, env, json), delay(3000))) latest = attempt;
                else ++kills;
                break;
            }
            case 1:  // the game starts and saves
                kills += !killAfter(spawn(game, env, {}), delay(30000));
                break;
            case 2: {  // the save file is spoilt while the backup holds the latest record; the game recovers
                // A whole run first: it saves, so the backup holds the latest record too.
                ASSERT_TRUE(finish(spawn(game, env, {})));
                ASSERT_EQ(coinsIn(save), latest);
                ASSERT_EQ(coinsIn(backup), latest);
                // Replaced, not written in place: after a kill the backup may
                // be a second name of the save file.
                fs::remove(save);
                if (rng() % 2) std::ofstream(save, std::ios::binary) << "spoilt";
                kills += !killAfter(spawn(game, env, {}), delay(30000));
                break;
            }
        }
        int coins = coinsIn(save);
        if (coins < 0) coins = coinsIn(backup);
        ASSERT_TRUE(coins == latest || coins == attempt)
            << "found " << coins << ", latest " << latest << ", started " << attempt;
        // A finished or a killed-after-rename write is now what the game starts from.
        latest = coins;
        attempt = coins;
    }
    EXPECT_GT(kills, 10) << "the kills must land during the runs";

    ASSERT_TRUE(finish(spawn(game, env, {}))) << "a run to its end";
    EXPECT_EQ(coinsIn(save), latest);
    for (const auto& e : fs::directory_iterator(data))
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}
