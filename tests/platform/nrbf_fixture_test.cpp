// Streams written by the runtime's own formatter (tests/fixtures/nrbf, see the
// README there): reading and writing them again must give the same bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/nrbf/nrbf.h"

namespace {

std::vector<uint8_t> load(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Directory iteration order is unspecified, so the list is sorted to make runs report files in the
// same order.
std::vector<std::filesystem::path> fixtures() {
    std::vector<std::filesystem::path> files;
    const std::filesystem::path dir = std::filesystem::path(VANTORAK_SOURCE_DIR) / "tests/fixtures/nrbf";
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        if (e.path().extension() == ".dat") files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

TEST(NrbfFixtures, EveryFormatterStreamWritesBackByteForByte) {
    const auto files = fixtures();
    // Without this check an empty folder would pass, as the loop would never run.
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        const std::vector<uint8_t> original = load(file);
        vk::nrbf::Graph g;
        ASSERT_NO_THROW(vk::nrbf::read(original, g));
        const std::vector<uint8_t> again = vk::nrbf::write(g);
        // Equal sizes must be established first, since the loop indexes both vectors with one
        // counter.
        ASSERT_EQ(again.size(), original.size());
        // Comparing byte by byte gives the offset where writing first diverged, which a plain
        // vector comparison would bury in a dump.
        for (size_t i = 0; i < again.size(); ++i) {
            ASSERT_EQ(again[i], original[i]) << "first difference at byte " << i;
        }
    }
}

}  // namespace
