/*
 * Draws 2000 seeded integers from range(0, 3), expecting 0 to turn up and 3 never to.
 */
#include <gtest/gtest.h>

#include "platform/random.h"

TEST(Random, IntegerRangeExcludesUpperBound) {
    vk::Random::seed(7);
    bool sawLow = false;
    for (int i = 0; i < 2000; ++i) {
        int r = vk::Random::range(0, 3);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 3);
        sawLow |= (r == 0);
    }
    EXPECT_TRUE(sawLow);
}
