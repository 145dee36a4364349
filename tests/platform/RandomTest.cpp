/*
 * Pins VsRand to known values for given seeds, to its upper bound, and to a separate state for
 * each thread.
 */
#include "platform/framework/Random.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>
#include <vector>

namespace random_test {

std::vector<int> Draw(int count)
{
    std::vector<int> values;
    for (int i = 0; i < count; ++i)
        values.push_back(VsRand());
    return values;
}


TEST(Random, DrawsTheExpectedSequenceWithinFifteenBits)
{
    VsSrand(1);
    // These are the Microsoft C runtime's rand() values for seed 1.
    EXPECT_EQ(Draw(5), (std::vector<int>{41, 18467, 6334, 26500, 19169}));
    VsSrand(1);
    EXPECT_EQ(VsRand(), 41);
    VsSrand(0);
    EXPECT_EQ(VsRand(), 38);
    for (int i = 0; i < 1000; ++i)
        ASSERT_LE(VsRand(), VS_RAND_MAX);
}

TEST(Random, EachThreadHasItsOwnStateStartingAtSeedOne)
{
    VsSrand(12345);
    const int mainFirst = VsRand();
    std::vector<int> fresh;
    std::thread worker([&fresh] {
        fresh = Draw(2);
        VsSrand(99); // must not reach the main thread
    });
    worker.join();
    // Read only after the join; the main thread's seed 12345 did not carry over to the worker.
    EXPECT_EQ(fresh, (std::vector<int>{41, 18467}));
    VsSrand(12345);
    EXPECT_EQ(VsRand(), mainFirst);
}

}  // namespace random_test
