// A host linked against the engine library alone, as a third party would
// link it: the effects that draw random numbers give the same bytes as in
// the program, whatever the order the libraries were loaded in.

#include "BareHostPicture.h"
#include "engine/TorvaneApi.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace bare_host_test {

void RunDisperseAsTheProgramDid()
{
    std::ifstream expectedFile(BAREHOST_EXPECTED, std::ios::binary);
    const std::vector<unsigned char> expected((std::istreambuf_iterator<char>(expectedFile)),
                                              std::istreambuf_iterator<char>());
    ASSERT_EQ(expected.size(), static_cast<size_t>(barehost::kWidth) * barehost::kHeight * 4);
    const std::string effect = BAREHOST_EFFECT;
    const std::wstring widePath(effect.begin(), effect.end());
    torvane_ReInitGraph();
    ASSERT_EQ(torvane_LoadNodfx(widePath.c_str()), 1);
    std::vector<unsigned char> picture = barehost::Picture();
    ASSERT_EQ(torvane_ProcessFullImageNoMT(picture.data(), barehost::kWidth, barehost::kHeight, nullptr), 1);
    EXPECT_EQ(torvane_HasErrors(), 0);
    std::vector<unsigned char> out(picture.size());
    ASSERT_EQ(torvane_GetOutputBuffer(out.data(), barehost::kWidth, barehost::kHeight), 1);
    EXPECT_TRUE(out == expected);
    EXPECT_FALSE(out == picture); // the pixels did move
    torvane_CleanMemory();
}


// The random generator keeps one sequence per thread, started afresh on a new
// thread: the fixture's bytes are a fresh thread's, whatever ran before here.
TEST(BareHost, PixelDisperseGivesTheProgramsBytes)
{
    std::thread host(RunDisperseAsTheProgramDid);
    host.join();
}

}  // namespace bare_host_test
