/*
 * Checks the JSON form of the save record, which save::toJson writes and save::fromJson reads.
 * Most tests start from save_test::variedRecord() or a default PlayerData, turn it into JSON,
 * often change a value or pass it through text, and read it back. Where whole records are
 * compared, both are put through the binary serializer and their bytes matched. The rejection test
 * is one table of single changes, each with the exact message that must name the field.
 */
#include <bit>
#include <limits>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/PlayerData.h"
#include "game/PlayerDataJson.h"
#include "game/PlayerDataSerializer.h"
#include "save_test_record.h"

using Json = nlohmann::ordered_json;

namespace {

// Uses one fixed assembly name, so two results differ only where the records do.
std::vector<uint8_t> bytes(const PlayerData& d) {
    std::vector<uint8_t> out;
    save::serialize(d, out, "Vantorak, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
    return out;
}

}  // namespace

// Positions can be checked because Json is ordered_json, which keeps keys in the order they were
// added; the plain nlohmann::json would sort them by name.
TEST(SaveJson, FieldsComeInDeclarationOrderWithTheRecordsNames) {
    const Json j = save::toJson(save_test::variedRecord());
    std::vector<std::string> keys;
    for (const auto& [k, v] : j.items()) keys.push_back(k);
    // An ASSERT, since the indexes below reach up to 32 and would run past the end of a shorter
    // list.
    ASSERT_EQ(keys.size(), 33u);
    EXPECT_EQ(keys[0], "levels_RIFLE");
    EXPECT_EQ(keys[5], "vehicleUpgrades");
    EXPECT_EQ(keys[23], "awards");
    EXPECT_EQ(keys[29], "TutorialsData");
    EXPECT_EQ(keys[32], "VERSION");
    // dump() without an indent gives compact text on one line, so one comparison covers the names,
    // order and values of the nested fields.
    EXPECT_EQ(j["levels_RIFLE"][0].dump(),
              R"({"levelID":"R1","objective_completed":true,"objective_enemiesKilled":false,"objective_timerBeat":true,)"
              R"("objective_hpBeat":false,"finishTime":-0.25,"numStars":3,"coinsCollected":[0,0,7]})");
    EXPECT_EQ(j["vehicleUpgrades"].dump(), R"([{"characterID":1,"HITPOINTS":2,"SPINNING":0,"MOVEMENT":0,"BATTERY":-4}])");
    EXPECT_EQ(j["qualitySettings"], "HIGH");
    EXPECT_EQ(j["awards"].dump(), "[1,0,2,5]");
    EXPECT_EQ(j["unlockedVehicles"].dump(), "[1,3,2]");
}

// A float widened to double would print digits it never had: 0.1f would come out as
// 0.10000000149011612 instead of 0.1. JSON has no number for NaN or the infinities, so these are
// written as strings and must be read back from them.
TEST(SaveJson, FloatsShowTheirShortestFormAndNonFiniteValuesAsStrings) {
    struct Case {
        float value;
        // The expected dump() output, so the values written as strings carry their JSON quotes
        // here.
        const char* text;
    };
    const Case cases[] = {
        {0.1f, "0.1"},
        {-1.0f, "-1.0"},
        {0.0f, "0.0"},
        {-0.0f, "-0.0"},
        {12345.5f, "12345.5"},
        {1e-45f, "1e-45"},
        {3.4028235e38f, "3.4028235e+38"},
        {0.3f, "0.3"},
        {16777216.0f, "16777216.0"},
        {std::numeric_limits<float>::quiet_NaN(), "\"NaN\""},
        {std::numeric_limits<float>::infinity(), "\"Infinity\""},
        {-std::numeric_limits<float>::infinity(), "\"-Infinity\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PlayerData d;
        d.arcadeData.highscoreTank = c.value;
        const Json j = save::toJson(d);
        EXPECT_EQ(j["arcadeData"]["highscoreTank"].dump(), c.text);
        // Goes through text and the parser, so the printed digits themselves must be enough to
        // rebuild the value.
        const float back = save::fromJson(Json::parse(j.dump())).arcadeData.highscoreTank;
        // Compares bits because == would miss errors in both directions: -0.0f equals 0.0f
        // although their bits are 0x80000000 and 0, and a NaN does not equal itself.
        EXPECT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(c.value));
    }
}

TEST(SaveJson, ARecordSurvivesTheJsonForm) {
    const PlayerData d = save_test::variedRecord();
    const PlayerData back = save::fromJson(Json::parse(save::toJson(d).dump(2)));
    // Comparing the serialized bytes covers whatever the serializer writes, without a list of
    // fields to keep up to date here.
    EXPECT_EQ(bytes(back), bytes(d));
}

TEST(SaveJson, NumbersAtTheEdgesOfTheirTypesAreAccepted) {
    Json j = save::toJson(PlayerData{});
    j["areasUnlocked"] = std::numeric_limits<int32_t>::max();
    j["adDay"] = std::numeric_limits<int32_t>::min();
    j["arcadeData"]["highscoreTank"] = 3;  // an integer is a fine float
    // The largest float is about 3.40282347e38, and values round down to it until about
    // 3.40282357e38, halfway to the next step. This one lies between the two, so a check against
    // the largest float made before rounding would wrongly refuse it.
    j["arcadeData"]["dailyBestTank"] = Json::parse("3.40282356e38");  // rounds down to the largest float
    j["qualitySettings"] = "MEDIUM";
    const PlayerData d = save::fromJson(j);
    EXPECT_EQ(d.areasUnlocked, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(d.adDay, std::numeric_limits<int32_t>::min());
    EXPECT_EQ(d.arcadeData.highscoreTank, 3.0f);
    EXPECT_EQ(d.arcadeData.dailyBestTank, std::numeric_limits<float>::max());
    EXPECT_EQ(d.qualitySettings, GameManager::QualitySettings::MEDIUM);
}

TEST(SaveJson, BadJsonNamesTheFieldAtFault) {
    struct Case {
        const char* pointer;  // where to change the record's JSON; empty: the whole document
        Json value;           // null together with remove: the field is removed
        bool remove;
        const char* message;
    };
    // The integer rows sit just outside the range: 2147483648 is one above the largest 32-bit
    // value and -2147483649 one below the smallest. 18446744073709551615 would turn into -1 if
    // forced into a signed 64-bit integer and so slip through a signed check. 2.0 is refused
    // because JSON parses it as a float, and "nan" because only the exact spelling "NaN" is
    // written. The pointers use /3/ where the messages use [3].
    const Case cases[] = {
        {"/VERSION", nullptr, true, "VERSION: missing"},
        {"/levels_RIFLE/3/finishTime", true, false, "levels_RIFLE[3].finishTime: expected a number"},
        {"/levels_RIFLE/3/finishTime", "fast", false, "levels_RIFLE[3].finishTime: expected a number"},
        {"/levels_RIFLE/1/coinsCollected/2", 1.5, false, "levels_RIFLE[1].coinsCollected[2]: expected an integer"},
        {"/levels_RIFLE/0", 5, false, "levels_RIFLE[0]: expected an object"},
        {"/levels_CAMPAIGN/0/levelID", nullptr, true, "levels_CAMPAIGN[0].levelID: missing"},
        {"/areasUnlocked", 2147483648LL, false, "areasUnlocked: outside the 32-bit integer range"},
        {"/areasUnlocked", -2147483649LL, false, "areasUnlocked: outside the 32-bit integer range"},
        {"/areasUnlocked", 18446744073709551615ULL, false, "areasUnlocked: outside the 32-bit integer range"},
        {"/areasUnlocked", 2.0, false, "areasUnlocked: expected an integer"},
        {"/areasUnlocked", "2", false, "areasUnlocked: expected an integer"},
        {"/arcadeData/highscoreTank", 1e39, false, "arcadeData.highscoreTank: outside the range of a 32-bit float"},
        {"/arcadeData/highscoreTank", "nan", false, "arcadeData.highscoreTank: expected a number"},
        {"/settingsData/vibrate", 1, false, "settingsData.vibrate: expected true or false"},
        {"/profileData/playerName", nullptr, false, "profileData.playerName: expected a string"},
        {"/profileData/extra", 1, false, "profileData.extra: unknown field"},
        {"/nickname", "x", false, "nickname: unknown field"},
        {"/qualitySettings", "ULTRA", false, "qualitySettings: expected one of UNSET, LOW, MEDIUM, HIGH"},
        {"/awards", Json::object(), false, "awards: expected an array"},
        {"/unlockedVehicles/0", "1", false, "unlockedVehicles[0]: expected an integer"},
        {"/vehicleUpgrades/0/BATTERY", nullptr, true, "vehicleUpgrades[0].BATTERY: missing"},
        {"/TutorialsData", Json::array(), false, "TutorialsData: expected an object"},
        {"", Json::array(), false, "record: expected an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pointer) + " -> " + c.message);
        // Built afresh for each row, so the document has one fault and the message can name only
        // that one.
        Json j = save::toJson(save_test::variedRecord());
        const Json::json_pointer at(c.pointer);
        // The empty pointer is handled apart because it has no last part, and back() would throw
        // on it.
        if (std::string(c.pointer).empty()) {
            j = c.value;
        } else if (c.remove) {
            // For "/levels_CAMPAIGN/0/levelID" the parent is the object at "/levels_CAMPAIGN/0"
            // and the key erased from it is "levelID".
            j[at.parent_pointer()].erase(at.back());
        } else {
            // Assigning through a pointer adds a key that is not there yet, which is how the
            // unknown fields "extra" and "nickname" get in.
            j[at] = c.value;
        }
        try {
            save::fromJson(j);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(SaveJson, AQualityValueWithoutANameIsKeptAsItsNumber) {
    PlayerData d;
    // 7 belongs to none of the four names UNSET, LOW, MEDIUM and HIGH. It must pass through both
    // the JSON and the binary form unchanged, not be refused or replaced by a named value.
    d.qualitySettings = static_cast<GameManager::QualitySettings>(7);
    const Json j = save::toJson(d);
    EXPECT_EQ(j["qualitySettings"], 7);
    EXPECT_EQ(save::fromJson(j).qualitySettings, d.qualitySettings);
    EXPECT_EQ(save::deserialize(bytes(d))->qualitySettings, d.qualitySettings);
}
