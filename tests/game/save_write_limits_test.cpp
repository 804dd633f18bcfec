// Saving a record the reader would refuse: serialize must raise
// nrbf::LimitError naming the field and leave the output as it was, where
// before it wrote bytes that no load could read back.
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/PlayerData.h"
#include "game/PlayerDataSerializer.h"
#include "platform/nrbf/nrbf.h"
#include "save_test_record.h"

namespace {

// Calls the serializer directly with records on both sides of the load limits. Records that are
// too large or hold invalid text must be refused with a message and an untouched output, while
// large ones within the limits must save and load back. A further test forces the oversized list
// into bytes with loosened limits and shows that loading refuses it, which justifies the refusal
// on saving. entry() and manyEntries() supply the progress lists.
constexpr const char* kAssembly = "Vantorak, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

std::shared_ptr<LevelProgress> entry(std::string id) {
    auto p = std::make_shared<LevelProgress>();
    p->levelID = std::move(id);
    p->coinsCollected = {1, 2};
    return p;
}

// Ids run from R0 to R(n-1), and each entry is an object of its own, so the number of objects and
// strings grows with n.
PlayerData manyEntries(size_t n) {
    PlayerData d;
    for (size_t i = 0; i < n; ++i) d.levels_RIFLE.push_back(entry("R" + std::to_string(i)));
    return d;
}

struct Case {
    const char* name;
    // A function and not a finished record, so each large record exists only while its own case
    // runs.
    std::function<PlayerData()> record;
    std::string assembly;
    const char* message;
};

TEST(SaveWriteLimits, RecordsTheReaderWouldRefuseAreRefusedWithTheField) {
    // 0xC3 opens a two-byte UTF-8 sequence, and here the string ends before the second byte.
    const std::string bad = "R\xC3";
    const Case cases[] = {
        {"a player name of 17 MB",
         [] {
             PlayerData d = save_test::variedRecord();
             d.profileData.playerName.assign(17000000, 'n');
             return d;
         },
         kAssembly, "profileData.playerName: string of 17000000 bytes is over the limit of 16777216"},
        {"a level id that is not UTF-8",
         [bad] {
             PlayerData d = save_test::variedRecord();
             // variedRecord() already holds T1 at index 0, so T2 takes index 1 and the bad id
             // index 2, the position the message must name.
             d.levels_TANK.push_back(entry("T2"));
             d.levels_TANK.push_back(entry(bad));
             return d;
         },
         kAssembly, "levels_TANK[2].levelID: invalid UTF-8"},
        {"an assembly name that is not UTF-8", [] { return save_test::variedRecord(); }, "Vantorak\xFF",
         "library name (the save.assemblyName setting): invalid UTF-8"},
        {"a coin list of 17 million entries",
         [] {
             PlayerData d;
             d.levels_RIFLE.push_back(entry("R1"));
             d.levels_RIFLE[0]->coinsCollected.assign(17000000, 1);
             return d;
         },
         kAssembly, "levels_RIFLE[0].coinsCollected: list of 17000000 elements is over the limit of 16777216"},
        {"an award array one over the limit",
         [] {
             PlayerData d;
             // 2^24 + 1 is 16777217, the smallest count over the limit.
             d.awards.assign((1u << 24) + 1, 3);
             return d;
         },
         kAssembly, "awards: array of 16777217 elements is over the limit of 16777216"},
        {"a progress list too large to load back", [] { return manyEntries(120000); }, kAssembly,
         "needs more memory than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlayerData d = c.record();
        // Filled beforehand because an empty vector could not show that a failed save had cleared
        // it.
        std::vector<uint8_t> out = {9, 9};
        // Caught by hand because the message is checked too. ADD_FAILURE does not return, so the
        // output is still compared when nothing was thrown.
        try {
            save::serialize(d, out, c.assembly);
            ADD_FAILURE() << "saved";
        } catch (const vk::nrbf::LimitError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(out, (std::vector<uint8_t>{9, 9}));
    }
}

TEST(SaveWriteLimits, TheOversizedRecordIsOneTheLoadRefuses) {
    // What the writer would have produced without its check.
    vk::nrbf::Graph g;
    save::toGraph(manyEntries(120000), g, kAssembly);
    vk::nrbf::Limits lenient;
    // Both memory settings are raised so that the writer's memory budget does not stop it;
    // deserialize() below gets no such limits.
    lenient.memoryPerRecordByte = 1u << 20;
    lenient.maxMemory = SIZE_MAX;
    const std::vector<uint8_t> bytes = vk::nrbf::write(g, lenient);
    EXPECT_THROW(save::deserialize(bytes), std::runtime_error);
}

TEST(SaveWriteLimits, LargeRecordsWithinTheLimitsSaveAndLoad) {
    struct Sized {
        const char* name;
        std::function<PlayerData()> record;
    };
    // The middle case stays well under the 120000 entries refused above, and the 1 MB name is a
    // sixteenth of the string limit.
    const Sized cases[] = {
        {"a well-played record", [] { return save_test::variedRecord(); }},
        {"ten thousand progress entries (loaded back before saving)", [] { return manyEntries(10000); }},
        {"a player name of 1 MB",
         [] {
             PlayerData d;
             d.profileData.playerName.assign(1u << 20, 'n');
             return d;
         }},
    };
    for (const Sized& c : cases) {
        SCOPED_TRACE(c.name);
        const PlayerData d = c.record();
        std::vector<uint8_t> out;
        ASSERT_NO_THROW(save::serialize(d, out, kAssembly));
        std::shared_ptr<PlayerData> back;
        ASSERT_NO_THROW(back = save::deserialize(out));
        EXPECT_EQ(back->levels_RIFLE.size(), d.levels_RIFLE.size());
        EXPECT_EQ(back->profileData.playerName, d.profileData.playerName);
    }
}

}  // namespace
