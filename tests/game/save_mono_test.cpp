// The save file against an outside reference: Mono's own binary formatter,
// driven by tests/mono/SaveOracle.cs, writes records that we must read, reads
// what we write, and for the same record writes the same bytes.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/PlayerData.h"
#include "game/PlayerDataJson.h"
#include "game/PlayerDataSerializer.h"
#include "save_test_process.h"
#include "support/test_support.h"

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using save_test::quoted;
using save_test::run;
using testing_support::readFile;
using testing_support::TempDir;

namespace {

// The span only borrows the string's storage, so callers keep the file contents in a named local
// for as long as the span is used.
std::span<const uint8_t> bytesOf(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

// Mono writes floats in its own round-trip form ("1.401298E-45"), we in the
// shortest one: numbers count as equal when they are the same float.
void expectSameJson(const Json& ours, const Json& theirs, const std::string& path = "") {
    // One float side is enough to enter this branch, since one writer may print 3 where the other
    // prints 3.0; the type check further down would reject that pair.
    if (ours.is_number() && theirs.is_number() && (ours.is_number_float() || theirs.is_number_float())) {
        const float a = ours.get<float>();
        const float b = theirs.get<float>();
        // The sign bit is compared as well because == takes 0 and -0 as equal.
        EXPECT_TRUE(a == b && std::signbit(a) == std::signbit(b)) << path << ": " << ours << " vs " << theirs;
        return;
    }
    // The JSON library tells signed from unsigned integers, and a parsed 5 is unsigned while one
    // built from an int32_t is signed. Comparing both as int64_t keeps that difference from
    // reaching the type check.
    if (ours.is_number_integer() && theirs.is_number_integer()) {
        EXPECT_EQ(ours.get<int64_t>(), theirs.get<int64_t>()) << path;
        return;
    }
    if (ours.type() != theirs.type()) {
        ADD_FAILURE() << path << ": " << ours.dump() << " vs " << theirs.dump();
        return;
    }
    if (ours.is_object()) {
        // ordered_json keeps keys in insertion order, so comparing the two key lists checks member
        // order as well as names. It must pass before the recursion, which looks up each of our
        // keys in the other object.
        std::vector<std::string> a, b;
        for (const auto& [k, v] : ours.items()) a.push_back(k);
        for (const auto& [k, v] : theirs.items()) b.push_back(k);
        ASSERT_EQ(a, b) << path;
        for (const auto& k : a) expectSameJson(ours[k], theirs[k], path + "." + k);
    } else if (ours.is_array()) {
        // The assertion leaves only this call, so the caller still compares the remaining
        // siblings, and no index below runs past the shorter array.
        ASSERT_EQ(ours.size(), theirs.size()) << path;
        for (size_t i = 0; i < ours.size(); ++i) expectSameJson(ours[i], theirs[i], path + "[" + std::to_string(i) + "]");
    } else {
        EXPECT_EQ(ours, theirs) << path;
    }
}

// Runs each test once per seed with a temporary directory of its own. SetUp builds the command
// prefix that dump and sample extend, so neither works before it has run.
class SaveMono : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        const std::string oracle = VANTORAK_SAVE_ORACLE;
        // Skipping in SetUp keeps the test body from running, so mono_ is not used while it is
        // still empty.
        if (oracle.empty() || !fs::exists(oracle)) GTEST_SKIP() << "mcs/mono not installed: no save oracle";
        mono_ = quoted(VANTORAK_MONO) + " " + quoted(oracle);
    }

    fs::path file(const std::string& name) const { return dir_.path() / name; }

    // Mono's JSON dump of a save file.
    std::string dump(const fs::path& save) {
        // The output name is derived from the save's name, so dumps of two saves in one test do
        // not overwrite each other: ours.dat gives ours.dat.mono.json.
        const fs::path out = file(save.filename().string() + ".mono.json");
        EXPECT_EQ(run(mono_ + " dump " + quoted(save.string()) + " > " + quoted(out.string())), 0) << save;
        return readFile(out);
    }

