/*
 * Checks the save serializer from the inside, without running Mono. A record is turned into bytes
 * or into an object graph, read back, and compared through its JSON text. Tests of faulty or
 * unusual input change one spot of the graph through GraphEdit, then load it both directly with
 * fromGraph and as a stream through nrbf::write and deserialize, so both ways in must agree. The
 * later tests cover limits on shared data, stored fixtures and streams that are cut short.
 */
#include <bit>
#include <cstring>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/PlayerData.h"
#include "game/PlayerDataJson.h"
#include "game/PlayerDataSerializer.h"
#include "platform/nrbf/nrbf.h"
#include "platform/settings.h"
#include "save_test_record.h"
#include "support/test_support.h"

using vk::nrbf::Graph;
using vk::nrbf::Object;
using vk::nrbf::PrimitiveType;
using vk::nrbf::Value;

namespace {

constexpr const char* kAssembly = "Vantorak, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// The span borrows the string. A temporary argument lives until the end of the full expression,
// which is enough when the span is passed straight to deserialize.
std::span<const uint8_t> bytesOf(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

// The JSON text tells every member apart (it keeps -0 and the float digits),
// so two records with equal text are equal.
std::string text(const PlayerData& d) { return save::toJson(d).dump(); }

// Starts from an empty buffer and names the assembly explicitly, so results do not depend on the
// global setting.
std::vector<uint8_t> serialize(const PlayerData& d, std::string_view assembly = kAssembly) {
    std::vector<uint8_t> out;
    save::serialize(d, out, assembly);
    return out;
}

// Access to a graph built from a record, for making it wrong in one place.
struct GraphEdit {
    // Held by reference: every change made through this struct lands in the caller's graph.
    Graph& g;

    // An object's values are stored in the order of its class's memberNames, so the index found in
    // the class also picks the value. The returned reference can be assigned to, which is how the
    // tests plant a wrong value.
    Value& member(uint32_t object, std::string_view name) {
        const Object& o = g.objects.at(object);
        const uint32_t i = g.classes.at(o.classIndex).memberIndex(name);
        EXPECT_NE(i, vk::nrbf::kNone) << name;
        return g.valuesOf(o)[i];
    }
    Value& member(std::string_view name) { return member(g.root, name); }
    // Follows a member to what it refers to: the result is an index into g.objects, and means
    // something only when the member holds a reference.
    uint32_t target(std::string_view name) { return member(name).index; }
    Value& element(uint32_t array, size_t i) { return g.valuesOf(g.objects.at(array))[i]; }
    // Takes two steps, from the root's member to the list object and from there to its element
    // array.
    uint32_t items(std::string_view list) { return member(target(list), "_items").index; }
    uint32_t classNamed(std::string_view name) {
        for (uint32_t i = 0; i < g.classes.size(); ++i) {
            if (g.classes[i].name == name) return i;
        }
        ADD_FAILURE() << "no class " << name;
        return 0;
    }
    // Changes a member's declared type and its value in every object of the class.
    void retype(std::string_view className, std::string_view memberName, PrimitiveType t, Value value) {
        const uint32_t c = classNamed(className);
        const uint32_t i = g.classes[c].memberIndex(memberName);
        // The declared type is kept in the class and the values in the objects. Both have to
        // change together, or the graph could not be written as a well-formed stream for the
        // second half of the error tests.
        g.classes[c].memberTypes[i].primitive = t;
        for (const Object& o : g.objects) {
            // The kind is checked first, so strings and arrays are passed over and only instances
            // of the class are touched.
            if (o.kind == Object::Kind::Class && o.classIndex == c) g.valuesOf(o)[i] = value;
        }
    }
};

// Stops at the graph, before any bytes exist, so a test can alter it and then choose whether to go
// through a stream.
Graph graphOf(const PlayerData& d, std::string_view assembly = kAssembly) {
    Graph g;
    save::toGraph(d, g, assembly);
    return g;
}

}  // namespace

TEST(SaveSerializer, VariedRecordSurvivesARoundTrip) {
    const PlayerData d = save_test::variedRecord();
    const auto back = save::deserialize(serialize(d));
    ASSERT_TRUE(back);
    EXPECT_EQ(text(*back), text(d));
    // The sign bit is tested separately because an == comparison cannot tell -0 from 0.
    EXPECT_TRUE(std::signbit(back->levels_CAMPAIGN[1]->finishTime));
    // Comparing bit patterns also works for a NaN, which is unequal to itself as a float.
    EXPECT_EQ(std::bit_cast<uint32_t>(back->arcadeData.highscoreSniper),
              std::bit_cast<uint32_t>(d.arcadeData.highscoreSniper));
    EXPECT_EQ(back->levels_CAMPAIGN[0]->levelID, d.levels_CAMPAIGN[0]->levelID);
    EXPECT_EQ(back->qualitySettings, GameManager::QualitySettings::HIGH);
    // Writing what was read gives the same bytes.
    EXPECT_EQ(serialize(*back), serialize(d));
}

TEST(SaveSerializer, ANewPlayersRecordSurvivesARoundTrip) {
    PlayerData d;
    const auto back = save::deserialize(serialize(d));
    EXPECT_EQ(text(*back), text(d));
}

TEST(SaveSerializer, ListsLookBuiltByAddAndEmptyListsShareOneArray) {
    PlayerData d;
    // The counts are chosen around the growth of a .NET list, which starts at 4 slots and doubles:
    // 50 entries need 4, 8, 16, 32, 64, and 5 entries need 8, while exactly 4 entries still fit in
    // 4.
    for (int i = 0; i < 50; ++i) d.levels_RIFLE.push_back(save_test::progress("R1", 1, {}));
    for (int i = 0; i < 5; ++i) d.levels_CAMPAIGN.push_back(save_test::progress("C", 1, {1, 2, 3, 4}));
    d.unlockedVehicles = {1};
    d.vehicleUpgrades.resize(4);
    const Graph g = vk::nrbf::read(serialize(d));
    // The helper wants a mutable graph; the cast is acceptable because this test only reads
    // through it.
    GraphEdit e{const_cast<Graph&>(g)};

    struct Case {
        const char* list;
        uint32_t size;
        uint32_t capacity;
    };
    for (const Case& c : {Case{"levels_RIFLE", 50, 64}, Case{"levels_TANK", 0, 0}, Case{"levels_SNIPER", 0, 0},
                          Case{"levels_CAMPAIGN", 5, 8}, Case{"unlockedVehicles", 1, 4}, Case{"vehicleUpgrades", 4, 4}}) {
        SCOPED_TRACE(c.list);
        const uint32_t list = e.target(c.list);
        EXPECT_EQ(e.member(list, "_size").v.i, c.size);
        // A .NET list raises its version by one on each Add, so a list filled only by Add has a
        // version equal to its size.
        EXPECT_EQ(e.member(list, "_version").v.i, c.size);
        const Object& items = g.objects.at(e.items(c.list));
        EXPECT_EQ(items.count, c.capacity);
        // Looks at the spare slots behind the used ones. For unlockedVehicles these are slots 1 to
        // 3, which hold Int32 values; in the lists of objects they are null.
        for (uint32_t i = c.size; i < items.count; ++i) {
            const Value& slot = g.valuesOf(items)[i];
            EXPECT_TRUE(slot.isNull() || slot.isPrimitive(PrimitiveType::Int32)) << i;
        }
    }
    // Equal indexes mean one and the same array object, not just two arrays that are both empty.
    EXPECT_EQ(e.items("levels_TANK"), e.items("levels_SNIPER"));
    EXPECT_EQ(g.objects.at(e.items("levels_RIFLE")).kind, Object::Kind::BinaryArray);
    EXPECT_EQ(g.objects.at(e.items("unlockedVehicles")).kind, Object::Kind::PrimitiveArray);
    // Fifty entries with one level id hold one string object; all their empty
    // coin lists share one empty array.
    size_t strings = 0;
    // The comparison yields 0 or 1, so the sum counts the string objects with this text.
    for (const Object& o : g.objects) strings += o.kind == Object::Kind::String && o.text == "R1";
    EXPECT_EQ(strings, 1u);
    const uint32_t first = e.element(e.items("levels_RIFLE"), 0).index;
    const uint32_t last = e.element(e.items("levels_RIFLE"), 49).index;
    // The entries themselves must stay separate objects; only the string and the empty array
    // behind them are shared.
    EXPECT_NE(first, last);
    EXPECT_EQ(e.member(e.member(first, "coinsCollected").index, "_items").index,
              e.member(e.member(last, "coinsCollected").index, "_items").index);
}

TEST(SaveSerializer, ClassesCarryTheFormattersNamesAndTypes) {
    const Graph g = vk::nrbf::read(serialize(save_test::variedRecord()));
    GraphEdit e{const_cast<Graph&>(g)};
    ASSERT_EQ(g.libraries.size(), 1u);
    EXPECT_EQ(g.libraries[0], kAssembly);
    const auto& root = g.classes.at(g.objects.at(g.root).classIndex);
    EXPECT_EQ(root.name, "PlayerData");
    // The positions checked below pin down the member order, and the size is asserted first so
    // that the fixed indexes stay in range.
    ASSERT_EQ(root.memberNames.size(), 33u);
    EXPECT_EQ(root.memberNames.front(), "levels_RIFLE");
    EXPECT_EQ(root.memberNames[29], "TutorialsData");
    EXPECT_EQ(root.memberNames.back(), "VERSION");
    EXPECT_EQ(root.memberTypes[0].className,
              "System.Collections.Generic.List`1[[LevelProgress, " + std::string(kAssembly) + "]]");
    EXPECT_EQ(root.memberTypes[4].className,
              "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
              "PublicKeyToken=b77a5c561934e089]]");
    EXPECT_EQ(root.memberTypes[23].binaryType, vk::nrbf::BinaryType::PrimitiveArray);
    EXPECT_EQ(root.memberTypes[31].className, "GameManager+QualitySettings");
    const Object& quality = g.objects.at(e.target("qualitySettings"));
    EXPECT_TRUE(quality.valueType);
    // .NET stores an enum as a value type with the single field value__, so the setting is an
    // object of its own rather than a plain integer in the root.
    EXPECT_EQ(g.classes.at(quality.classIndex).memberNames, std::vector<std::string>{"value__"});
    const auto& list = g.classes.at(g.objects.at(e.target("levels_RIFLE")).classIndex);
    EXPECT_EQ(list.memberNames, (std::vector<std::string>{"_items", "_size", "_version"}));
    EXPECT_EQ(list.memberTypes[0].className, "LevelProgress[]");
}

TEST(SaveSerializer, TheAssemblyNameComesFromTheSettingAndAnyIsRead) {
    const std::string other = "Vantorak.Game, Version=2.3.0.0, Culture=neutral, PublicKeyToken=null";
    vk::Settings::global().set(vk::settings::kSaveAssemblyName, other);
    EXPECT_EQ(save::assemblyName(), other);
    // No assembly name is passed here, so this call takes it from the setting.
    const auto bytes = save::serialize(save_test::variedRecord());
    // The settings object is global, so the other name must not stay behind for later tests. The
    // bytes made above keep it, which lets the checks below read a stream whose assembly differs
    // from the current one.
    vk::Settings::global().set(vk::settings::kSaveAssemblyName, "");
    EXPECT_EQ(save::assemblyName(), kAssembly);
    EXPECT_EQ(vk::nrbf::read(bytes).libraries.at(0), other);
    EXPECT_EQ(text(*save::deserialize(bytes)), text(save_test::variedRecord()));
}

TEST(SaveSerializer, SerializeAppendsToTheBuffer) {
    const PlayerData d = save_test::variedRecord();
    // The three bytes stand for earlier content of the buffer; the record has to start at offset 3
    // and be the same as one written alone.
    std::vector<uint8_t> out{1, 2, 3};
    save::serialize(d, out, kAssembly);
    const auto alone = serialize(d);
    ASSERT_EQ(out.size(), alone.size() + 3);
    EXPECT_TRUE(std::equal(alone.begin(), alone.end(), out.begin() + 3));
}

TEST(SaveSerializer, ANullProgressEntryIsRefusedBeforeAnythingIsWritten) {
    PlayerData d = save_test::variedRecord();
    // The varied record has one levels_TANK entry, so the null lands at index 1, the index the
    // message must name.
    d.levels_TANK.push_back(nullptr);
    std::vector<uint8_t> out;
    try {
        save::serialize(d, out, kAssembly);
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("levels_TANK[1]"), std::string::npos) << e.what();
    }
    // The check has to come before the first byte is appended, or the caller would be left with
    // half a record.
    EXPECT_TRUE(out.empty());
}

