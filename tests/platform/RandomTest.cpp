#include "platform/framework/Random.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>
#include <vector>

namespace {

std::vector<int> Draw(int count)
{
    std::vector<int> values;
    for (int i = 0; i < count; ++i)
        values.push_back(std::rand());
    return values;
}

} // namespace

// The test executable links the platform library, so these calls reach our
// generator and not the C library's only if the replacement really works.
TEST(Random, ReplacesTheCLibraryGeneratorWithTheExpectedSequence)
{
    srand(1);
    EXPECT_EQ(Draw(5), (std::vector<int>{41, 18467, 6334, 26500, 19169}));
    std::srand(1);
    EXPECT_EQ(rand(), 41);
    srand(0);
    EXPECT_EQ(rand(), 38);
    for (int i = 0; i < 1000; ++i)
        ASSERT_LE(rand(), VS_RAND_MAX);
}

TEST(Random, EachThreadHasItsOwnStateStartingAtSeedOne)
{
    srand(12345);
    const int mainFirst = rand();
    std::vector<int> fresh;
    std::thread worker([&fresh] {
        fresh = Draw(2);
        srand(99); // must not reach the main thread
    });
    worker.join();
    EXPECT_EQ(fresh, (std::vector<int>{41, 18467}));
    srand(12345);
    EXPECT_EQ(rand(), mainFirst);
}
