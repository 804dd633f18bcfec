#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <unordered_set>

#include "platform/physics/pair_set.h"

using vk::physics::detail::PairSet;

namespace {

struct Mix {
    const char* name;
    uint32_t slots;  // keys are pairs of slots below this
    int operations;
};

class PairSetMix : public ::testing::TestWithParam<Mix> {};

// Random inserts and erases, checked step by step against the standard set:
// few slots make long probe runs that wrap round the table's end, many make
// the table grow while keys come and go.
TEST_P(PairSetMix, AgreesWithTheStandardSetAfterEveryOperation) {
    const Mix& m = GetParam();
    std::mt19937 rng(7);
    std::uniform_int_distribution<uint32_t> slot(0, m.slots - 1);
    PairSet set;
    std::unordered_set<uint64_t> model;
    for (int i = 0; i < m.operations; ++i) {
        uint64_t key = (static_cast<uint64_t>(slot(rng)) << 32) | slot(rng);
        if (rng() % 3 == 0) {
            ASSERT_EQ(set.erase(key), model.erase(key) == 1) << i;
        } else {
            ASSERT_EQ(set.insert(key), model.insert(key).second) << i;
        }
        ASSERT_EQ(set.size(), model.size()) << i;
        if (i % 97 == 0) {
            for (uint64_t k : model) ASSERT_TRUE(set.contains(k)) << i;
        }
        uint64_t probe = (static_cast<uint64_t>(slot(rng)) << 32) | slot(rng);
        ASSERT_EQ(set.contains(probe), model.count(probe) == 1) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PairSetMix,
                         ::testing::Values(Mix{"FewSlots", 12, 20000}, Mix{"ManySlots", 3000, 40000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PairSet, EmptyAndClearedSetsHoldNothing) {
    PairSet set;
    EXPECT_FALSE(set.contains(1));
    EXPECT_FALSE(set.erase(1));
    EXPECT_TRUE(set.insert(1));
    set.clear();
    EXPECT_FALSE(set.contains(1));
    EXPECT_EQ(set.size(), 0u);
    EXPECT_TRUE(set.insert(1));
}

}  // namespace