TEST(SaveSerializer, UnknownMembersAreIgnoredAndMissingOnesKeepTheirDefault) {
    Graph g = graphOf(save_test::variedRecord());
    GraphEdit e{g};
    auto& progress = g.classes[e.classNamed("LevelProgress")];
    // One rename covers both halves of the test: the reader meets an unknown bestTime and finds no
    // finishTime. Names live in the class, so this affects every LevelProgress object at once.
    progress.memberNames[progress.memberIndex("finishTime")] = "bestTime";
    auto& profile = g.classes[e.classNamed("ProfileData")];
    profile.memberNames[profile.memberIndex("publicResults")] = "shareResults";
    for (const auto& back : {save::fromGraph(g), save::deserialize(vk::nrbf::write(g))}) {
        // The renamed member's stored value must not leak through; each entry shows the default of
        // -1 instead.
        for (const auto& p : back->levels_RIFLE) EXPECT_EQ(p->finishTime, -1.0f);
        EXPECT_FALSE(back->profileData.publicResults);
        // Members that were not renamed must still get their own values, which shows that the
        // unknown one was skipped without shifting the rest.
        EXPECT_EQ(back->levels_RIFLE[2]->coinsCollected, (std::vector<int32_t>{2, -2, 7}));
        EXPECT_EQ(back->profileData.playerGUID, "0f8fad5b-d9cb-469f-a165-70867728950e");
    }
}

