// What the save reader allocates at its worst moment, counted by this
// program's own operator new: on the fixtures, on corrupted copies of them and
// on streams built to cost as much memory per byte as the format allows. Each
// must load or be refused within 16 bytes per record byte plus 16 MB, and
// never above 64 MB, and must not keep that memory once the load is over.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>

#include "alloc/alloc_counter.h"
#include "game/PlayerData.h"
#include "game/PlayerDataSerializer.h"
#include "platform/nrbf/nrbf.h"
#include "platform/nrbf_stream_builder.h"

using nrbf_test::Stream;
namespace nrbf = vk::nrbf;
namespace fs = std::filesystem;

namespace {

constexpr size_t kMB = size_t(1) << 20;

struct Input {
    std::string name;
    std::vector<uint8_t> bytes;
    size_t recordBytes;  // up to and including the end record
};

size_t bound(size_t recordBytes) { return std::min(16 * recordBytes + 16 * kMB, 64 * kMB); }

Input finished(std::string name, Stream s, size_t padding = 0) {
    s.end();
    const size_t record = s.bytes.size();
    s.bytes.resize(record + padding, 0);
    return {std::move(name), std::move(s.bytes), record};
}

// Object arrays of 224 slots, each filled by one null run: 14 bytes that
// claim 224 slots, as many slots per byte as the reader lets through.
Input nullRuns(size_t total) {
    Stream s;
    s.header();
    for (int32_t id = 1; s.bytes.size() + 14 < total; ++id) s.u8(16).i32(id).i32(224).u8(14).i32(224);
    return finished("null runs, " + std::to_string(total / kMB) + " MB", std::move(s));
}

// One array of 2^24 null slots in 31 bytes, then megabytes of padding that
// the slot count alone would take as justification.
Input paddedNullRun(size_t padding) {
    Stream s;
    s.header().u8(16).i32(1).i32(1 << 24).u8(14).i32(1 << 24);
    return finished("a 2^24-slot null run and " + std::to_string(padding / kMB) + " MB of padding", std::move(s),
                    padding);
}

Input emptyStrings(size_t total) {
    Stream s;
    s.header();
    for (int32_t id = 1; s.bytes.size() + 6 < total; ++id) s.string(id, "");
    return finished("empty string records", std::move(s));
}

Input references(size_t total) {
    const int32_t n = int32_t((total - 40) / 5);
    Stream s;
    s.header().u8(16).i32(1).i32(n);
    for (int32_t i = 0; i < n; ++i) s.ref(1);
    return finished("an object array of references to itself", std::move(s));
}

// A one-member class, then records reusing its metadata: 10 bytes an object.
Input classWithIds(size_t total) {
    Stream s;
    s.header().library(2).u8(5).i32(1).str("C").i32(1).str("m").u8(2).i32(2).u8(10);
    for (int32_t id = 3; s.bytes.size() + 10 < total; ++id) s.u8(1).i32(id).i32(1).u8(10);
    return finished("ClassWithId records", std::move(s));
}

// Classes of 4096 Boolean members: the member lists cost more than their names.
Input wideClasses(size_t total) {
    Stream s;
    s.header();
    for (int32_t id = 1; s.bytes.size() + 30000 < total; ++id) {
        s.u8(4).i32(id).str("W").i32(4096);
        for (int m = 0; m < 4096; ++m) s.str(std::to_string(m));
        for (int m = 0; m < 4096; ++m) s.u8(0);
        for (int m = 0; m < 4096; ++m) s.u8(1);
        for (int m = 0; m < 4096; ++m) s.u8(1);
    }
    return finished("classes of 4096 members", std::move(s));
}

Input libraries(size_t total) {
    Stream s;
    s.header().string(1, "root");
    for (int32_t id = 2; s.bytes.size() + 6 < total; ++id) s.library(id, "");
    return finished("library records", std::move(s));
}

// A player record whose rifle list holds one progress entry `n` times: five
// bytes per element in the stream, a whole record per element once loaded.
Input sharedProgressEntries(size_t n) {
    PlayerData d;
    d.levels_RIFLE.push_back(std::make_shared<LevelProgress>());
    nrbf::Graph g;
    save::toGraph(d, g, "Vantorak, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
    const nrbf::Object& list = g.objects[g.member(g.objects[g.root], "levels_RIFLE")->index];
    const nrbf::ClassInfo& listClass = g.classes[list.classIndex];
    const uint32_t items = g.valuesOf(list)[listClass.memberIndex("_items")].index;
    const uint32_t size = list.first + listClass.memberIndex("_size");
    const nrbf::Value entry = g.valuesOf(g.objects[items])[0];
    g.objects[items].first = uint32_t(g.values.size());
    g.objects[items].count = uint32_t(n);
    g.values.insert(g.values.end(), n, entry);
    g.values[size] = nrbf::Value::int32(int32_t(n));
    // The writer would refuse it (it reads large streams back first).
    nrbf::Limits relaxed;
    relaxed.maxMemory = SIZE_MAX;
    std::vector<uint8_t> bytes;
    nrbf::write(g, bytes, relaxed);
    const size_t record = bytes.size();
    return {"a player record sharing one progress entry " + std::to_string(n) + " times", std::move(bytes), record};
}

std::vector<Input> builtInputs() {
    std::vector<Input> inputs;
    inputs.push_back(nullRuns(4 * kMB));
    inputs.push_back(nullRuns(16 * kMB));
    inputs.push_back(paddedNullRun(4 * kMB));
    inputs.push_back(emptyStrings(4 * kMB));
    inputs.push_back(references(4 * kMB));
    inputs.push_back(classWithIds(4 * kMB));
    inputs.push_back(wideClasses(4 * kMB));
    inputs.push_back(libraries(4 * kMB));
    inputs.push_back(sharedProgressEntries(800000));
    return inputs;
}

std::vector<uint8_t> loadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The fixtures (the fuzz seeds) and seeded corruptions of each: a few bytes
// overwritten, or a length-sized field set to a large value.
std::vector<Input> corpusInputs() {
    std::vector<Input> inputs;
    std::mt19937 rng(8);
    for (const auto& e : fs::directory_iterator(fs::path(VANTORAK_SOURCE_DIR) / "tests/fixtures/nrbf")) {
        if (e.path().extension() != ".dat") continue;
        const std::vector<uint8_t> seed = loadFile(e.path());
        const std::string name = e.path().filename().string();
        inputs.push_back({name, seed, seed.size()});
        for (int k = 0; k < 60; ++k) {
            std::vector<uint8_t> bytes = seed;
            const int changes = 1 + int(rng() % 6);
            for (int c = 0; c < changes; ++c) {
                const size_t at = rng() % bytes.size();
                if (rng() % 2 && at + 4 <= bytes.size()) {
                    const uint32_t big = 0x00FF0000u + (rng() & 0xFFFF);
                    for (int b = 0; b < 4; ++b) bytes[at + size_t(b)] = uint8_t(big >> (8 * b));
                } else {
                    bytes[at] = uint8_t(rng());
                }
            }
            inputs.push_back({name + " corrupted #" + std::to_string(k), std::move(bytes), seed.size()});
        }
    }
    return inputs;
}

struct Measured {
    size_t peak;
    size_t kept;  // live bytes left over once the call and its result are gone
    std::string outcome;
};

Measured measure(const std::function<void()>& call) {
    const size_t before = alloc_test::liveBytes();
    Measured m{};
    {
        alloc_test::PeakScope scope;
        try {
            call();
            m.outcome = "loaded";
        } catch (const std::exception& e) {
            m.outcome = std::string("refused: ") + e.what();
        }
        m.peak = scope.peakAbove();
    }
    const size_t after = alloc_test::liveBytes();
    m.kept = after > before ? after - before : 0;
    return m;
}

void checkWithinBound(const std::vector<Input>& inputs, bool report) {
    for (const Input& in : inputs) {
        SCOPED_TRACE(in.name);
        const Measured record = measure([&] { save::deserialize(in.bytes); });
        const Measured graph = measure([&] {
            nrbf::Graph g;
            nrbf::read(in.bytes, g);
        });
        const size_t limit = bound(in.recordBytes);
        EXPECT_LE(record.peak, limit) << record.outcome;
        EXPECT_LE(graph.peak, limit) << graph.outcome;
        EXPECT_LE(record.kept, 2 * kMB) << "the load keeps its memory: " << record.outcome;
        EXPECT_LE(graph.kept, 2 * kMB) << "the read keeps its memory: " << graph.outcome;
        if (report) {
            std::printf("%-58s %9zu bytes: record peak %6.1f MB, graph peak %6.1f MB, bound %4.1f MB, kept %zu; %.70s\n",
                        in.name.c_str(), in.bytes.size(), double(record.peak) / double(kMB),
                        double(graph.peak) / double(kMB), double(limit) / double(kMB), record.kept + graph.kept,
                        record.outcome.c_str());
        }
    }
}

TEST(ReaderPeak, TheCounterSeesAnAllocation) {
    alloc_test::PeakScope scope;
    {
        auto block = std::make_unique<char[]>(3 * kMB);
        block[0] = 1;
    }
    EXPECT_GE(scope.peakAbove(), 3 * kMB);
}

TEST(ReaderPeak, BuiltStreamsLoadOrAreRefusedWithinTheBound) { checkWithinBound(builtInputs(), true); }

TEST(ReaderPeak, CorpusFilesLoadOrAreRefusedWithinTheBound) { checkWithinBound(corpusInputs(), false); }

TEST(ReaderPeak, FixturesStillLoad) {
    for (const auto& e : fs::directory_iterator(fs::path(VANTORAK_SOURCE_DIR) / "tests/fixtures/nrbf")) {
        if (e.path().extension() != ".dat") continue;
        SCOPED_TRACE(e.path().filename().string());
        EXPECT_NO_THROW(nrbf::read(loadFile(e.path())));
        if (e.path().filename().string().starts_with("player_")) {
            EXPECT_NO_THROW(save::deserialize(loadFile(e.path())));
        }
    }
}

}  // namespace