    fs::path sample(int seed) {
        const fs::path p = file("mono_" + std::to_string(seed) + ".dat");
        EXPECT_EQ(run(mono_ + " sample " + std::to_string(seed) + " " + quoted(p.string())), 0);
        return p;
    }

    void write(const fs::path& p, const std::vector<uint8_t>& bytes) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before another process opens the file.
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
    }

    TempDir dir_;
    std::string mono_;
};

}  // namespace

TEST_P(SaveMono, OurReaderSeesWhatMonoWrote) {
    const fs::path mono = sample(GetParam());
    const std::string monoBytes = readFile(mono);
    const std::string monoJson = dump(mono);
    ASSERT_FALSE(monoBytes.empty());
    ASSERT_FALSE(monoJson.empty());
    const auto data = save::deserialize(bytesOf(monoBytes));
    expectSameJson(save::toJson(*data), Json::parse(monoJson));
}

TEST_P(SaveMono, MonoReadsWhatWeWrite) {
    const fs::path mono = sample(GetParam());
    const std::string monoJson = dump(mono);
    // The record comes from Mono's JSON rather than from our reader, so a reader mistake cannot
    // hide a matching writer mistake here.
    const PlayerData data = save::fromJson(Json::parse(monoJson));
    std::vector<uint8_t> ours;
    save::serialize(data, ours, "Vantorak, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
    const fs::path p = file("ours.dat");
    write(p, ours);
    // Both texts come from Mono's dump, so they are compared exactly, without the allowance for
    // float spelling.
    EXPECT_EQ(dump(p), monoJson);
}

TEST_P(SaveMono, WeWriteMonosBytesForTheSameRecord) {
    const std::string monoBytes = readFile(sample(GetParam()));
    const auto data = save::deserialize(bytesOf(monoBytes));
    std::vector<uint8_t> ours;
    save::serialize(*data, ours, "Vantorak, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
    // Equal sizes are asserted first because the loop below checks its index against our buffer
    // only.
    ASSERT_EQ(ours.size(), monoBytes.size());
    size_t firstDifference = 0;
    // The cast matters where char is signed: byte 0xFF would otherwise compare as -1 against 255.
    while (firstDifference < ours.size() && ours[firstDifference] == static_cast<uint8_t>(monoBytes[firstDifference])) {
        ++firstDifference;
    }
    EXPECT_EQ(firstDifference, ours.size()) << "first differing byte";
}

TEST_P(SaveMono, TheSaveToolShowsAndWritesMonoFiles) {
    const fs::path mono = sample(GetParam());
    const std::string monoJson = dump(mono);
    const std::string tool = save_test::saveTool(dir_.path());

    const fs::path shown = file("shown.json");
    ASSERT_EQ(run(tool + " show " + quoted(mono.string()) + " > " + quoted(shown.string())), 0);
    expectSameJson(Json::parse(readFile(shown)), Json::parse(monoJson));

    // Mono's own JSON is valid input for the tool.
    const fs::path monoJsonFile = file("mono.json");
    // The temporary stream closes the file here, before the tool reads it on standard input.
    std::ofstream(monoJsonFile) << monoJson;
    const fs::path written = file("written.dat");
    ASSERT_EQ(run(tool + " write " + quoted(written.string()) + " < " + quoted(monoJsonFile.string())), 0);
    EXPECT_EQ(dump(written), monoJson);
    // NaN keeps no sign bit through JSON; everything else comes back bit for bit.
    if (monoJson.find("\"NaN\"") == std::string::npos) {
        EXPECT_EQ(readFile(written), readFile(mono));
    }
}

// Seeds cover lists of 0, 1, 4, 5, 8, 9, 17 and 50 entries, every quality
// value, NaN and infinities (seeds 4 and 9), empty and six-long award arrays.
INSTANTIATE_TEST_SUITE_P(Seeds, SaveMono, testing::Values(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 20, -3),
                         [](const testing::TestParamInfo<int>& i) {
                             // Test names may not contain a minus sign, so seed -3 becomes minus3.
                             return i.param < 0 ? "minus" + std::to_string(-i.param) : "seed" + std::to_string(i.param);
                         });