TEST(SaveSerializer, MembersAreFoundByNameInAnyOrder) {
    const PlayerData d = save_test::variedRecord();
    Graph g = graphOf(d);
    GraphEdit e{g};
    for (const char* cls : {"LevelProgress", "PlayerData"}) {
        auto& info = g.classes[e.classNamed(cls)];
        const uint32_t a = 0;
        const uint32_t b = static_cast<uint32_t>(info.memberNames.size() - 1);
        // Names, types and values are parallel lists, so all three are swapped at the same two
        // positions. In PlayerData that exchanges levels_RIFLE at 0 with VERSION at 32, and a
        // reader going by position would fail.
        std::swap(info.memberNames[a], info.memberNames[b]);
        std::swap(info.memberTypes[a], info.memberTypes[b]);
        for (const Object& o : g.objects) {
            if (o.kind == Object::Kind::Class && o.classIndex == e.classNamed(cls)) std::swap(g.valuesOf(o)[a], g.valuesOf(o)[b]);
        }
    }
    EXPECT_EQ(text(*save::fromGraph(g)), text(d));
    EXPECT_EQ(text(*save::deserialize(vk::nrbf::write(g))), text(d));
}

TEST(SaveSerializer, ANullStringReadsAsEmpty) {
    Graph g = graphOf(save_test::variedRecord());
    GraphEdit e{g};
    e.member(e.target("profileData"), "playerName") = Value::null();
    // Only this entry's reference is replaced, not a string object, so entry 0 must still read as
    // R1.
    e.member(e.element(e.items("levels_RIFLE"), 1).index, "levelID") = Value::null();
    for (const auto& back : {save::fromGraph(g), save::deserialize(vk::nrbf::write(g))}) {
        EXPECT_EQ(back->profileData.playerName, "");
        EXPECT_EQ(back->levels_RIFLE[1]->levelID, "");
        EXPECT_EQ(back->levels_RIFLE[0]->levelID, "R1");
    }
}

