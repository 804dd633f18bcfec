// Feeds arbitrary bytes to the save-file reader. Besides crashes, hangs and
// sanitizer reports it checks that whatever the reader accepts the writer can
// write (or refuses only as over a reader limit), and that writing is stable: reading the written stream back and
// writing it again gives the same bytes.
#include <cstdio>
#include <cstdlib>

#include "platform/nrbf/nrbf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static vk::nrbf::Graph graph;
    static vk::nrbf::Graph again;
    static std::vector<uint8_t> first;
    static std::vector<uint8_t> second;
    try {
        vk::nrbf::read({data, size}, graph);
    } catch (const vk::nrbf::Error&) {
        return 0;
    }
    first.clear();
    try {
        vk::nrbf::write(graph, first);
    } catch (const vk::nrbf::LimitError&) {
        // Sound, but the stream it writes would be refused: the input had
        // padding after its end that justified its null runs, or put its
        // bytes before its big arrays where the writer's order puts them after.
        return 0;
    } catch (const vk::nrbf::Error& e) {
        std::fprintf(stderr, "an accepted stream does not write: %s\n", e.what());
        std::abort();
    }
    // The written stream may nest value types deeper than the input (one copy
    // per reference) and drops bytes after the end, so read it back without
    // those two limits.
    vk::nrbf::Limits relaxed;
    relaxed.maxDepth = 1024;
    relaxed.maxSlotsPerInputByte = 1u << 20;
    relaxed.maxMemory = SIZE_MAX;
    relaxed.memoryPerRecordByte = 1u << 20;
    try {
        vk::nrbf::read(first, again, relaxed);
        second.clear();
        vk::nrbf::write(again, second, relaxed);
    } catch (const vk::nrbf::Error& e) {
        std::fprintf(stderr, "written stream does not read back: %s\n", e.what());
        std::abort();
    }
    if (first != second) {
        std::fprintf(stderr, "writing is not stable (%zu vs %zu bytes)\n", first.size(), second.size());
        std::abort();
    }
    return 0;
}