TEST(SaveSerializer, RecordsThatDoNotFitTheGameAreFormatErrors) {
    // Each case breaks one spot of a good graph and gives a part of the message expected for it.
    // The message starts with the path to the broken member, so the cases also check that the
    // reader tracks list names and indexes.
    struct Case {
        const char* name;
        std::function<void(GraphEdit&)> edit;
        const char* message;
    };
    const Case cases[] = {
        {"wrong root class", [](GraphEdit& e) { e.g.classes[e.g.objects[e.g.root].classIndex].name = "PlayerProfile"; },
         "root object is an object of class PlayerProfile, expected a PlayerData record"},
        {"root is a string", [](GraphEdit& e) { e.g.root = e.member(e.target("profileData"), "playerName").index; },
         "root object is a string"},
        {"int member of another type",
         [](GraphEdit& e) { e.retype("PlayerData", "areasUnlocked", PrimitiveType::Single, Value::single(3)); },
         "areasUnlocked: expected Int32, found a primitive Single"},
        {"float member of another type",
         [](GraphEdit& e) { e.retype("LevelProgress", "finishTime", PrimitiveType::Int32, Value::int32(1)); },
         "levels_RIFLE[0].finishTime: expected Single, found a primitive Int32"},
        {"bool member of another type",
         [](GraphEdit& e) { e.retype("SettingsData", "hideBlood", PrimitiveType::Byte, Value::unsignedInt(PrimitiveType::Byte, 1)); },
         "settingsData.hideBlood: expected Boolean, found a primitive Byte"},
        {"null nested record", [](GraphEdit& e) { e.member("profileData") = Value::null(); },
         "profileData: expected an object of class ProfileData, found null"},
        {"nested record of another class", [](GraphEdit& e) { e.member("arcadeData") = e.member("characterItems"); },
         "arcadeData: expected an object of class ArcadeData, found an object of class CharacterItems"},
        {"null list", [](GraphEdit& e) { e.member("levels_TANK") = Value::null(); },
         "levels_TANK: expected a list of LevelProgress, found null"},
        {"list of another element type", [](GraphEdit& e) { e.member("unlockedVehicles") = e.member("levels_RIFLE"); },
         "unlockedVehicles: expected a list of System.Int32"},
        {"null element array", [](GraphEdit& e) { e.member(e.target("levels_RIFLE"), "_items") = Value::null(); },
         "levels_RIFLE._items: expected an array of LevelProgress, found null"},
        {"size past the element array", [](GraphEdit& e) { e.member(e.target("levels_RIFLE"), "_size") = Value::int32(9); },
         "levels_RIFLE._size: 9 is outside 0..8, the length of _items"},
        {"negative size", [](GraphEdit& e) { e.member(e.target("unlockedVehicles"), "_size") = Value::int32(-1); },
         "unlockedVehicles._size: -1 is outside 0..4"},
        {"null entry inside the size", [](GraphEdit& e) { e.element(e.items("levels_RIFLE"), 1) = Value::null(); },
         "levels_RIFLE[1]: expected an object of class LevelProgress, found null"},
        {"entry of another class", [](GraphEdit& e) { e.element(e.items("levels_RIFLE"), 2) = e.member("characterItems"); },
         "levels_RIFLE[2]: expected an object of class LevelProgress, found an object of class CharacterItems"},
        {"coin list size past its array",
         [](GraphEdit& e) {
             // Goes from the list's array to entry 1 and then to that entry's own coin list, to
             // check that the path in the message covers both levels. The array behind it has 8
             // slots, so a size of 9 is the first one out of range.
             const uint32_t entry = e.element(e.items("levels_CAMPAIGN"), 1).index;
             e.member(e.member(entry, "coinsCollected").index, "_size") = Value::int32(9);
         },
         "levels_CAMPAIGN[1].coinsCollected._size: 9 is outside 0..8"},
        {"string member pointing at an array", [](GraphEdit& e) { e.member(e.target("profileData"), "playerName") = e.member("awards"); },
         "profileData.playerName: expected a string, found an array of Int32"},
        {"null int array", [](GraphEdit& e) { e.member("awards") = Value::null(); }, "awards: expected an array of Int32, found null"},
        {"enum value of another type",
         [](GraphEdit& e) { e.retype("GameManager+QualitySettings", "value__", PrimitiveType::Int64, Value::signedInt(PrimitiveType::Int64, 3)); },
         "qualitySettings.value__: expected Int32, found a primitive Int64"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh graph, so no damage carries over from the one before.
        Graph g = graphOf(save_test::variedRecord());
        GraphEdit e{g};
        c.edit(e);
        // Only FormatError is caught: any other exception leaves the lambda and fails the test.
        // The text is searched for, not compared whole, so the error may say more than the case
        // lists.
        auto expectError = [&](const std::function<void()>& load) {
            try {
                load();
                ADD_FAILURE() << "no error";
            } catch (const save::FormatError& err) {
                EXPECT_NE(std::string(err.what()).find(c.message), std::string::npos) << err.what();
            }
        };
        expectError([&] { save::fromGraph(g); });
        // The same graph as a stream: valid MS-NRBF, still not a record.
        const auto bytes = vk::nrbf::write(g);
        // The bytes are written outside the lambda, so an error from the writer cannot be taken
        // for the reader's refusal.
        expectError([&] { save::deserialize(bytes); });
    }
}

TEST(SaveSerializer, ListsSharingOneBigArrayCannotBlowUpTheLoad) {
    PlayerData d;
    for (int i = 0; i < 200; ++i) d.levels_RIFLE.push_back(save_test::progress("R", 1, {}));
    // One entry gets a long coin list while the other 199 stay empty, so the graph itself remains
    // small.
    d.levels_RIFLE[0]->coinsCollected.assign(2000, 7);
    Graph g = graphOf(d);
    GraphEdit e{g};
    const uint32_t items = e.items("levels_RIFLE");
    // Two entries sharing one progress object is still fine...
    e.element(items, 1) = e.element(items, 0);
    EXPECT_EQ(save::fromGraph(g)->levels_RIFLE[1]->coinsCollected.size(), 2000u);
    // ...every entry sharing it would copy 400000 ids out of a stream of a few thousand values.
    for (size_t i = 0; i < 200; ++i) e.element(items, i) = e.element(items, 0);
    EXPECT_THROW(save::fromGraph(g), save::FormatError);
    EXPECT_THROW(save::deserialize(vk::nrbf::write(g)), save::FormatError);
}

TEST(SaveSerializer, MonoWrittenFixturesReadAndWriteBackByteForByte) {
    // These files are stored with the tests, so the comparison with Mono's bytes also runs on
    // machines where Mono is not installed.
    for (const char* name : {"player_seed1.dat", "player_seed3.dat", "player_seed4.dat", "player_seed6.dat"}) {
        SCOPED_TRACE(name);
        const std::string bytes = testing_support::readFile(std::string(VANTORAK_SOURCE_DIR) + "/tests/fixtures/nrbf/" + name);
        // Stops early when a fixture cannot be read, which would otherwise show up as a confusing
        // stream error.
        ASSERT_FALSE(bytes.empty());
        const auto data = save::deserialize(bytesOf(bytes));
        const auto again = serialize(*data);
        // Compared as strings because the file was read into one, while the serializer fills a
        // vector of uint8_t.
        EXPECT_EQ(std::string(again.begin(), again.end()), bytes);
        // Old bytes left after the end record (a longer earlier save) are ignored.
        EXPECT_EQ(text(*save::deserialize(bytesOf(bytes + std::string(300, '\x7f')))), text(*data));
    }
}

TEST(SaveSerializer, ABrokenStreamIsAnNrbfErrorNotAFormatError) {
    const auto bytes = serialize(save_test::variedRecord());
    // The cuts go from no input at all to a stream lacking just its last byte, so even a record
    // whose data is nearly complete must be refused when the end is missing.
    for (size_t cut : {size_t{0}, size_t{17}, bytes.size() / 2, bytes.size() - 1}) {
        SCOPED_TRACE(cut);
        // The error must come from the stream layer, so a caller can tell damaged bytes from a
        // sound stream that holds something other than a record.
        EXPECT_THROW(save::deserialize(std::span(bytes).first(cut)), vk::nrbf::Error);
    }
}
